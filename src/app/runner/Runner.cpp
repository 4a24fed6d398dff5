/*
 * Turns command-line options into a running game and drives it with text commands. Start registers
 * the shared command table, builds the engine with its services and data folder, loads the scene
 * and runs the first frame. RunScript then reads lines one at a time, and Execute finds each
 * line's command in the table, runs it in this runner's game and prefixes its errors with source
 * and line number. Game time moves through AdvanceTime, and a quit, whether from a command or the
 * keep-alive callback, ends both the advancing and the script loop through one shared flag.
 */
#include "app/runner/Runner.h"

#include "analytics/LocalServices.h"
#include "app/runner/BlockCommands.h"
#include "app/runner/EconomyCommands.h"
#include "app/runner/ExpeditionCommands.h"
#include "app/runner/PersistenceCommands.h"
#include "app/runner/SceneCommands.h"
#include "app/runner/ServicesCommands.h"
#include "app/runner/SkillCommands.h"
#include "app/runner/TrainCommands.h"
#include "app/runner/TutorialCommands.h"
#include "app/runner/UiCommands.h"
#include "app/runner/WorldCommands.h"

#include "core/world/CampInvariants.h"
#include "core/world/GameTypes.h"
#include "core/world/Main.h"
#include "platform/PlatformTypes.h"
#include "platform/assets/ObjectBuilder.h"
#include "platform/io/DataDirectory.h"
#include "platform/io/Log.h"
#include "platform/io/LogFile.h"
#include "platform/services/Preferences.h"
#include "platform/services/ServiceLocator.h"
#include "platform/text/Numbers.h"
#include "platform/text/Printable.h"
#include "ui/UI.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

