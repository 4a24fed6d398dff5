// The game: a window when there is a display (or SDL_VIDEODRIVER names one), else the same level played
// headless on simulated time, printing progress.
#include "app/runner/AutoplayBot.h"
#include "app/runner/Runner.h"

#ifdef RH_HAS_DESKTOP
#include "core/SharedObjects.h"
#include "platform/sdl/DesktopWindow.h"
#include "ui/UI.h"
#endif

#include "platform/text/Numbers.h"
#include "platform/text/Printable.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

namespace {
bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return (x && *x) || (w && *w) || (driver && *driver);
}

std::optional<std::string> Value(const std::vector<std::string>& extra, const std::string& flag) {
    for (size_t i = 0; i < extra.size(); ++i) {
        if (extra[i] == flag && i + 1 < extra.size())
            return extra[i + 1];
        if (extra[i].rfind(flag + "=", 0) == 0)
            return extra[i].substr(flag.size() + 1);
    }
    return std::nullopt;
}

std::optional<int> WholeNumber(const std::optional<std::string>& s, int lo, int hi) {
    const auto v = s ? rh::ParseScriptCount(*s) : std::nullopt;
    if (!v || *v < lo || *v > hi)
        return std::nullopt;
    return static_cast<int>(*v);
}

// Exit codes of runs that asked for a window and got none.
constexpr int kNoWindowInThisBuild = 69;
constexpr int kNoWindowHere = 70;

struct WindowRequest {
    std::optional<std::filesystem::path> screenshot;
    int frames = 3;
    int benchFrames = 0;
    int playFrames = 0;
    int width = 540, height = 960;
    bool needsWindow() const { return screenshot || benchFrames > 0 || playFrames > 0; }
};

std::optional<std::string> ParseWindowRequest(const std::vector<std::string>& extra, WindowRequest& out) {
    if (auto s = Value(extra, "--screenshot"))
        out.screenshot = std::filesystem::path(*s);
    if (auto f = Value(extra, "--frames")) {
        auto n = WholeNumber(f, 1, 100000);
        if (!n)
            return "--frames takes a whole number from 1";
        out.frames = *n;
    }
    if (auto f = Value(extra, "--bench-frames")) {
        auto n = WholeNumber(f, 1, 1000000);
        if (!n)
            return "--bench-frames takes a whole number from 1";
        out.benchFrames = *n;
    }
    if (auto f = Value(extra, "--play-frames")) {
        auto n = WholeNumber(f, 1, 10000000);
        if (!n)
            return "--play-frames takes a whole number from 1";
        out.playFrames = *n;
    }
    if (auto s = Value(extra, "--size")) {
        auto x = s->find('x');
        auto w = x == std::string::npos ? std::nullopt : WholeNumber(s->substr(0, x), 64, 16384);
        auto h = x == std::string::npos ? std::nullopt : WholeNumber(s->substr(x + 1), 64, 16384);
        if (!w || !h)
            return "--size takes WIDTHxHEIGHT, for example 540x960";
        out.width = *w;
        out.height = *h;
    }
    return std::nullopt;
}

#ifdef RH_HAS_DESKTOP
// The scene's authored icon names (SharedObjects' lists) name resource and path block types, which the
// icon atlas draws under the types' own names.
std::string AuthoredIconType(const std::string& sprite) {
    const rh::SharedObjects* shared = rh::SharedService<rh::SharedObjects>();
    if (!shared)
        return {};
    for (const rh::CraftItemIcon& icon : shared->craftItemIcons)
        if (icon.sprite == sprite)
            return rh::EnumName(icon.resourceType);
    for (const rh::PathBlockIcon& icon : shared->pathBlockIcons)
        if (icon.sprite == sprite)
            return rh::EnumName(icon.blockType);
    return {};
}
#endif

// The runner's exit code for the script's commands; kExitNoScript when the file cannot be opened.
int RunScriptFile(rh::Runner& runner, const std::filesystem::path& script) {
    std::ifstream in;
    if (auto error = rh::OpenScript(script, in)) {
        std::cerr << "railhaven: " << *error << "\n";
        return rh::kExitNoScript;
    }
    return runner.RunScript(in, std::cout, std::cerr, script.string());
}

int PlayHeadless(rh::Runner& runner, const rh::RunOptions& options, double duration) {
    int rc = 0;
    if (options.script) {
        rc = RunScriptFile(runner, *options.script);
    } else {
        rh::AutoplayBot().Play(runner, duration, std::cout);
        std::cout << "played " << duration << " s, ending in " << runner.engine().scene().name() << "\n";
    }
    // As the headless runner: a level that started with errors is not a clean run, whatever its script
    // did; only a script that cannot be opened says more.
    return rc != rh::kExitNoScript && runner.startupErrors() > 0 ? rh::kExitContentErrors : rc;
}
} // namespace

