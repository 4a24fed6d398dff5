// The headless runner: the game's scenes without a window, driven by a command script.
#include "app/runner/Runner.h"

#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
    rh::RunOptions options;
    if (auto error = rh::ParseRunOptions(argc, argv, options)) {
        std::cerr << "railhaven-headless: " << *error << "\n";
        return rh::kExitBadOption;
    }
    if (options.help) {
        std::cout << "usage: railhaven-headless [options] < commands\n\n"
                  << rh::RunOptionsHelp()
                  << "\nCommands are read from --script or standard input; see docs/runner.md.\n";
        return 0;
    }
    if (options.contentDir.empty())
        options.contentDir = rh::DefaultContentDir(argv[0]);
    std::ifstream scriptFile;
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
    const int rc = options.script
                       ? runner.RunScript(scriptFile, std::cout, std::cerr, options.script->string())
                       : runner.RunScript(std::cin, std::cout, std::cerr);
    return runner.startupErrors() > 0 ? rh::kExitContentErrors : rc;
}