namespace rh {

namespace {
// Built on first use, so it exists whenever the first command is added, whatever the order in
// which static objects start. All runners in the process share this one table.
CommandTable& Table() {
    static CommandTable t;
    return t;
}

// An entry holds its usage line, its help text, the function and its parameters. The functions can
// take their arguments as already checked against those parameters, so a change to a parameter's
// kind or range has to be matched in the function.
void RegisterBuiltInCommands() {
    Runner::AddCommand("advance", {"advance SECONDS", "runs the scene for SECONDS of game time",
                                   [](Runner& r, const std::vector<std::string>& a) {
                                       // The dereference relies on the SECONDS parameter below,
                                       // which admits numbers from 0 to the script limit only.
                                       r.AdvanceTime(*ParseScriptNumber(a[0]));
                                       return true;
                                   },
                                   std::vector{CommandParam::Number("SECONDS", 0, kMaxScriptSeconds)}});
    Runner::AddCommand("dump",
                       {"dump [OBJECT-PATH | ui]",
                        "prints the world (or one object) as JSON, or the visible UI as indented text",
                        [](Runner& r, const std::vector<std::string>& a) {
                            // The word "ui" is tested before any path lookup, so it always means
                            // the visible UI and never an object of that name.
                            if (a.size() == 1 && a[0] == "ui") {
                                r.out() << DescribeUi(r.engine());
                                return true;
                            }
                            WriteContext w;
                            Json out;
                            Scene& s = r.engine().scene();
                            if (a.empty()) {
                                out["scene"] = s.name();
                                out["time"] = r.engine().time().time;
                                out["frame"] = r.engine().time().frameCount;
                                out["utc"] = Time::UtcNow().ToIsoString();
                                Json objects = Json::array();
                                for (GameObject* root : s.Roots())
                                    objects.push_back(DumpObject(*root, w));
                                out["objects"] = std::move(objects);
                            } else {
                                GameObject* o = s.FindByPath(a[0]);
                                if (!o) {
                                    r.err() << "error: no object at " << Quoted(a[0]) << "\n";
                                    return false;
                                }
                                out = DumpObject(*o, w);
                            }
                            r.out() << out.dump(2) << "\n";
                            return true;
                        },
                        std::vector{CommandParam::Word("OBJECT-PATH").Optional()}});
    Runner::AddCommand("quit", {"quit", "quits the game as its window does (it saves), and ends the run",
                                [](Runner& r, const std::vector<std::string>&) {
                                    // The quit event goes to the game first, while the engine is
                                    // still there to handle it; only then is the runner asked to
                                    // stop reading commands.
                                    r.engine().SendApplicationQuit();
                                    r.RequestQuit();
                                    return true;
                                },
                                std::vector<CommandParam>{}});
    Runner::AddCommand("help", {"help", "lists the commands",
                                [](Runner& r, const std::vector<std::string>&) {
                                    // The table is a map keyed by name, so the list comes out in
                                    // alphabetical order and not in the order of registration.
                                    for (auto& [name, c] : Runner::Commands())
                                        r.out() << c.usage << "\n    " << c.help << "\n";
                                    return true;
                                },
                                std::vector<CommandParam>{}});
}
} // namespace

void RegisterEverything() {
    // Once, even when runners start on several threads at once; the tables are only read afterwards.
    static const bool registered = [] {
        RegisterGameTypes();
        RegisterBuiltInCommands();
        RegisterEconomyCommands();
        RegisterPersistenceCommands();
        RegisterSceneCommands();
        RegisterUiCommands();
        RegisterSkillCommands();
        RegisterBlockCommands();
        RegisterTrainCommands();
        RegisterExpeditionCommands();
        RegisterTutorialCommands();
        RegisterServicesCommands();
        RegisterWorldCommands();
        return true;
    }();
    (void)registered;
}

// A name registered twice keeps the later command, without a warning. The table has no lock, so
// additions belong inside RegisterEverything, which runs its registrations once.
void Runner::AddCommand(const std::string& name, RunnerCommand command) {
    Table()[name] = std::move(command);
}
const std::map<std::string, RunnerCommand>& Runner::Commands() {
    return Table();
}

// A folder counts as content only when it has a "scenes" folder inside. For /opt/game/bin/app the
// tries are /opt/game/bin/content and then /opt/game/share/railhaven/content. When neither fits,
// the path set at build time is returned without a look at the disk, so a wrong one shows up later
// as a scene that does not load.
std::filesystem::path DefaultContentDir(const char* argv0) {
    // Next to the executable (installed or copied), then the install prefix, then the source tree.
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // The /proc link exists on Linux only. Elsewhere the program's own argument is made absolute
    // against the current folder, which finds the executable only if the argument was a path to
    // it.
    if (ec && argv0)
        exe = std::filesystem::absolute(argv0, ec);
    if (!exe.empty()) {
        auto dir = exe.parent_path();
        for (auto candidate : {dir / "content", dir.parent_path() / "share" / "railhaven" / "content"})
            if (std::filesystem::is_directory(candidate / "scenes", ec))
                return candidate;
    }
    return RH_DEFAULT_CONTENT_DIR;
}

std::string RunOptionsHelp(const std::string& defaultScene) {
    return "  --scene NAME      the scene to start in (default " + Quoted(defaultScene) +
           ")\n"
           "  --content DIR     the content folder (default: the content shipped with the build)\n"
           "  --data-dir DIR    where saves and settings live (default: $XDG_DATA_HOME/railhaven)\n"
           "  --script FILE     read commands from FILE instead of standard input\n"
           "  --seed N          seed of the random numbers (default 1)\n"
           "  --speed X         headless pace: X times real time (default: as fast as possible)\n"
           "  --date YYYY-MM-DD the game's clock starts at midnight UTC of that day (default: now)\n"
           "  --prompts         show the consent panel and the picture story on a first start\n"
           "  --help            this text\n";
}

// Returns the problem in words, so an empty optional means success. Options are stored as they are
// read, which leaves those before a bad one already set in `out`. A --help does not stop the
// reading, so a mistake after it is still reported.
std::optional<std::string> ParseRunOptions(int argc, char** argv, RunOptions& out,
                                           const std::vector<std::string>& executableFlags) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves the loop's index on to the next word and takes that word as it stands, even if it
        // looks like an option: "--scene --help" asks for a scene named "--help".
        auto value = [&](const char* what) -> std::optional<std::string> {
            if (i + 1 >= argc)
                return std::nullopt;
            (void)what;
            return std::string(argv[++i]);
        };
        if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--headless") {
            out.headless = true;
        } else if (a == "--prompts") {
            out.prompts = true;
        } else if (a == "--scene" || a == "--content" || a == "--data-dir" || a == "--script" ||
                   a == "--seed" || a == "--speed" || a == "--date") {
            auto v = value(a.c_str());
            if (!v)
                return a + " needs a value";
            if (a == "--scene") {
                out.scene = *v;
                out.sceneGiven = true;
            } else if (a == "--content")
                out.contentDir = *v;
            else if (a == "--data-dir")
                out.dataDir = std::filesystem::path(*v);
            else if (a == "--script")
                out.script = std::filesystem::path(*v);
            else if (a == "--date") {
                out.startDate = ParseIsoDate(*v);
                if (!out.startDate)
                    return "--date takes a day as YYYY-MM-DD (2026-12-24), not " + Quoted(*v);
            } else if (a == "--seed") {
                std::uint64_t n = 0;
                const auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
                // The number must use up the whole text: "12x" reads as 12 but stops before the x
                // and is refused. A minus sign is refused as well, because the target type is
                // unsigned, and so is a value too large for 64 bits.
                if (v->empty() || ec != std::errc() || end != v->data() + v->size())
                    return "--seed takes a whole number from 0 to 18446744073709551615, not " + Quoted(*v);
                out.seed = n;
            } else {
                const auto x = ParseScriptNumber(*v);
                // Zero is refused here, since AdvanceTime reads a speed of 0 or less as no pacing
                // at all.
                if (!x || *x <= 0 || *x > 1000)
                    return "--speed takes a number above 0 and at most 1000 (1 is real time), not " +
                           Quoted(*v);
                out.speed = *x;
            }
        } else {
            bool known = false;
            // Flags that belong to one executable are passed on unread in `extra`. "--flag=5"
            // becomes one entry and "--flag 5" two; a next word starting with two dashes is left
            // for the following round, while "-5" is taken as the value.
            for (auto& f : executableFlags)
                if (a == f || a.rfind(f + "=", 0) == 0) {
                    known = true;
                    out.extra.push_back(a);
                    // A flag taking a value may be followed by it.
                    if (a == f && i + 1 < argc && std::string(argv[i + 1]).rfind("--", 0) != 0)
                        out.extra.push_back(argv[++i]);
                }
            if (!known)
                return "unknown option " + Quoted(a) + " (see --help)";
        }
    }
    return std::nullopt;
}

