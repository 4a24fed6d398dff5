/*
 * Owns the SDL window, its OpenGL context and what is drawn over the world, and drives the engine
 * in one of three loops: a screenshot, a benchmark or the game. Open builds the window,
 * MakeBackends hands the engine a renderer that calls back into DrawOverlay, and Run picks the
 * loop. In each loop a frame goes through Input::BeginFrame, PumpEvents, RenderFrame and then
 * usually Swap. The drawable size, frame rate, quit and minimised flags are shared between these
 * steps.
 */
#include "platform/sdl/DesktopWindow.h"

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/sdl/DebugHud.h"
#include "platform/sdl/Gl.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/IconAtlas.h"
#include "platform/sdl/ImGuiLayer.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlScreenSleep.h"
#include "platform/sdl/UiPainter.h"
#include "platform/services/ServiceLocator.h"
#include "platform/ui/DragPanGesture.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PinchZoomGesture.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <time.h>
#include <vector>

namespace rh {

namespace {
// The step for screenshot and benchmark frames, which advance by the same amount however long they
// take to draw.
constexpr double kFixedFrame = 1.0 / 60.0;
// A stall (a debugger, a dragged window) must not fast-forward the camp.
constexpr double kLongestFrame = 0.25;

// A variable that is set but empty counts as not set.
bool Set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// Takes the clock to read, so the same code measures one thread or the whole process.
double CpuSeconds(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// A line of /proc/self/status in kilobytes ("VmRSS", "VmHWM"), or -1.
long StatusKilobytes(const char* key) {
    std::ifstream in("/proc/self/status");
    // The colon makes the whole key match, not just its start. strtol then skips the blanks before
    // the number and stops at the unit after it.
    const std::string prefix = std::string(key) + ":";
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0)
            return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
    return -1;
}

// Nearest rank on a sorted copy, so the caller's order is kept. With 100 samples, p 0.99 gives
// 0.99 * 99 + 0.5 = 98.51, index 98; an empty list gives 0.
double Percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    auto i = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}
} // namespace

// SDL_VIDEODRIVER counts as well because it can name a driver that needs no display server.
bool DisplayAvailable() {
    return Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("SDL_VIDEODRIVER");
}

DesktopWindow::DesktopWindow(DesktopOptions options) : options_(std::move(options)) {}

// Returns null after writing the reason to `err`. Once `w` exists, an early return runs its
// destructor, which frees whatever was made so far and shuts SDL down; a failed SDL_Init returns
// before that.
std::unique_ptr<DesktopWindow> DesktopWindow::Open(const DesktopOptions& options, std::ostream& err) {
    // SDL turns the screensaver off by default when video starts, so this has to be set before
    // SDL_Init.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        err << "railhaven: cannot open a window (" << SDL_GetError() << ")\n";
        return nullptr;
    }
    std::unique_ptr<DesktopWindow> w(new DesktopWindow(options));
    // SDL reads these attributes when it creates the window and the context, so they must come
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    // At least 64 units each way, so a zero or negative size in the options still gives a usable
    // window.
    w->window_ = SDL_CreateWindow("Railhaven", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  std::max(options.width, 64), std::max(options.height, 64),
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_) {
        err << "railhaven: cannot open a window with OpenGL (" << SDL_GetError() << ")\n";
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        err << "railhaven: cannot get an OpenGL 3.3 core context (" << SDL_GetError() << ")\n";
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    // The display's rate paces the loop; measured runs go as fast as they can.
    SDL_GL_SetSwapInterval(w->fixedStep() ? 0 : 1);
    int ww = 1, wh = 1;
    SDL_GetWindowSize(w->window_, &ww, &wh);
    // On a high-DPI display the drawable has more pixels than the window has units: 2560 over 1280
    // gives a scale of 2. The max keeps a zero width from dividing.
    SDL_GL_GetDrawableSize(w->window_, &w->drawableWidth_, &w->drawableHeight_);
    w->dpiScale_ = static_cast<float>(w->drawableWidth_) / static_cast<float>(std::max(ww, 1));
    // The order matters from here: the HUD sets its style in the ImGui context, and the painter
    // borrows the fonts and the icon atlas, so it is built last.
    w->imgui_ =
        std::make_unique<ImGuiLayer>(w->window_, w->context_, w->dpiScale_, DebugHud::kFontPixels, err);
    w->hud_ = std::make_unique<DebugHud>();
    w->hud_->SetVisible(options.debugHud);
    w->icons_ = std::make_unique<IconAtlas>();
    if (!w->icons_->Upload())
        err << "railhaven: the icon atlas cannot be uploaded; images draw as plain rectangles\n";
    w->painter_ = std::make_unique<UiPainter>(w->imgui_->fonts(), w->icons_.get(), err);
    return w;
}

