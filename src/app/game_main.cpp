// The game. Until the desktop window lands it plays headless, on simulated time, printing progress.
#include "app/runner/Runner.h"

#include <cstdlib>
#include <fstream>
#include <iostream>

namespace {
bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}
} // namespace

int main(int argc, char** argv) {
    rh::RunOptions options;
    if (auto error = rh::ParseRunOptions(argc, argv, options, {"--duration"})) {
        std::cerr << "railhaven: " << *error << "\n";
        return 64;
    }
    if (options.help) {
        std::cout << "usage: railhaven [options]\n\n"
                  << rh::RunOptionsHelp()
                  << "  --headless        play without a window (also when no display is found)\n"
                  << "  --duration S      headless: seconds of game time to play (default 600)\n";
        return 0;
    }
    if (options.contentDir.empty())
        options.contentDir = rh::DefaultContentDir(argv[0]);
    double duration = 600;
    for (size_t i = 0; i < options.extra.size(); ++i)
        if (options.extra[i] == "--duration" && i + 1 < options.extra.size())
            duration = std::atof(options.extra[i + 1].c_str());
    if (!options.headless) {
        if (HasDisplay())
            std::cerr << "railhaven: this build has no desktop window yet; playing headless\n";
        else
            std::cerr << "railhaven: no display found; playing headless\n";
    }
    rh::Runner runner(options);
    if (!runner.Start(std::cerr))
        return 1;
    if (options.script) {
        std::ifstream in(*options.script);
        if (!in) {
            std::cerr << "railhaven: cannot open script " << options.script->string() << "\n";
            return 66;
        }
        return runner.RunScript(in, std::cout, std::cerr);
    }
    const double step = 30;
    for (double t = 0; t < duration; t += step) {
        runner.AdvanceTime(std::min(step, duration - t));
        auto& e = runner.engine();
        std::cout << "t=" << static_cast<long>(e.time().time) << "s  scene " << e.scene().name() << ": "
                  << e.scene().ObjectCount() << " objects, " << e.scene().ComponentCount() << " components\n";
        std::cout.flush();
    }
    std::cout << "played " << duration << " s of " << options.scene << "\n";
    return 0;
}