int main(int argc, char** argv) {
    rh::RunOptions options;
    if (auto error = rh::ParseRunOptions(argc, argv, options,
                                         {"--duration", "--screenshot", "--frames", "--bench-frames",
                                          "--play-frames", "--size", "--debug-hud", "--verbose"})) {
        std::cerr << "railhaven: " << *error << "\n";
        return rh::kExitBadOption;
    }
    if (options.help) {
        std::cout << "usage: railhaven [options]\n\n"
                  << rh::RunOptionsHelp(rh::Engine::kLoaderSceneName)
                  << "  --headless        play without a window (also when no display is found)\n"
                  << "  --duration S      headless: seconds of game time to play (default 600)\n"
                  << "  --size WxH        window size in points (default 540x960)\n"
                  << "  --screenshot FILE render --frames frames, write the last as a PNG and exit\n"
                  << "  --frames N        frames before the screenshot (default 3)\n"
                  << "  --bench-frames N  render N frames as fast as possible and print the frame times\n"
                  << "  --play-frames N   play N frames in the window, quit and print the memory held\n"
                  << "  --debug-hud       show the frame-rate panel from the start\n"
                  << "  --verbose         also write the log's warnings and errors to the terminal\n"
                  << "keys: Escape quits, F3 shows the frame-rate panel, F12 writes a screenshot to the\n"
                  << "data folder\n";
        return 0;
    }
    if (options.contentDir.empty())
        options.contentDir = rh::DefaultContentDir(argv[0]);
    // The game starts where a player's does: in the loader, which goes on to the level they reached.
    if (!options.sceneGiven)
        options.scene = rh::Engine::kLoaderSceneName;
    double duration = 600;
    if (auto d = Value(options.extra, "--duration")) {
        const auto v = rh::ParseScriptNumber(*d);
        if (!v || *v < 0 || *v > rh::kMaxScriptSeconds) {
            std::cerr << "railhaven: --duration takes a number of seconds from 0 to "
                      << rh::FormatGeneral(rh::kMaxScriptSeconds) << ", not " << rh::Quoted(*d) << "\n";
            return rh::kExitBadOption;
        }
        duration = *v;
    }

    WindowRequest request;
    if (auto error = ParseWindowRequest(options.extra, request)) {
        std::cerr << "railhaven: " << *error << "\n";
        return rh::kExitBadOption;
    }
#ifdef RH_HAS_DESKTOP
    if (!options.headless) {
        rh::DesktopOptions desktop;
        desktop.screenshot = request.screenshot;
        desktop.frames = request.frames;
        desktop.benchFrames = request.benchFrames;
        desktop.playFrames = request.playFrames;
        desktop.width = request.width;
        desktop.height = request.height;
        desktop.debugHud =
            std::find(options.extra.begin(), options.extra.end(), "--debug-hud") != options.extra.end();
        if (!HasDisplay()) {
            std::cerr << "railhaven: no display found; playing headless\n";
        } else if (auto window = rh::DesktopWindow::Open(desktop, std::cerr)) {
            // A player at the window meets the consent panel and the story; a screenshot or a frame
            // timing shows the camp unless --prompts asks for them.
            rh::RunOptions windowOptions = options;
            windowOptions.prompts = options.prompts || !request.needsWindow();
            windowOptions.openPages = true;
            // The player reads the UI; the log file in the data folder is for developers.
            windowOptions.quietLog =
                std::find(options.extra.begin(), options.extra.end(), "--verbose") == options.extra.end();
            rh::Runner runner(windowOptions);
            if (!runner.Start(std::cerr, window->MakeBackends(options.contentDir, std::cerr),
                              window->fixedStep())) {
                // A level that cannot be played says why on screen, instead of the camp, until the
                // player closes the window.
                if (runner.ShowSceneProblem())
                    window->Run(runner.engine(), std::cout, std::cerr);
                return 1;
            }
            if (!runner.dataDir().empty())
                window->SetScreenshotDir(runner.dataDir() / "screenshots");
            window->SetSpriteResolver(AuthoredIconType);
            window->SetBackHandler([](rh::Engine&) {
                rh::UI* ui = rh::SharedService<rh::UI>();
                return ui && ui->CloseTopPanel();
            });
            // A script sets the scene up before the window takes over: opening a panel for a
            // screenshot, or playing a while first.
            // The window stays alive meanwhile: a close, SIGINT or SIGTERM ends the script after its
            // current frame and the game quits as from the window, saving the camp.
            if (options.script) {
                runner.SetKeepAlive([&] { return window->KeepAlive(runner.engine()); });
                const int rc = RunScriptFile(runner, *options.script);
                runner.SetKeepAlive({});
                if (window->quitRequested()) {
                    runner.engine().SendApplicationQuit();
                    return rc;
                }
                if (rc != 0)
                    return rc;
            }
            return window->Run(runner.engine(), std::cout, std::cerr);
        } else if (!request.needsWindow()) {
            std::cerr << "railhaven: playing headless instead\n";
        }
    }
    if (request.needsWindow()) {
        std::cerr << "railhaven: screenshots and frame timings need a window\n";
        return kNoWindowHere;
    }
#else
    if (request.needsWindow()) {
        std::cerr << "railhaven: this build has no desktop window, so no screenshots or frame timings\n";
        return kNoWindowInThisBuild;
    }
    if (!options.headless)
        std::cerr << (HasDisplay() ? "railhaven: this build has no desktop window; playing headless\n"
                                   : "railhaven: no display found; playing headless\n");
#endif

    rh::Runner runner(options);
    if (!runner.Start(std::cerr))
        return 1;
    return PlayHeadless(runner, options, duration);
}