DesktopWindow::~DesktopWindow() {
    // The ImGui context, the textures and the fences go while the OpenGL context is still there.
    for (void* fence : framesInFlight_)
        if (fence)
            glDeleteSync(static_cast<GLsync>(fence));
    // Reverse order of creation, so the painter goes before the atlas and fonts it was given.
    painter_.reset();
    icons_.reset();
    hud_.reset();
    imgui_.reset();
    if (context_)
        SDL_GL_DeleteContext(context_);
    if (window_)
        SDL_DestroyWindow(window_);
    SDL_Quit();
}

// A renderer that fails to start leaves b.renderer empty and renderer_ null, and the rest of the
// backends are still made. Otherwise the backends own the renderer and renderer_ only points at
// it, so it must not be used after they are gone.
PlatformBackends DesktopWindow::MakeBackends(const std::filesystem::path& contentDir, std::ostream& log) {
    PlatformBackends b;
    auto gl = std::make_unique<GlRenderer>();
    std::string error;
    if (!gl->Init(error)) {
        log << "railhaven: the world renderer cannot start (" << error << "); drawing nothing\n";
    } else {
        renderer_ = gl.get();
        // The callback captures this window, which therefore has to outlive any drawing by the
        // renderer. The engine is looked up at each call because none is passed in here.
        renderer_->SetOverlay([this] {
            if (Engine* e = Engine::Current())
                DrawOverlay(*e);
        });
        b.renderer = std::move(gl);
    }
    b.audio = MakeDesktopAudio(contentDir / "sounds", log);
    b.screenSleep = std::make_unique<SdlScreenSleep>();
    b.width = drawableWidth_;
    b.height = drawableHeight_;
    return b;
}

void DesktopWindow::SetSpriteResolver(std::function<std::string(const std::string&)> resolver) {
    painter_->SetSpriteResolver(std::move(resolver));
}

void DesktopWindow::DrawOverlay(Engine& engine) {
    imgui_->BeginFrame();
    // The widget tree goes under every ImGui window, so the debug panel stays on top.
    painter_->Paint(engine, imgui_->backgroundList(), imgui_->pixelsPerPoint());
    hud_->Draw(engine, fps_);
    imgui_->EndFrame();
}

// Re-reads the window and drawable sizes and passes the pixels on to the render system, if there
// is one, and to the cameras.
void DesktopWindow::SyncSize(Engine& engine) {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
    dpiScale_ = static_cast<float>(drawableWidth_) / static_cast<float>(std::max(ww, 1));
    if (auto* rs = engine.GetSystem<RenderSystem>())
        rs->SetOutputSize(drawableWidth_, drawableHeight_);
    // Inactive cameras are included, so one switched on later already has the right size.
    for (Camera* c : engine.scene().FindObjectsOfType<Camera>(true))
        c->SetPixelSize(drawableWidth_, drawableHeight_);
}

