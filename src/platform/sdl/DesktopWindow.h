#pragma once
#include "platform/PlatformTypes.h"
#include "platform/sdl/CameraDrag.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

struct SDL_Window;

namespace rh {

class Engine;
class GlRenderer;
class DebugHud;
class IconAtlas;
class ImGuiLayer;
class UiPainter;

struct DesktopOptions {
    int width = 540; // window points; 9:16 portrait by default
    int height = 960;
    // Render `frames` frames, write the last one to this file and stop.
    std::optional<std::filesystem::path> screenshot;
    int frames = 3;
    // Render this many frames as fast as possible and print the time each took.
    int benchFrames = 0;
    // Play this many frames of the game's own loop, then quit and print the memory held.
    int playFrames = 0;
    // Where F12 writes its screenshots.
    std::filesystem::path screenshotDir = ".";
    // The frame-rate and scene panel in the corner; F3 shows and hides it.
    bool debugHud = false;
};

// True when SDL can be asked for a window: an X or Wayland display, or a video driver named in
// SDL_VIDEODRIVER (the offscreen one needs no display at all).
bool DisplayAvailable();

// The game's window: SDL, an OpenGL 3.3 core context, the world renderer, the game's UI over it (the
// widget tree, painted with Dear ImGui, and the debug panel) and the loop.
//
// Make the window, start the engine with MakeBackends(), then Run. The engine must be destroyed before
// the window, which owns the OpenGL context its renderer draws with.
class DesktopWindow {
public:
    // Null (with the reason on `err`) when there is no window to be had or no OpenGL 3.3 context.
    static std::unique_ptr<DesktopWindow> Open(const DesktopOptions& options, std::ostream& err);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // The renderer and sound for the engine (once), sized to the drawable.
    PlatformBackends MakeBackends(const std::filesystem::path& contentDir, std::ostream& log);
    // A screenshot or bench run when the options ask for one, else the game until the player quits.
    // Returns the process exit code.
    int Run(Engine& engine, std::ostream& out, std::ostream& err);
    // Whether frames run on a simulated clock (screenshot and bench runs, for repeatable pictures).
    void SetScreenshotDir(std::filesystem::path dir) { options_.screenshotDir = std::move(dir); }
    bool fixedStep() const { return options_.screenshot || options_.benchFrames > 0; }

    // Escape asks this first: true when it closed something (the top panel), and the game goes on;
    // with no handler, or when it closed nothing, Escape quits.
    using BackHandler = std::function<bool(Engine&)>;
    void SetBackHandler(BackHandler handler) { backHandler_ = std::move(handler); }
    // Maps authored sprite names the icon atlas does not know to ones it does.
    void SetSpriteResolver(std::function<std::string(const std::string&)> resolver);
    // While something else drives the engine (a --script): takes the window's waiting events so that it
    // stays alive, follows a resize, and notes the close button, SIGINT and SIGTERM (which SDL turns into
    // a quit event); pointer and key events are dropped, the script drives the input. False once the
    // game should end.
    bool KeepAlive(Engine& engine);
    bool quitRequested() const { return quit_; }

private:
    explicit DesktopWindow(DesktopOptions options);
    // Handles the waiting events; false when the game should end.
    bool PumpEvents(Engine& engine);
    void SyncSize(Engine& engine);
    void RenderFrame(Engine& engine, double delta);
    void DrawOverlay(Engine& engine);
    void Swap();
    bool WriteScreenshot(const std::filesystem::path& file, std::ostream& err);
    int RunScreenshot(Engine& engine, std::ostream& out, std::ostream& err);
    int RunBench(Engine& engine, std::ostream& out);
    int RunGame(Engine& engine, std::ostream& out, std::ostream& err);

    DesktopOptions options_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<ImGuiLayer> imgui_;
    std::unique_ptr<DebugHud> hud_;
    std::unique_ptr<IconAtlas> icons_;
    std::unique_ptr<UiPainter> painter_;
    BackHandler backHandler_;
    GlRenderer* renderer_ = nullptr; // owned by the engine's render system
    CameraDrag cameraDrag_;
    double fps_ = 0.0;
    bool minimised_ = false;
    bool quit_ = false;
    bool screenshotKey_ = false;
    int drawableWidth_ = 1, drawableHeight_ = 1;
    float dpiScale_ = 1.0f;
    // One fence per frame handed to the driver and not yet known to be drawn (GLsync handles).
    std::deque<void*> framesInFlight_;
};

} // namespace rh