// Accepts exactly ten characters with dashes at the fifth and eighth place, so "2026-1-5" is
// refused. The result is midnight UTC of that day.
std::optional<DateTime> ParseIsoDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    // Takes ASCII digits only, so signs and spaces fail. At most four digits are read at a time,
    // which cannot overflow an int.
    auto digits = [&](std::size_t at, std::size_t n) -> std::optional<int> {
        int v = 0;
        for (std::size_t i = at; i < at + n; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return std::nullopt;
            v = v * 10 + (text[i] - '0');
        }
        return v;
    };
    auto y = digits(0, 4), m = digits(5, 2), d = digits(8, 2);
    // Year 0 is refused because the calendar used here starts at year 1. Month and day are not
    // compared with any range in this function; they go on to FromParts as read.
    if (!y || !m || !d || *y < 1)
        return std::nullopt;
    return DateTime::FromParts(*y, *m, *d, 0, 0, 0, 0, DateTimeKind::Utc);
}

Runner::Runner(RunOptions options) : options_(std::move(options)) {}
Runner::~Runner() = default;

// The plain form, with default backends and a simulated clock, so game time moves only as commands
// advance it.
bool Runner::Start(std::ostream& err) {
    return Start(err, PlatformBackends{}, true);
}

// The order matters: commands and game types are registered before any scene is read, and the
// services are set before the scene's components start in the first frame. On false the engine may
// still exist, and if the level was refused as unplayable, ShowSceneProblem can then put the
// reason on the screen.
bool Runner::Start(std::ostream& err, PlatformBackends backends, bool simulatedClock) {
    RegisterEverything();
    EngineOptions eo;
    eo.contentDir = options_.contentDir;
    // A given date needs a clock of the game's own, even where real time drives the loop.
    eo.simulatedClock = simulatedClock || options_.startDate.has_value();
    eo.simulatedStartUtc = options_.startDate;
    eo.seed = options_.seed;
    engine_ = std::make_unique<Engine>(eo);
    AddPlatformSystems(*engine_, std::move(backends));
    AddCampInvariants(*engine_);
    auto dir = ResolveDataDirectory(options_.dataDir);
    if (!dir.Ok()) {
        // The camp can still be played; nothing the player owns is touched.
        err << "warning: " << dir.error << "; settings are kept in memory only\n";
    } else {
        // All that writes to the player's folder is set up in this branch alone. The preference
        // store has to be in place before the language is read from it further down, or the saved
        // choice would be missed.
        dataDir_ = dir.path;
        engine_->SetPersistentDataPath(dir.path);
        logFile_ = std::make_unique<LogFile>(dir.path / "railhaven.log", !options_.quietLog);
        engine_->SetPreferences(std::make_unique<FilePreferences>(dir.path / "preferences.txt"));
        // What analytics records stays in the data folder, for the player to read.
        Services().SetAnalytics(std::make_unique<FileAnalytics>(dir.path));
    }
    // The milestone and social services are our own too: they write to the same file.
    Services().SetAppAnalytics(std::make_unique<LocalAppAnalytics>());
    Services().SetAttribution(std::make_unique<LocalAttribution>());
    Services().SetSocialSdk(std::make_unique<LocalSocialSdk>());
    // A developer's run goes straight to the camp; a player's first start asks for consent (the desktop
    // cannot tell the region, so the answer is "not determined") and shows the level's story.
    Device device = Services().device();
    device.developerMode = !options_.prompts;
    Services().SetDevice(device);
    Services().SetConsent(std::make_unique<FixedConsent>(options_.prompts ? ConsentState::Undetermined
                                                                          : ConsentState::NotRequired));
    if (options_.openPages)
        Services().SetBrowser(std::make_unique<DesktopBrowser>());
    // Without tables every text shows its default. Tables that cannot be read are content errors: the
    // level plays on with the defaults, but the run is not clean.
    if (auto folder = engine_->options().contentDir / "localisation"; std::filesystem::is_directory(folder)) {
        const long errorsBefore = Log::ErrorsWritten();
        // The language panel keeps the player's choice in the preference store.
        const std::string language =
            engine_->preferences().GetString("language", TableLocalisation::kDefaultLanguage);
        auto tables = TableLocalisation::Open(folder, language);
        // Counts at least one error when no tables came back, even if nothing was logged. Tables
        // that opened with three logged errors give 3; no tables and two logged errors give 2.
        startupErrors_ = std::max(tables ? 0 : 1, static_cast<int>(Log::ErrorsWritten() - errorsBefore));
        Services().SetLocalisation(std::move(tables));
    }
    auto result = engine_->LoadScene(options_.scene);
    if (!result.ok()) {
        for (auto& e : result.errors)
            err << e << "\n";
        err << "error: the scene " << Quoted(options_.scene) << " could not be loaded\n";
        return false;
    }
    if (!CheckScenePlayable(err))
        return false;
    // The first frame starts every component.
    engine_->Frame(0.0);
    return true;
}