// Drains the SDL queue into window state and game input, then acts on the window's own keys. Call
// Input::BeginFrame first, as the loops here do. Returns false once quitting has been asked for,
// and keeps doing so, since nothing here clears quit_.
bool DesktopWindow::PumpEvents(Engine& engine) {
    Input& input = engine.input();
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    // SDL gives mouse positions in window units while the game works in drawable pixels, so both
    // ratios go along with each event.
    PointerSpace space{static_cast<float>(drawableWidth_) / static_cast<float>(std::max(ww, 1)),
                       static_cast<float>(drawableHeight_) / static_cast<float>(std::max(wh, 1)),
                       drawableWidth_, drawableHeight_};
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
            quit_ = true;
            continue;
        }
        if (e.type == SDL_WINDOWEVENT) {
            switch (e.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                SyncSize(engine);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                // The flag keeps pause and resume paired. A restored event also follows a
                // maximised window going back to normal size, and must not send a resume with no
                // pause before it.
                if (!minimised_)
                    engine.SendApplicationPause(true);
                minimised_ = true;
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                if (minimised_)
                    engine.SendApplicationPause(false);
                minimised_ = false;
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                // The key and button releases may go to another window once focus is lost, which
                // would leave them held here.
                input.ReleaseAll();
                engine.SendApplicationFocus(false);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                engine.SendApplicationFocus(true);
                break;
            default:
                break;
            }
            continue;
        }
        // ImGui sees the event first; one it takes never reaches the game's input.
        if (imgui_->ProcessEvent(e))
            continue;
        FeedInput(e, space, input);
    }
    // The back handler gets the key first. Without a handler, or when it returns false, Escape
    // quits.
    if (input.GetKeyDown(Key::Escape) && !(backHandler_ && backHandler_(engine)))
        quit_ = true;
    // Only noted here: RunGame takes the picture after the frame has been drawn.
    if (input.GetKeyDown(Key::F12))
        screenshotKey_ = true;
    if (input.GetKeyDown(Key::F3))
        hud_->SetVisible(!hud_->visible());
    return !quit_;
}

// Handles just quit and resize. Other events pulled off the queue here, key and pointer events
// included, are dropped and will not reach a later PumpEvents.
bool DesktopWindow::KeepAlive(Engine& engine) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT)
            quit_ = true;
        else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            SyncSize(engine);
    }
    return !quit_;
}

namespace {
// Whether the pointer's press would land on UI that takes it (the world surface does not count).
bool PointerOnUi(Engine& engine) {
    EventSystem* es = EventSystem::Of(engine);
    if (!es)
        return false;
    const Input& in = engine.input();
    // The first touch wins over the mouse position while there is one.
    const Vector2 at = in.touchCount() > 0 ? in.touches()[0].position : in.mousePosition();
    const Graphic* g = es->Raycast(at);
    return g && !g->worldSurface;
}
} // namespace

// The window's drag runs before the engine's frame, so the frame sees the moved camera. Either
// gesture component on the main camera is enough to turn the drag off, or both would move it.
void DesktopWindow::RenderFrame(Engine& engine, double delta) {
    // A scene whose camera carries the pan and pinch gestures moves it through them (inside the frame);
    // other scenes keep the window's own drag.
    if (Camera* cam = Camera::MainIn(engine.scene()))
        if (!cam->GetComponent<DragPanGesture>() && !cam->GetComponent<PinchZoomGesture>())
            cameraDrag_.Apply(engine.input(), *cam, imgui_->wantsPointer() || PointerOnUi(engine));
    engine.Frame(delta);
}

