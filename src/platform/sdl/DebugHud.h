#pragma once
#include <filesystem>
#include <ostream>

struct SDL_Window;
union SDL_Event;

namespace rh {

class Engine;

// Dear ImGui over SDL and OpenGL 3, with DejaVu Sans (Latin and Cyrillic), and a small panel in the top
// left corner showing the scene, the game time, the frame rate and the number of objects.
class DebugHud {
public:
    static constexpr float kFontPixels = 15.0f;
    static constexpr float kPanelX = 8.0f, kPanelY = 8.0f, kPanelWidth = 210.0f; // window points
    // The panel's colour, opaque so that it reads the same over any world.
    static constexpr float kPanelColor[3] = {0.09f, 0.11f, 0.15f};

    // Needs the window's OpenGL context current; `dpiScale` is drawable pixels per window point.
    DebugHud(SDL_Window* window, void* glContext, float dpiScale, std::ostream& log);
    ~DebugHud();
    DebugHud(const DebugHud&) = delete;
    DebugHud& operator=(const DebugHud&) = delete;

    // True when ImGui wants this event for itself (a widget under the pointer).
    bool ProcessEvent(const SDL_Event& event);
    bool wantsPointer() const;
    void SetVisible(bool visible) { visible_ = visible; }
    bool visible() const { return visible_; }
    // Builds and draws one frame of the UI over the world.
    void Draw(Engine& engine, double framesPerSecond);

private:
    bool visible_ = true;
};

// Where the UI font lives on a Debian system.
std::filesystem::path UiFontPath();

} // namespace rh