// Used at launch and by the load command, both before the first frame of the loaded scene. A scene
// without a Main has nothing to ask and passes as playable. A refusal is told three times: in the
// log, on `err`, and as a text kept for ShowSceneProblem.
bool Runner::CheckScenePlayable(std::ostream& err) {
    // Cleared first, so that a level that passes does not keep the message of one refused earlier.
    sceneProblem_.reset();
    const Main* main = engine_->scene().FindObjectOfType<Main>();
    auto problem = main ? main->StartupProblem() : std::nullopt;
    if (!problem)
        return true;
    // Played, it would start as authored and its first save would write an empty camp over the player's.
    const std::string scene = engine_->scene().name();
    Log::Error("Runner: the level \"" + scene + "\" cannot be played: " + *problem);
    err << "error: the level \"" << scene << "\" cannot be played: " << *problem << "\n";
    std::string text = UI::GetLocalizedString("This level cannot be played: {0}. Your saved camp is kept.",
                                              "This level cannot be played: {0}. Your saved camp is kept.");
    // A translation without the placeholder is shown as it is, just without the reason; the 3 is
    // the length of "{0}".
    if (const auto at = text.find("{0}"); at != std::string::npos)
        text.replace(at, 3, *problem);
    sceneProblem_ = text;
    return false;
}

