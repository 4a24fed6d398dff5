#pragma once
#include "platform/math/Vector2.h"
#include "platform/sdl/UiFonts.h"

#include <memory>
#include <ostream>

struct SDL_Window;
struct ImDrawList;
union SDL_Event;

namespace rh {

// Dear ImGui over SDL and OpenGL 3: the context, its platform and renderer back ends and the fonts.
// Once a frame, everything that draws with ImGui (the widget tree's painter, the debug panel) draws
// between BeginFrame and EndFrame; EndFrame renders it over what the frame holds.
class ImGuiLayer {
public:
    // Needs the window's OpenGL context current; `dpiScale` is drawable pixels per window point.
    ImGuiLayer(SDL_Window* window, void* glContext, float dpiScale, float hudFontPoints, std::ostream& log);
    ~ImGuiLayer();
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    // True when ImGui wants this event for itself (a press on one of its own windows).
    bool ProcessEvent(const SDL_Event& event);
    bool wantsPointer() const;

    void BeginFrame();
    void EndFrame();
    // The list drawn under every ImGui window: the game's UI.
    ImDrawList& backgroundList();
    // Drawable pixels per ImGui coordinate unit (window points), this frame.
    Vector2 pixelsPerPoint() const;
    const UiFonts& fonts() const { return *fonts_; }

private:
    std::unique_ptr<UiFonts> fonts_;
    bool inFrame_ = false;
};

} // namespace rh
