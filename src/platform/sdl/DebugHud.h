#pragma once

namespace rh {

class Engine;

// A small panel in the top left corner showing the scene, the game time, the frame rate and the number
// of objects, drawn with Dear ImGui inside the frame the ImGuiLayer opens.
class DebugHud {
public:
    static constexpr float kFontPixels = 15.0f;                                  // window points
    static constexpr float kPanelX = 8.0f, kPanelY = 8.0f, kPanelWidth = 210.0f; // window points
    // The panel's colour, opaque so that it reads the same over any world.
    static constexpr float kPanelColor[3] = {0.09f, 0.11f, 0.15f};

    // Sets ImGui's style for the panel; needs the ImGui context.
    DebugHud();

    void SetVisible(bool visible) { visible_ = visible; }
    bool visible() const { return visible_; }
    // Builds the panel in the current ImGui frame.
    void Draw(Engine& engine, double framesPerSecond);

private:
    bool visible_ = true;
};

} // namespace rh
