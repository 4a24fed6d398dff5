/*
 * Plays a level with the autoplay bot once per seed, records what happens to its economy, and
 * turns the recordings into one HTML page. RunReport drives it: for each seed it calls
 * PlayLevelForReport, keeps the LevelRun that comes back, and hands the whole list to
 * RenderReport. During a run the bot's watch callback is the only link between game and report; it
 * feeds CraftWatch on each call and takes a stock sample at intervals. Times are stored in
 * simulated seconds and turned into minutes only for output. The charts show the first seed in
 * detail, while the closing section compares all seeds.
 */
#include "app/tools/EconomyReport.h"

#include "app/runner/AutoplayBot.h"
#include "app/runner/BotQueries.h"
#include "app/tools/SvgPlot.h"
#include "core/world/Main.h"
#include "economy/AbstractStorage.h"
#include "economy/ItemImprovement.h"
#include "platform/engine/Engine.h"
#include "platform/reflect/Enum.h"
#include "platform/scene/GameObject.h"
#include "survivors/AbstractResourceCollector.h"

#include <algorithm>
#include <fstream>
#include <ostream>
#include <sstream>
#include <unistd.h>

namespace rh {
namespace {

namespace fs = std::filesystem;

constexpr double kSampleEvery = 10; // simulated seconds between two samples of the stock

// Amounts are added up per resource type, so two storages holding 30 and 20 of one type give a
// single entry of 50. Storages at level 0 are left out, so a type stored nowhere else has no entry
// at all rather than a zero; RenderReport relies on treating that gap as 0.
LevelRun::Sample TakeSample(Main& m, double t) {
    LevelRun::Sample s;
    s.t = t;
    for (auto& ref : m.storageList)
        if (AbstractStorage* storage = ref.Get(); storage && storage->level > 0)
            for (ResourceType type : storage->resourceTypeList)
                s.stock[std::string(EnumName(type))] += storage->GetStorageFillingSpace(type);
    // A collector that is not enabled counts as neither busy nor idle, so the two numbers need not
    // add up to the length of the list.
    for (auto& ref : m.resourceCollectorsList)
        if (AbstractResourceCollector* c = ref.Get(); c && c->isEnable)
            ++(c->isBusy ? s.busy : s.idle);
    return s;
}

// Each item's craft from the moment it is under way to the moment its level rises (or it stops).
class CraftWatch {
public:
    // Must be called repeatedly with rising times, since a start or an end is dated by the call
    // that first notices it. Closing comes before opening so that one call can do both: an item
    // opened towards level 2 that is now at level 2 and already improving again gets its first
    // craft closed as done and a second one, towards level 3, started at the same time.
    void Look(Main& m, double t, std::vector<LevelRun::Craft>& crafts) {
        for (auto& ref : m.craftObjectsList) {
            ItemImprovement* item = ref.Get();
            if (!item)
                continue;
            const std::string name = item->gameObject().name();
            auto open = open_.find(name);
            if (open != open_.end()) {
                LevelRun::Craft& c = crafts[open->second];
                // Reaching the level is tested apart from the progress flag, so a craft that
                // stopped short is closed too, but with done left false.
                if (item->level >= c.toLevel || !item->isInImproveProgress) {
                    c.end = t;
                    c.done = item->level >= c.toLevel;
                    open_.erase(open);
                }
            }
            if (item->isInImproveProgress && !open_.count(name)) {
                open_[name] = crafts.size();
                // The end starts out equal to the start and stays provisional until Look or Close
                // sets it.
                crafts.push_back({name, item->level + 1, t, t, false});
            }
        }
    }
    // For the end of a run: crafts still under way get the last time as their end and keep done
    // false, which the page shows as not finished.
    void Close(double t, std::vector<LevelRun::Craft>& crafts) {
        for (auto& [name, index] : open_)
            crafts[index].end = t;
        open_.clear();
    }

private:
    // Item name to position in the crafts vector. A position is kept rather than a pointer because
    // push_back may move the elements.
    std::map<std::string, std::size_t> open_;
};

std::string Minutes(double seconds) {
    return SvgPlot::Number(seconds / 60.0, 1);
}

// Takes a copy, so sorting leaves the caller's order alone. An even count averages the middle two:
// 4, 6, 9, 20 gives (6 + 9) / 2 = 7.5. An empty list gives 0.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    if (v.empty())
        return 0;
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

// Returns nothing if the runner does not start or the bot fails to reach a later level. A level
// that was played but not won still gives a LevelRun, with wonAfter unset.
std::optional<LevelRun> PlayLevelForReport(const RunOptions& base, const ReportOptions& report,
                                           std::uint64_t seed, std::ostream& err) {
    // A camp of its own, so that no save of the player's (or of another run) is played on.
    const fs::path data = fs::temp_directory_path() /
                          ("railhaven-report-" + std::to_string(::getpid()) + "-" + std::to_string(seed));
    std::error_code ec;
    // Process ids get reused, so a folder left by an earlier process could bear the same name; it
    // is emptied first to keep the camp fresh.
    fs::remove_all(data, ec);
    fs::create_directories(data, ec);
    RunOptions options = base;
    // A later level is met with what the ones before it carry (survivors, levels, the train's wheels), so
    // the bot plays its way there first.
    const bool later = report.scene.rfind(Engine::kLevelScenePrefix, 0) == 0 && report.scene != "Scene_0";
    options.scene = later ? "Scene_0" : report.scene;
    options.sceneGiven = true;
    options.seed = seed;
    options.dataDir = data;
    options.headless = true;
    options.speed = 0;
    std::optional<LevelRun> result;
    {
        // The inner block ends the runner's life before the folder it plays in is removed below.
        Runner runner(options);
        bool started = runner.Start(err);
        if (started && later) {
            AutoplayBot toLevel;
            // Returning false from watch stops the bot, here as soon as the wanted scene is the
            // current one.
            toLevel.watch = [&](double) { return runner.engine().scene().name() != report.scene; };
            std::ostringstream moves;
            // The way there has its own budget of four times the report's: 30 minutes allow 7200
            // simulated seconds. Play also returns when that runs out, hence the scene check that
            // follows.
            toLevel.Play(runner, report.minutes * 60 * 4, moves);
            started = runner.engine().scene().name() == report.scene;
            if (!started)
                err << "report: the bot did not reach " << report.scene << "\n";
            else
                runner.AdvanceTime(1); // the level's first frames: its camp restored
        }
        if (started) {
            LevelRun run;
            run.seed = seed;
            // Plays as a player does, but stops at the win instead of pressing on to the next level.
            auto policies = DefaultAutoplayPolicies();
            // The policy is found by its name, so renaming it would leave it in the list without
            // any error here.
            std::erase_if(policies, [](const auto& p) { return p->Name() == "end level"; });
            AutoplayBot bot(std::move(policies));
            CraftWatch crafts;
            double nextSample = 0;
            bot.watch = [&](double played) {
                Main* m = SharedService<Main>();
                // Without a Main there is nothing to measure, so the play ends and run.played
                // keeps the time of the previous call.
                if (!m)
                    return false;
                crafts.Look(*m, played, run.crafts);
                const bool won = bot::LevelCompleteShown();
                // The small tolerance lets a time such as 9.9999999999, the result of adding up
                // fractions, count as 10. A win forces a sample off schedule so that the curves
                // reach the moment of winning.
                if (played + 1e-9 >= nextSample || won) {
                    run.samples.push_back(TakeSample(*m, played));
                    // Advanced from the schedule and not from the time played, so a sample taken
                    // at 10.4 is still followed by one due at 20.
                    nextSample += kSampleEvery;
                }
                run.played = played;
                if (won)
                    run.wonAfter = played;
                return !won;
            };
            std::ostringstream moves;
            if (Main* m = SharedService<Main>())
                run.samples.push_back(TakeSample(*m, 0));
            bot.Play(runner, report.minutes * 60, moves);
            // Has to come before the move below, and uses the last time the watch saw as the end
            // of open crafts.
            crafts.Close(run.played, run.crafts);
            result = std::move(run);
        }
    }
    fs::remove_all(data, ec);
    return result;
}

std::string RenderReport(const ReportOptions& report, const std::vector<LevelRun>& runs) {
    std::ostringstream h;
    const std::string scene = SvgPlot::Escape(report.scene);
    h << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Economy of " << scene
      << "</title>\n<style>body{font-family:sans-serif;margin:2em;max-width:1000px}"
         "table{border-collapse:collapse}td,th{border:1px solid #ccc;padding:2px 8px;text-align:right}"
         "</style></head><body>\n";
    h << "<h1>Economy of " << scene << "</h1>\n";
    // Holds winning runs only, so the median and range say nothing about seeds that ran out of
    // time.
    std::vector<double> won;
    for (const LevelRun& r : runs)
        if (r.wonAfter)
            won.push_back(*r.wonAfter);
    h << "<p>" << runs.size() << " run(s) of the autoplay bot from a fresh camp, seeds "
      << (runs.empty() ? 0 : runs.front().seed) << " to " << (runs.empty() ? 0 : runs.back().seed)
      << ", each given at most " << SvgPlot::Number(report.minutes, 1)
      << " simulated minutes. Won: " << won.size() << " of " << runs.size() << ".";
    if (!won.empty())
        h << " Time to win: median " << Minutes(Median(won)) << " min, from "
          << Minutes(*std::min_element(won.begin(), won.end())) << " to "
          << Minutes(*std::max_element(won.begin(), won.end())) << " min.";
    h << "</p>\n";

    if (!runs.empty()) {
        const LevelRun& first = runs.front();
        h << "<h2>Seed " << first.seed << "</h2>\n<p>"
          << (first.wonAfter ? "Won after " + Minutes(*first.wonAfter) + " simulated minutes."
                             : "Not won within " + Minutes(first.played) + " simulated minutes.")
          << "</p>\n";
        // Stock of every kind over time.
        std::vector<std::string> kinds;
        // Gathers the kinds over all samples, since one may first appear midway, when its storage
        // gets above level 0.
        for (const auto& s : first.samples)
            for (const auto& [kind, amount] : s.stock)
                if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end())
                    kinds.push_back(kind);
        std::sort(kinds.begin(), kinds.end());
        SvgPlot stock("Stock in the camp's storages", "simulated minutes", "units");
        for (const std::string& kind : kinds) {
            std::vector<SvgPlot::Point> points;
            for (const auto& s : first.samples) {
                // A kind missing from a sample is drawn as 0, which gives every line a point at
                // each sample time.
                auto it = s.stock.find(kind);
                points.push_back({s.t / 60, it == s.stock.end() ? 0 : it->second});
            }
            stock.AddLine(kind, std::move(points));
        }
        if (first.wonAfter)
            stock.AddMarker(*first.wonAfter / 60, "won");
        h << stock.Render() << "\n";
        // Busy and idle survivors.
        SvgPlot people("Survivors at work", "simulated minutes", "survivors");
        std::vector<SvgPlot::Point> busy, idle;
        for (const auto& s : first.samples) {
            busy.push_back({s.t / 60, static_cast<double>(s.busy)});
            idle.push_back({s.t / 60, static_cast<double>(s.idle)});
        }
        people.AddLine("busy", std::move(busy));
        people.AddLine("idle", std::move(idle));
        h << people.Render(900, 240) << "\n";
        // Each craft from start to end.
        SvgPlot crafts("Crafts, from under way to done", "simulated minutes", "");
        for (const auto& c : first.crafts)
            crafts.AddBar(c.item, c.start / 60, c.end / 60,
                          c.item + " to level " + std::to_string(c.toLevel) + ": " + Minutes(c.start) +
                              " to " + Minutes(c.end) + " min" + (c.done ? "" : " (not finished)"));
        if (first.wonAfter)
            crafts.AddMarker(*first.wonAfter / 60, "won");
        h << crafts.Render(900, 200) << "\n";
        h << "<table><tr><th>item</th><th>to level</th><th>start (min)</th><th>end (min)</th><th>took "
             "(s)</th></tr>\n";
        // Start and end are in minutes but the duration is in seconds: a craft from 60 to 150 is
        // passed on as 1, 2.5 and 90.
        for (const auto& c : first.crafts)
            h << "<tr><td style=\"text-align:left\">" << SvgPlot::Escape(c.item) << "</td><td>" << c.toLevel
              << "</td><td>" << Minutes(c.start) << "</td><td>" << Minutes(c.end) << "</td><td>"
              << SvgPlot::Number(c.end - c.start, 0) << (c.done ? "" : " (not finished)") << "</td></tr>\n";
        h << "</table>\n";
    }