void DesktopWindow::Swap() {
    // The driver may queue frames without bound: under SDL's offscreen driver a swap flushes nothing and
    // waits for nothing, so a loop that never reads pixels back queues every frame it draws, with the
    // buffers each holds (gigabytes within seconds). A fence after each frame, and a wait for the one
    // kFramesInFlight frames back, keep the queue as deep as a display's swap chain would.
    constexpr size_t kFramesInFlight = 2;
    constexpr GLuint64 kWaitNanoseconds = 1'000'000'000;
    // The fence goes in after the frame's drawing commands and before the swap, so it signals when
    // that drawing is done.
    framesInFlight_.push_back(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
    SDL_GL_SwapWindow(window_);
    // The first two frames pass straight through. The third makes the queue three deep, so it
    // waits for the first and brings the queue back to two.
    while (framesInFlight_.size() > kFramesInFlight) {
        auto oldest = static_cast<GLsync>(framesInFlight_.front());
        framesInFlight_.pop_front();
        // glFenceSync returns 0 on failure; such an entry still takes its place in the queue but
        // is not waited for.
        if (oldest) {
            // The flush bit sends the fence to the GPU, without which the wait might never be met.
            // The timeout bounds the wait to a second, after which the loop goes on regardless.
            glClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, kWaitNanoseconds);
            glDeleteSync(oldest);
        }
    }
}

bool DesktopWindow::WriteScreenshot(const std::filesystem::path& file, std::ostream& err) {
    // renderer_ is null when the world renderer did not start, which is reported like a failed
    // write.
    if (!renderer_ || !renderer_->SaveScreenshot(file)) {
        err << "railhaven: cannot write the screenshot " << file.string() << "\n";
        return false;
    }
    return true;
}

// Needs options_.screenshot to be set, as Run checks. The result of PumpEvents is ignored, so a
// quit request does not cut the run short and the picture always follows the same number of
// frames.
int DesktopWindow::RunScreenshot(Engine& engine, std::ostream& out, std::ostream& err) {
    SyncSize(engine);
    int frames = std::max(options_.frames, 1);
    for (int i = 0; i < frames; ++i) {
        engine.input().BeginFrame();
        PumpEvents(engine);
        // A constant rate keeps the HUD's figure the same from run to run.
        fps_ = 1.0 / kFixedFrame;
        RenderFrame(engine, kFixedFrame);
        // The last frame is not swapped, because the contents of the back buffer are undefined
        // after a swap and the picture is taken next.
        if (i + 1 < frames)
            Swap();
    }
    if (!WriteScreenshot(*options_.screenshot, err))
        return 1;
    out << "wrote " << options_.screenshot->string() << " (" << drawableWidth_ << "x" << drawableHeight_
        << ", " << frames << " frames)\n";
    return 0;
}

int DesktopWindow::RunBench(Engine& engine, std::ostream& out) {
    SyncSize(engine);
    // The first ten frames are drawn but not recorded, so one-time set-up does not skew the
    // figures.
    constexpr int kWarmUp = 10;
    std::vector<double> wall, thread, process;
    for (int i = 0; i < kWarmUp + options_.benchFrames; ++i) {
        auto w0 = std::chrono::steady_clock::now();
        double t0 = CpuSeconds(CLOCK_THREAD_CPUTIME_ID), p0 = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        engine.input().BeginFrame();
        PumpEvents(engine);
        RenderFrame(engine, kFixedFrame);
        // Nothing waits for the display here; finishing makes each frame pay for its own drawing.
        glFinish();
        // Both clocks stop before Swap, which leaves the swap and the fence wait out of the
        // measurements.
        double t1 = CpuSeconds(CLOCK_THREAD_CPUTIME_ID), p1 = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        auto w1 = std::chrono::steady_clock::now();
        Swap();
        // Shown by the next frame's HUD; the floor of a microsecond avoids a division by zero.
        fps_ = 1.0 / std::max(std::chrono::duration<double>(w1 - w0).count(), 1e-6);
        if (i < kWarmUp)
            continue;
        wall.push_back(std::chrono::duration<double, std::milli>(w1 - w0).count());
        thread.push_back((t1 - t0) * 1000.0);
        process.push_back((p1 - p0) * 1000.0);
    }
    auto line = [&](const char* what, const std::vector<double>& v) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "  %-28s median %6.2f ms   p99 %6.2f ms\n", what, Percentile(v, 0.5),
                      Percentile(v, 0.99));
        out << buf;
    };
    out << "bench: " << options_.benchFrames << " frames of " << engine.scene().name() << " at "
        << drawableWidth_ << "x" << drawableHeight_;
    // Without a renderer there are no draw statistics to report.
    if (renderer_)
        out << ", " << renderer_->stats().instances << " instances in " << renderer_->stats().drawCalls
            << " draw calls";
    out << "\n";
    out << "  icon atlas drawn in " << icons_->buildMilliseconds() << " ms at start-up\n";
    line("wall time per frame", wall);
    line("main thread CPU per frame", thread);
    line("process CPU per frame", process);
    return 0;
}