// Replaces the refused level with a tiny scene that holds only a camera, a canvas and the message.
// It does nothing and returns false unless CheckScenePlayable has refused a level before.
bool Runner::ShowSceneProblem() {
    if (!sceneProblem_ || !engine_)
        return false;
    // The text is anchored to all four corners and made 60 units smaller each way, so on a canvas
    // of the reference size, 540 by 960, it fills 480 by 900 and wraps inside a margin.
    const nlohmann::json doc = {
        {"objects",
         {{{"name", "Main Camera"}, {"tag", "MainCamera"}, {"components", {{{"type", "Camera"}}}}},
          {{"name", "Canvas"},
           {"components",
            {{{"type", "RectTransform"}},
             {{"type", "Canvas"}, {"referenceResolution", {540, 960}}, {"matchWidthOrHeight", 0.5}}}},
           {"children",
            {{{"name", "Problem"},
              {"components",
               {{{"type", "RectTransform"},
                 {"anchorMin", {0, 0}},
                 {"anchorMax", {1, 1}},
                 {"sizeDelta", {-60, -60}}},
                {{"type", "Text"},
                 {"text", *sceneProblem_},
                 {"fontSize", 22},
                 {"alignment", "MiddleCenter"}}}}}}}}}}};
    auto result = engine_->LoadSceneJson(doc, "the level's problem", "Problem");
    // Errors are logged even when the load counts as a success, so a partly built message scene
    // leaves a trace.
    for (auto& e : result.errors)
        Log::Error("Runner: " + e);
    if (!result.ok())
        return false;
    engine_->Frame(0.0);
    return true;
}

// Tells whether the run may go on. Without a callback it does until something else quits; with
// one, a false answer sets the quit flag, and nothing here clears it again.
bool Runner::KeepAlive(bool now) {
    if (quit_)
        return false;
    if (!keepAlive_)
        return true;
    const auto t = std::chrono::steady_clock::now();
    // Called after every frame, the callback would cost more than it brings, so it runs at most
    // once in 20 ms. With frames 5 ms apart, three are skipped and the fourth calls it. Passing
    // `now` as true goes past this limit.
    if (!now && t - lastKeepAlive_ < std::chrono::milliseconds(20))
        return true;
    lastKeepAlive_ = t;
    if (!keepAlive_())
        quit_ = true;
    return !quit_;
}

void Runner::AdvanceTime(double seconds) {
    if (quit_)
        return;
    // With neither a pace nor a callback there is nothing to do between frames, so the engine
    // takes the whole span in one call.
    if (options_.speed <= 0 && !keepAlive_) {
        engine_->Advance(seconds, options_.frameDelta);
        return;
    }
    // Whole frames counted up front, as Engine::Advance does, so paced runs take the same frames.
    auto start = std::chrono::steady_clock::now();
    // The small addition makes up for rounding in the division: 0.3 / 0.1 comes out just under 3
    // and would otherwise lose a frame. For 0.25 seconds in steps of 0.1 there are 2 whole frames
    // and a rest of 0.05, which makes a third, shorter frame. A rest of about a billionth or less
    // is dropped as noise.
    double whole = std::floor(seconds / options_.frameDelta + 1e-9);
    double rest = seconds - whole * options_.frameDelta;
    auto frames = static_cast<std::int64_t>(whole) + (rest > 1e-9 * std::max(1.0, seconds) ? 1 : 0);
    double done = 0;
    for (std::int64_t i = 0; i < frames; ++i) {
        double d = i < static_cast<std::int64_t>(whole) ? options_.frameDelta : rest;
        engine_->Frame(d);
        done += d;
        // Asked after each frame, so a long advance can be broken off; the game time not yet run
        // is then given up.
        if (!KeepAlive(false))
            return;
        // The wake-up time is counted from the start and not from the last frame, so one late
        // frame does not delay all that follow. At speed 2, the frame that completes one game
        // second is due half a real second after the start.
        if (options_.speed > 0)
            std::this_thread::sleep_until(start + std::chrono::duration<double>(done / options_.speed));
    }
}

