// The headless runner: the game's scenes without a window, driven by a command script.
#include "app/runner/Runner.h"

#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
    rh::RunOptions options;
    if (auto error = rh::ParseRunOptions(argc, argv, options)) {
        std::cerr << "railhaven-headless: " << *error << "\n";
        return 64;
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
    if (options.script) {
        scriptFile.open(*options.script);
        if (!scriptFile) {
            std::cerr << "railhaven-headless: cannot open script " << options.script->string() << "\n";
            return 66;
        }
    }
    rh::Runner runner(options);
    if (!runner.Start(std::cerr))
        return 1;
    return runner.RunScript(options.script ? static_cast<std::istream&>(scriptFile) : std::cin, std::cout,
                            std::cerr);
}