    // The spread over the seeds.
    h << "<h2>Time to win over the seeds</h2>\n";
    SvgPlot spread("Time to win by seed", "seed", "simulated minutes");
    // Seeds without a win get no dot; they show up only in the table below.
    for (const LevelRun& r : runs)
        if (r.wonAfter)
            spread.AddDot(static_cast<double>(r.seed), *r.wonAfter / 60,
                          "seed " + std::to_string(r.seed) + ": " + Minutes(*r.wonAfter) + " min");
    h << spread.Render(900, 260) << "\n";
    h << "<table><tr><th>seed</th><th>won after (min)</th><th>crafts</th></tr>\n";
    for (const LevelRun& r : runs)
        h << "<tr><td>" << r.seed << "</td><td>"
          << (r.wonAfter ? Minutes(*r.wonAfter) : "not won in " + Minutes(r.played)) << "</td><td>"
          << r.crafts.size() << "</td></tr>\n";
    h << "</table>\n</body></html>\n";
    return h.str();
}

// The first seed that cannot be played ends the whole report before any page is written, whereas a
// level not won is an ordinary result. With a seed count of 0 the page is still written, with no
// runs in it.
int RunReport(const RunOptions& base, const ReportOptions& report, std::ostream& out, std::ostream& err) {
    std::vector<LevelRun> runs;
    for (int i = 0; i < report.seeds; ++i) {
        // Seeds are consecutive: a base of 7 and three runs give 7, 8 and 9, so one of them can be
        // replayed alone by using it as the base.
        const std::uint64_t seed = base.seed + static_cast<std::uint64_t>(i);
        auto run = PlayLevelForReport(base, report, seed, err);
        if (!run) {
            err << "report: " << report.scene << " cannot be played (seed " << seed << ")\n";
            return kExitContentErrors;
        }
        out << "report: " << report.scene << " seed " << seed << ": "
            << (run->wonAfter ? "won after " + Minutes(*run->wonAfter) + " simulated minutes"
                              : "not won within " + Minutes(run->played) + " simulated minutes")
            << "\n";
        // Runs can take long, so each result is pushed out as soon as it is known.
        out.flush();
        runs.push_back(std::move(*run));
    }
    std::error_code ec;
    // The error code is not looked at here: if the folder cannot be made, the file below does not
    // open and the check after closing reports it.
    fs::create_directories(report.outDir, ec);
    const fs::path page = report.outDir / "index.html";
    std::ofstream file(page, std::ios::binary | std::ios::trunc);
    file << RenderReport(report, runs);
    // Closing writes out what is still buffered, so the stream is tested only afterwards; a
    // failure in that last write would otherwise go unnoticed.
    file.close();
    if (!file) {
        err << "report: cannot write " << page.string() << "\n";
        return 73;
    }
    out << "report: written to " << page.string() << "\n";
    return 0;
}

} // namespace rh
