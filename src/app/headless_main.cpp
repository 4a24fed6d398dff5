// The headless runner: the game's scenes without a window, driven by a command script.
#include "app/runner/CommandReader.h"
#include "app/runner/Runner.h"
#include "app/tools/ContentValidator.h"
#include "app/tools/EconomyReport.h"

#include <fstream>
#include <iostream>
#include <optional>

namespace {

// The level designer's modes: --validate [DIR] and --report DIR [--seeds N] [--minutes M].
struct ToolMode {
    // At most one of the two is set once ParseToolMode succeeds; with neither, main goes on to
    // play a script.
    std::optional<std::filesystem::path> validate;
    std::optional<rh::ReportOptions> report;
};

// Returns the text of the first mistake found, or nullopt when the options make sense together.
// The mode may be half filled when an error comes back, so the caller uses it only on success.
std::optional<std::string> ParseToolMode(const rh::RunOptions& options, ToolMode& mode) {
    const std::vector<std::string>& extra = options.extra;
    // Held apart until the loop ends, because --seeds may stand before --report, and --report puts
    // fresh ReportOptions in place.
    std::optional<int> seeds;
    std::optional<double> minutes;
    for (std::size_t i = 0; i < extra.size(); ++i) {
        const std::string& flag = extra[i];
        // A word starting with "--" is the next flag, not a value, so in "--validate --report out"
        // the first flag has none. A single dash does count as a value: "--seeds -5" reaches the
        // range check and is refused there.
        const bool hasValue = i + 1 < extra.size() && extra[i + 1].rfind("--", 0) != 0;
        const std::string value = hasValue ? extra[i + 1] : std::string();
        if (hasValue)
            ++i;
        if (flag == "--validate") {
            // Without a folder this falls back on contentDir, so main must have filled in the
            // default one before calling.
            mode.validate = hasValue ? std::filesystem::path(value) : options.contentDir;
        } else if (flag == "--report") {
            if (!hasValue)
                return "--report needs the folder to write the report into";
            mode.report = rh::ReportOptions{};
            mode.report->outDir = value;
        } else if (flag == "--seeds") {
            const auto n = rh::ParseScriptNumber(value);
            // The range is tested before the cast, which keeps the cast within int; the last test
            // then refuses fractions, as 2.5 becomes 2 and differs.
            if (!n || *n < 1 || *n > 1000 || *n != static_cast<int>(*n))
                return "--seeds takes a whole number from 1 to 1000, not \"" + value + "\"";
            seeds = static_cast<int>(*n);
        } else if (flag == "--minutes") {
            const auto n = rh::ParseScriptNumber(value);
            if (!n || *n <= 0 || *n > 10000)
                return "--minutes takes a number of simulated minutes above 0 and at most 10000, not \"" +
                       value + "\"";
            minutes = *n;
        }
    }
    // Refused rather than ignored, so that a forgotten --report does not turn into an ordinary
    // script run.
    if ((seeds || minutes) && !mode.report)
        return "--seeds and --minutes go with --report";
    if (mode.report) {
        mode.report->scene = options.scene;
        // A flag that was not given leaves the default of ReportOptions in force.
        if (seeds)
            mode.report->seeds = *seeds;
        if (minutes)
            mode.report->minutes = *minutes;
    }
    if (mode.report && mode.validate)
        return "--validate and --report are separate runs";
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    rh::RunOptions options;
    if (auto error =
            rh::ParseRunOptions(argc, argv, options, {"--validate", "--report", "--seeds", "--minutes"})) {
        std::cerr << "railhaven-headless: " << *error << "\n";
        return rh::kExitBadOption;
    }
    if (options.help) {
        std::cout << "usage: railhaven-headless [options] < commands\n\n"
                  << rh::RunOptionsHelp()
                  << "  --validate [DIR]  checks the content folder (default: the game's) and exits\n"
                     "  --report DIR      plays the level (--scene) with the bot and writes DIR/index.html\n"
                     "  --seeds N         with --report: N runs, seeds from --seed on (default 1)\n"
                     "  --minutes M       with --report: simulated minutes a run may take (default 180)\n"
                  << "\nCommands are read from --script or standard input; see docs/runner.md.\n";
        return 0;
    }
    if (options.contentDir.empty())
        options.contentDir = rh::DefaultContentDir(argv[0]);
    ToolMode mode;
    if (auto error = ParseToolMode(options, mode)) {
        std::cerr << "railhaven-headless: " << *error << "\n";
        return rh::kExitBadOption;
    }
    // Both tool modes return from here, before a Runner is made and before any command is read.
    if (mode.validate)
        return rh::RunValidate(*mode.validate, std::cout, std::cerr);
    if (mode.report) {
        rh::RegisterEverything();
        return rh::RunReport(options, *mode.report, std::cout, std::cerr);
    }
    std::ifstream scriptFile;
    // Opened before the runner starts, so a wrong path ends the run with its own exit code without
    // a level being started first.
    if (options.script)
        if (auto error = rh::OpenScript(*options.script, scriptFile)) {
            std::cerr << "railhaven-headless: " << *error << "\n";
            return rh::kExitNoScript;
        }
    rh::Runner runner(options);
    if (!runner.Start(std::cerr))
        return rh::kExitContentErrors;
    // A level that started with errors plays on, so the script shows what the player would see, but the
    // run is not clean, whatever the script did.
    if (runner.startupErrors() > 0)
        std::cerr << "railhaven-headless: the level started with " << runner.startupErrors()
                  << " error(s), above; the run will exit with " << rh::kExitContentErrors << "\n";
    // A script file passes its path along with the stream; commands from standard input go without
    // a name.
    const int rc = options.script
                       ? runner.RunScript(scriptFile, std::cout, std::cerr, options.script->string())
                       : runner.RunScript(std::cin, std::cout, std::cerr);
    return runner.startupErrors() > 0 ? rh::kExitContentErrors : rc;
}
