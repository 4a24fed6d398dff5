#include "platform/sdl/ImGuiLayer.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <SDL.h>

namespace rh {

ImGuiLayer::ImGuiLayer(SDL_Window* window, void* glContext, float dpiScale, float hudFontPoints,
                       std::ostream& log) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Settings of a debug panel are not worth a file in the player's folder.
    io.IniFilename = nullptr;
    const float scale = dpiScale > 0.0f ? dpiScale : 1.0f;
    // The debug panel's text is rasterised at the drawable's density and laid out in window points.
    fonts_ = std::make_unique<UiFonts>(*io.Fonts, UiFonts::DefaultDirectory(), hudFontPoints * scale, log);
    if (!fonts_->builtIn())
        io.FontGlobalScale = 1.0f / scale;
    ImGui_ImplSDL2_InitForOpenGL(window, glContext);
    ImGui_ImplOpenGL3_Init("#version 330 core");
}

ImGuiLayer::~ImGuiLayer() {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

bool ImGuiLayer::ProcessEvent(const SDL_Event& event) {
    ImGui_ImplSDL2_ProcessEvent(&event);
    // Only presses and the wheel are kept from the game, and only over an ImGui window; moves and
    // releases always reach it, so a press the game took ends there too.
    return wantsPointer() && (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEWHEEL);
}

bool ImGuiLayer::wantsPointer() const {
    return ImGui::GetIO().WantCaptureMouse;
}

void ImGuiLayer::BeginFrame() {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    inFrame_ = true;
}

void ImGuiLayer::EndFrame() {
    if (!inFrame_)
        return;
    inFrame_ = false;
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

ImDrawList& ImGuiLayer::backgroundList() {
    return *ImGui::GetBackgroundDrawList();
}

Vector2 ImGuiLayer::pixelsPerPoint() const {
    const ImVec2 s = ImGui::GetIO().DisplayFramebufferScale;
    return {s.x > 0 ? s.x : 1.0f, s.y > 0 ? s.y : 1.0f};
}

} // namespace rh