// Runs until a quit request or, when playFrames is positive, for that many passes, minimised ones
// included. The loop is left only by its condition or by break, so the quit notice and the release
// of the screen below always follow.
int DesktopWindow::RunGame(Engine& engine, std::ostream& out, std::ostream& err) {
    SyncSize(engine);
    engine.services().screenSleep().SetKeepAwake(true);
    Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    // A limited run reports the memory it held once its first frames have set up what they keep.
    constexpr int kSettledFrame = 100;
    // Stays -1 in the report when the run ends before frame 100, counted from 0, is reached.
    long settledKb = -1;
    for (int frame = 0; options_.playFrames <= 0 || frame < options_.playFrames; ++frame) {
        if (frame == kSettledFrame)
            settledKb = StatusKilobytes("VmRSS");
        engine.input().BeginFrame();
        if (!PumpEvents(engine))
            break;
        // Tested after PumpEvents so the event that restores the window is seen. The null event
        // pointer below leaves what arrived in the queue for the next pass, and the 200 ms limit
        // wakes the loop even when nothing comes.
        if (minimised_) {
            // Nothing to show: sleep until the window comes back, and do not count the time away.
            SDL_WaitEventTimeout(nullptr, 200);
            last = SDL_GetPerformanceCounter();
            continue;
        }
        Uint64 now = SDL_GetPerformanceCounter();
        double delta = std::min(static_cast<double>(now - last) / static_cast<double>(freq), kLongestFrame);
        last = now;
        // The first sample seeds the average, then each new one counts for a twentieth: at 60, a
        // frame of 0.02 s (50 fps) gives 57 + 2.5 = 59.5. A zero delta is left out, as it has no
        // rate.
        if (delta > 0.0)
            fps_ = fps_ <= 0.0 ? 1.0 / delta : fps_ * 0.95 + (1.0 / delta) * 0.05;
        RenderFrame(engine, delta);
        // Before Swap, while the frame just drawn is still in the back buffer.
        if (screenshotKey_) {
            screenshotKey_ = false;
            char name[64];
            std::time_t t = std::time(nullptr);
            std::strftime(name, sizeof name, "railhaven-%Y%m%d-%H%M%S.png", std::localtime(&t));
            auto file = options_.screenshotDir / name;
            if (WriteScreenshot(file, err))
                err << "railhaven: wrote " << file.string() << "\n";
        }
        Swap();
    }
    engine.SendApplicationQuit();
    engine.services().screenSleep().SetKeepAwake(false);
    if (options_.playFrames > 0)
        out << "played " << options_.playFrames << " frames at " << drawableWidth_ << "x" << drawableHeight_
            << ": memory after frame " << kSettledFrame << " " << settledKb << " kB, at the end "
            << StatusKilobytes("VmRSS") << " kB, peak " << StatusKilobytes("VmHWM") << " kB\n";
    return 0;
}

// A screenshot takes precedence over a benchmark, and a benchmark over play. The result is 0, or 1
// when the screenshot could not be written.
int DesktopWindow::Run(Engine& engine, std::ostream& out, std::ostream& err) {
    if (options_.screenshot)
        return RunScreenshot(engine, out, err);
    if (options_.benchFrames > 0)
        return RunBench(engine, out);
    return RunGame(engine, out, err);
}

} // namespace rh
