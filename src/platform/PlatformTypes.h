#pragma once
#include "platform/audio/AudioBackend.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/render/Renderer.h"
#include "platform/services/ScreenSleep.h"

#include <memory>

namespace rh {

// Registers the engine layer's components (colliders, rigid body, navigation, camera, audio, animator,
// particles, lines, outline) under their class names. Safe to call more than once.
void RegisterPlatformComponents();

// The back ends an engine runs with; each one left empty is the headless null one.
struct PlatformBackends {
    std::unique_ptr<NavigationSystem> navigation;
    std::unique_ptr<IAudioBackend> audio;
    std::unique_ptr<IRenderer> renderer;
    // Installed into the engine's services.
    std::unique_ptr<IScreenSleep> screenSleep;
    int width = 540;
    int height = 960;
};

// Adds the engine layer's systems in the order a frame needs them: the UI's pointer events (before the
// frame ticks), physics (fixed step), navigation,
// animation and particles (after Update), then audio and drawing (after the late work).
void AddPlatformSystems(Engine& engine, PlatformBackends backends = {});

} // namespace rh
