#include "platform/sdl/DebugHud.h"

#include "platform/scene/Engine.h"

#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <SDL.h>

#include <cstdio>

namespace rh {

std::filesystem::path UiFontPath() {
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

DebugHud::DebugHud(SDL_Window* window, void* glContext, float dpiScale, std::ostream& log) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Settings of a debug panel are not worth a file in the player's folder.
    io.IniFilename = nullptr;
    std::error_code ec;
    auto font = UiFontPath();
    float scale = dpiScale > 0.0f ? dpiScale : 1.0f;
    // Rasterised at the drawable's density, laid out in window points.
    if (std::filesystem::exists(font, ec) &&
        io.Fonts->AddFontFromFileTTF(font.string().c_str(), kFontPixels * scale, nullptr,
                                     io.Fonts->GetGlyphRangesCyrillic())) {
        io.FontGlobalScale = 1.0f / scale;
    } else {
        log << "railhaven: " << font.string() << " not found; the UI uses the built-in font\n";
        io.Fonts->AddFontDefault();
    }
    ImGui::StyleColorsDark();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowRounding = 0.0f;
    style.WindowBorderSize = 0.0f;
    style.Colors[ImGuiCol_WindowBg] = ImVec4(kPanelColor[0], kPanelColor[1], kPanelColor[2], 1.0f);
    ImGui_ImplSDL2_InitForOpenGL(window, glContext);
    ImGui_ImplOpenGL3_Init("#version 330 core");
}

DebugHud::~DebugHud() {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

bool DebugHud::ProcessEvent(const SDL_Event& event) {
    ImGui_ImplSDL2_ProcessEvent(&event);
    return wantsPointer() && (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEWHEEL);
}

bool DebugHud::wantsPointer() const {
    return ImGui::GetIO().WantCaptureMouse;
}

void DebugHud::Draw(Engine& engine, double fps) {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    if (visible_) {
        ImGui::SetNextWindowPos(ImVec2(kPanelX, kPanelY));
        ImGui::SetNextWindowSize(ImVec2(kPanelWidth, 0.0f));
        ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs |
                                 ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                                 ImGuiWindowFlags_NoNav | ImGuiWindowFlags_AlwaysAutoResize;
        ImGui::Begin("debug", nullptr, flags);
        Scene& s = engine.scene();
        ImGui::Text("%s", s.name().c_str());
        double t = engine.time().time;
        ImGui::Text("time %d:%02d", static_cast<int>(t) / 60, static_cast<int>(t) % 60);
        ImGui::Text("%.0f fps", fps);
        ImGui::Text("%zu objects", s.ObjectCount());
        ImGui::End();
    }
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

} // namespace rh
