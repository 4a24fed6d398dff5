/*
 * Plays the game in rounds: each one asks the policies in order for a move, then lets game time
 * run. While a lesson is playing, its step is answered instead and the policies are not asked.
 * Play drives the loop, writing moves, scene changes, wins and regular progress lines to the given
 * stream. The move counts live in the bot and are keyed by policy name, so they carry over from
 * one Play to the next.
 */
#include "app/runner/AutoplayBot.h"

#include "app/runner/AutoplayExpeditions.h"
#include "app/runner/BotQueries.h"
#include "app/runner/CampPolicies.h"
#include "app/runner/EconomyCommands.h"
#include "app/runner/GoalPolicies.h"
#include "app/runner/LessonPolicy.h"
#include "app/runner/Runner.h"
#include "app/runner/SkillsPolicy.h"
#include "app/runner/TradePolicy.h"
#include "core/world/Main.h"
#include "economy/AbstractStorage.h"
#include "economy/ItemImprovement.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/text/Numbers.h"
#include "survivors/AbstractResourceCollector.h"

#include <algorithm>
#include <sstream>
#include <string_view>

namespace rh {
namespace {

// What comes from outside the camp: the supply aircraft, the bonuses, the expeditions.
class ExpeditionsPolicy final : public AutoplayPolicy {
public:
    std::string Step(Runner&) override {
        std::string move = AutoplayExpeditionsAndBonuses();
        // Its lines carry the bot's prefix already; the bot adds its own.
        constexpr std::string_view kPrefix = "bot: ";
        // Only a prefix at the very start is cut: "bot: double speed" becomes "double speed", and
        // Step puts the prefix back. An empty move stays empty, which lets the next policy have
        // its turn.
        if (move.rfind(kPrefix, 0) == 0)
            move.erase(0, kPrefix.size());
        return move;
    }
    std::string Name() const override { return "expeditions"; }
};

// Past this level the camp's growth stops, so that what the train and the gates need can be stored.
constexpr int kCampGrowthCap = 5;

} // namespace

// Each policy acts only in rounds where all those before it had nothing to do, so moving an entry
// changes how the bot plays.
std::vector<std::unique_ptr<AutoplayPolicy>> DefaultAutoplayPolicies() {
    std::vector<std::unique_ptr<AutoplayPolicy>> list;
    list.push_back(std::make_unique<PromptsPolicy>());
    list.push_back(std::make_unique<EndLevelPolicy>());
    list.push_back(std::make_unique<ExpeditionsPolicy>());
    list.push_back(std::make_unique<OpenContainersPolicy>());
    // The camp's basics first: the train's cars wait on them, and the loads need somewhere to be stored.
    list.push_back(std::make_unique<CampCraftPolicy>(1, false, "camp basics"));
    list.push_back(std::make_unique<TrainPolicy>());
    list.push_back(std::make_unique<TradePolicy>(kCampGrowthCap));
    list.push_back(std::make_unique<SkillsPolicy>());
    // The same class as the camp basics, but last and with the higher cap. Its own name keeps its
    // moves apart in the summary, which counts by name.
    list.push_back(std::make_unique<CampCraftPolicy>(kCampGrowthCap, true, "camp growth"));
    return list;
}

AutoplayBot::AutoplayBot() : AutoplayBot(DefaultAutoplayPolicies()) {}

// The bot takes ownership of the policies. None may be null, as each is called without a check.
AutoplayBot::AutoplayBot(std::vector<std::unique_ptr<AutoplayPolicy>> policies)
    : policies_(std::move(policies)) {}

// Without a Main in the scene there is no camp to act on, and no policy is asked.
std::string AutoplayBot::Step(Runner& runner) {
    if (!SharedService<Main>())
        return {};
    for (auto& policy : policies_) {
        std::string move = policy->Step(runner);
        if (move.empty())
            continue;
        // Counted only when a move was made; a name seen for the first time starts from zero.
        ++moves_[policy->Name()];
        return "bot: " + move;
    }
    return {};
}

std::string AutoplayBot::Progress(Runner& runner) {
    std::ostringstream out;
    Main* m = SharedService<Main>();
    if (!m)
        return "no camp in scene " + runner.engine().scene().name();
    int busy = 0, people = 0;
    // References that no longer lead to an object are skipped, here and in the lists below, so the
    // total is of survivors that can be reached.
    for (auto& ref : m->resourceCollectorsList)
        if (AbstractResourceCollector* s = ref.Get()) {
            ++people;
            busy += s->isBusy;
        }
    out << "survivors " << people << " (" << busy << " busy) |";
    for (auto& ref : m->storageList)
        if (AbstractStorage* s = ref.Get(); s && s->level > 0) {
            // The capacity holds per kept type, so each type is shown against it.
            out << " " << s->gameObject().name() << " (" << FormatGeneral(s->GetStorageCapacity())
                << " each):";
            bool any = false;
            for (ResourceType t : s->resourceTypeList)
                if (float held = s->GetStorageFillingSpace(t); held > 0) {
                    out << (any ? ", " : " ") << EnumName(t) << " " << FormatGeneral(held);
                    any = true;
                }
            if (!any)
                out << " empty";
        }
    out << " |";
    // Storages can be in this list too; the cast drops them, as they have had their own section
    // above.
    for (auto& ref : m->craftObjectsList)
        if (ItemImprovement* i = ref.Get(); i && !dynamic_cast<AbstractStorage*>(i))
            out << " " << i->gameObject().name() << " " << i->level;
    return out.str();
}

// With zero or negative seconds the loop never runs and only the summary of moves is printed.
void AutoplayBot::Play(Runner& runner, double seconds, std::ostream& out) {
    constexpr double kDecide = 5, kLessonDecide = 0.5, kReport = 30;
    auto stamp = [&] {
        return "t=" + std::to_string(static_cast<long>(runner.engine().time().time)) + "s  ";
    };
    std::string scene = runner.engine().scene().name();
    double nextReport = kReport;
    // Counted here: a level that ends loads the next scene, whose clock may start again.
    double played = 0;
    // Read before the first step, so a level already won at the start is not announced as a new
    // win.
    bool won = bot::LevelCompleteShown();
    while (played < seconds && !runner.quitRequested()) {
        // The lesson first, answered as quickly as a player reads a tip; then free play.
        const bool lesson = LessonPlaying();
        if (std::string action = lesson ? AnswerLessonStep(runner) : Step(runner); !action.empty())
            out << stamp() << action << "\n";
        // The last step is cut to the time left, so 12 s of free play go as 5, 5 and 2.
        const double step = std::min(lesson ? kLessonDecide : kDecide, seconds - played);
        runner.AdvanceTime(step);
        played += step;
        if (const std::string& now = runner.engine().scene().name(); now != scene) {
            out << stamp() << "bot: now playing " << now << " (" << scene << " ended after "
                << FormatGeneral(played) << " s of this run)\n";
            scene = now;
            // Taken afresh for the new scene; keeping the old value would hide its win.
            won = bot::LevelCompleteShown();
        } else if (!won && bot::LevelCompleteShown()) {
            won = true;
            out << stamp() << "bot: " << scene << " won after " << FormatGeneral(played)
                << " s of this run\n";
        }
        const bool goOn = !watch || watch(played);
        // The small tolerance lets a sum of steps that falls a hair short of the mark still count.
        // The last round reports as well, whichever way the play ends here, so the final state of
        // the camp is printed.
        if (played + 1e-9 >= nextReport || played >= seconds || !goOn) {
            nextReport += kReport;
            out << stamp() << Progress(runner) << "\n";
        }
        out.flush();
        // Left only after the progress line, so the state at which the watcher stopped is in the
        // output.
        if (!goOn)
            break;
    }
    out << stamp() << "bot moves:";
    // A policy that never moved is listed with 0. Answers to lesson steps are in no count.
    for (auto& policy : policies_)
        out << " " << policy->Name() << " " << moves_[policy->Name()];
    out << "\n";
}

} // namespace rh
