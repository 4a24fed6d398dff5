/*
 * Turns a click into a physics ray and lets the object hit drive the tutorial, the log, loot
 * containers, the airdrop, the train panel and the kpp panel. OnPointerClick only filters out
 * drags; TapWorld is static and does the work, so it can be called without a panel. The hit is
 * also kept per engine context for LastTapped.
 */
#include "camera_input/TapPanel.h"

#include "audio/ISoundMusic.h"
#include "bonuses/AdsHandler.h"
#include "bonuses/AirPlane.h"
#include "core/Logger.h"
#include "core/config/IScriptableObjectData.h"
#include "core/world/Main.h"
#include "economy/ILootContainer.h"
#include "economy/ItemImprovement.h"
#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Camera.h"
#include "tutorial/Tutorial.h"
#include "ui/UI.h"

namespace rh {

void TapPanel::OnPointerClick(PointerEventData& eventData) {
    // The event system delivers no click after a drag; a pointer still marked dragging is not a tap either.
    if (eventData.dragging)
        return;
    TapWorld(eventData.position);
}

void TapPanel::OnDrag(PointerEventData&) {}

namespace {
struct LastTap {
    Ref<GameObject> object;
};
} // namespace

Ref<GameObject>& TapPanel::LastTapped() {
    return EngineContext::Current().Local<LastTap>().object;
}

GameObject* TapPanel::TapWorld(Vector2 screen) {
    Ref<GameObject>& lastTapped = LastTapped();
    // Cleared before any early return, so a tap that hits nothing does not leave the previous
    // object behind.
    lastTapped.Reset();
    Main* main = SharedService<Main>();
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
    if (Tutorial* tutorial = SharedService<Tutorial>(); tutorial && tutorial->isTutorialActive)
        tutorial->SetGoal(&tapped);
    if (Logger* log = SharedService<Logger>())
        log->Log("TapPanel", "OnPointerClick", tapped.name());

    // Each reaction is tested on its own: an object that is both a container and the train does both.
    for (GameObject* o = &tapped; o; o = o->parent())
        if (auto* container = o->GetComponent<ILootContainer>()) {
            container->OnPlayerTapObject();
            if (ISoundMusic* sound = main ? main->Get<ISoundMusic>() : nullptr)
                sound->PlaySound(SoundType::clickBtn);
            // The nearest container going up from the hit object takes the tap; containers further
            // up are not told.
            break;
        }
    if (tapped.GetComponentInParent<AirPlane>())
        if (AdsHandler* ads = SharedService<AdsHandler>())
            ads->OnClickAirdropBtn();
    UI* ui = SharedService<UI>();
    // Unlike the container and item searches, the tag is tested on the hit object alone, not on
    // its ancestors.
    if (ui && tapped.CompareTag("TruckTrain"))
        ui->ShowTruckTrainPanel();
    for (GameObject* o = &tapped; o && ui; o = o->parent())
        if (auto* item = o->GetComponent<ItemImprovement>()) {
            IScriptableObjectData* so = item->GetSOData();
            if (so && so->GetCraftItem() == ResourceType::kpp)
                ui->ShowHidePanel(ui->kppPanel.Get());
            // The search ends at the nearest ItemImprovement even if it is not a kpp, so a kpp
            // further up does not open its panel.
            break;
        }
    return &tapped;
}

} // namespace rh
