/*
 * Fills the debug panel anew each frame from the engine's scene and clock and the frame rate
 * passed in, after the constructor has set the style once.
 */
#include "platform/sdl/DebugHud.h"

#include "platform/engine/Engine.h"

#include <imgui.h>

namespace rh {

DebugHud::DebugHud() {
    ImGui::StyleColorsDark();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowRounding = 0.0f;
    style.WindowBorderSize = 0.0f;
    style.Colors[ImGuiCol_WindowBg] = ImVec4(kPanelColor[0], kPanelColor[1], kPanelColor[2], 1.0f);
}

void DebugHud::Draw(Engine& engine, double fps) {
    if (!visible_)
        return;
    ImGui::SetNextWindowPos(ImVec2(kPanelX, kPanelY));
    ImGui::SetNextWindowSize(ImVec2(kPanelWidth, 0.0f));
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs |
                             ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                             ImGuiWindowFlags_NoNav | ImGuiWindowFlags_AlwaysAutoResize;
    // ImGui needs the matching End whatever Begin returns.
    ImGui::Begin("debug", nullptr, flags);
    Scene& s = engine.scene();
    ImGui::Text("%s", s.name().c_str());
    double t = engine.time().time;
    // Minutes are not carried into hours: 125.7 seconds shows as 2:05 and 3725 as 62:05.
    ImGui::Text("time %d:%02d", static_cast<int>(t) / 60, static_cast<int>(t) % 60);
    ImGui::Text("%.0f fps", fps);
    ImGui::Text("%zu objects", s.ObjectCount());
    ImGui::End();
}

} // namespace rh