// Gives the "source:line: message" form that editors and scripts can follow back to the command.
void Runner::Report(std::ostream& err, const std::string& message) const {
    err << source_ << ":" << lineNumber_ << ": " << message << "\n";
}

// The line is counted before it is read, so a blank line or one that cannot be read still has its
// number. A line that holds no command gives no call and counts as success.
bool Runner::Execute(const std::string& line, std::ostream& out, std::ostream& err) {
    ++lineNumber_;
    CommandRead read = ReadCommand(line, Table());
    if (!read.error.empty()) {
        Report(err, read.error);
        return false;
    }
    return !read.call || Execute(*read.call, out, err);
}

bool Runner::Execute(const CommandCall& call, std::ostream& out, std::ostream& err) {
    out_ = &out;
    // Commands reach into the game between frames: in this runner's game, whichever ran last here.
    std::optional<ContextScope> scope;
    // A runner whose Start has not yet built an engine can still run commands that need no game;
    // there is then no context to enter.
    if (engine_)
        scope.emplace(engine_->context());
    // Errors are held back in a buffer so they can be prefixed line by line. A command's normal
    // output goes straight to `out`, so its error lines come only after the command has ended.
    std::ostringstream cmdErr;
    err_ = &cmdErr;
    const bool ok = call.command->run(*this, call.args);
    err_ = &err;
    const std::string e = cmdErr.str();
    // Each problem the command tells is prefixed with where it came from; other lines (a scene's own
    // "file: pointer: message" lines) pass as they are.
    std::istringstream lines(e);
    for (std::string l; std::getline(lines, l);) {
        if (l.rfind("error: ", 0) == 0)
            Report(err, l.substr(7));
        else
            err << l << "\n";
    }
    // A command that fails without a word is taken to have been called wrongly, so the user gets
    // its usage line and not silence.
    if (!ok && e.empty())
        Report(err, "usage: " + call.command->usage);
    return ok;
}

// A failed line does not stop the script: the rest still runs, and the return value tells at the
// end whether any line failed. Line numbers start again at 1 for each source.
int Runner::RunScript(std::istream& in, std::ostream& out, std::ostream& err, const std::string& source) {
    source_ = source;
    lineNumber_ = 0;
    int failures = 0;
    ScriptLines lines(in);
    std::string line;
    bool tooLong = false;
    // The quit flag is tested before the next line is read, so nothing after a quit command is
    // taken from the input.
    while (!quit_ && lines.Next(line, tooLong)) {
        if (tooLong) {
            // An overlong line never reaches Execute, which counts the others, so it is counted
            // here; otherwise the numbers in later messages would fall behind the script.
            ++lineNumber_;
            Report(err, "the line is longer than " + std::to_string(kMaxScriptLineBytes) + " bytes; skipped");
            ++failures;
        } else if (!Execute(line, out, err)) {
            ++failures;
        }
        // A program at the other end of a pipe sees each command's output before the next line is
        // read.
        out.flush();
        // The answer is not needed here, because a refusal sets the quit flag that the loop tests.
        KeepAlive(true);
    }
    return failures == 0 ? 0 : kExitCommandFailed;
}

// Returns the problem in words, and an empty optional once `in` is open.
std::optional<std::string> OpenScript(const std::filesystem::path& path, std::ifstream& in) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec)
        return "cannot open script " + Quoted(path.string()) + ": " + ec.message();
    // Tested separately because on Linux a folder can be opened for reading and fails only at the
    // first read, which would look like an empty script.
    if (std::filesystem::is_directory(status))
        return "cannot open script " + Quoted(path.string()) + ": it is a folder";
    in.open(path, std::ios::binary);
    if (!in)
        return "cannot open script " + Quoted(path.string()) + ": " + std::strerror(errno);
    return std::nullopt;
}

} // namespace rh
