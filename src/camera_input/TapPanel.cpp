#include "camera_input/TapPanel.h"

#include "audio/ISoundMusic.h"
#include "core/Logger.h"
#include "core/Main.h"
#include "economy/ILootContainer.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"

namespace rh {

void TapPanel::OnPointerClick(PointerEventData& eventData) {
    // The event system delivers no click after a drag; a pointer still marked dragging is not a tap either.
    if (eventData.dragging)
        return;
    TapWorld(eventData.position);
}

void TapPanel::OnDrag(PointerEventData&) {}

GameObject* TapPanel::TapWorld(Vector2 screen) {
    lastTapped.Reset();
    Main* main = Main::shared.Get();
    Camera* cam = main ? main->mainCamera.Get() : nullptr;
    if (!cam)
        cam = Camera::Main();
    if (!cam)
        return nullptr;
    auto hit = Physics::Raycast(cam->ScreenPointToRay({screen.x, screen.y, 0.0f}), kTapReach, kTapMask);
    if (!hit || !hit->gameObject)
        return nullptr;
    GameObject& tapped = *hit->gameObject;
    lastTapped = tapped.ref();
    if (Logger* log = Logger::shared.Get())
        log->Log("TapPanel", "OnPointerClick", tapped.name());

    for (GameObject* o = &tapped; o; o = o->parent())
        if (auto* container = o->GetComponent<ILootContainer>()) {
            container->OnPlayerTapObject();
            if (main && main->soundMusic)
                main->soundMusic->PlaySound(SoundType::clickBtn);
            break;
        }
    return &tapped;
}

} // namespace rh
