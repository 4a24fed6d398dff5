// The hub's loot panels and opening badges: the tap handler asks for them here and never makes them.
#include "core/SharedObjects.h"
#include "economy/ILootContainer.h"
#include "platform/engine/Engine.h"
#include "platform/io/Log.h"
#include "platform/scene/Transform.h"
#include "ui/BigLootContainerUI.h"
#include "ui/CraftFillerUI.h"
#include "ui/UI.h"

namespace rh {

GameObject* UI::ShowLootPanel(ILootContainer& container, const SharedObjects& sharedObjects) {
    return CreateCraftPanelUI(sharedObjects.uiPanelPrefab, &container.GetTransform().gameObject(),
                              container.GetOpenPoint(), nullptr);
}

// The component lookup comes first because the panel arrives as a plain object; without a
// BigLootContainerUI it stays open and unchanged.
void UI::ShowLootRequirements(GameObject& panel, bool canOpen, ResourceType need, int needLevel,
                              float count) {
    auto* loot = panel.GetComponent<BigLootContainerUI>();
    if (!loot) {
        Log::Error("Loot panel " + panel.name() + " has no BigLootContainerUI; it shows no requirements");
        return;
    }
    loot->SetRequirements(canOpen, need, needLevel, count);
}

// A loot panel closes through its own DestroyPanel, so its clean-up runs; another object is
// destroyed by its scene, and one that is in no scene is left alone.
void UI::CloseLootPanel(GameObject& panel) {
    if (auto* loot = panel.GetComponent<BigLootContainerUI>())
        loot->DestroyPanel();
    else if (Scene* s = panel.scene())
        s->Destroy(&panel);
}

// Needs `owner` to be in a scene whenever the hub makes no badge, since the badge is then created
// under it.
ICraftFiller* UI::ShowOpeningBadge(UI* hub, const SharedObjects* sharedObjects, GameObject& point,
                                   GameObject& owner) {
    GameObject* badge = nullptr;
    // The badge floats over the opening point on the hub's canvas; the hub hands it its anchor.
    if (sharedObjects && sharedObjects->fillerPanelPrefab && hub)
        badge = hub->CreateCraftPanelUI(sharedObjects->fillerPanelPrefab, &point, &point,
                                        hub->gamePanelsFolder.Get());
    else if (sharedObjects && sharedObjects->fillerPanelPrefab)
        badge = owner.scene()->engine()->Instantiate(*sharedObjects->fillerPanelPrefab.get(), &owner);
    // Catches a missing template or missing shared objects, and also a creation call that returned
    // null, so `badge` is set from here on.
    if (!badge)
        badge = owner.scene()->CreateGameObject("CraftFiller", &owner);
    auto* filler = badge->GetComponent<CraftFillerUI>();
    // A bare badge, or a template without the component, gets its filler here, after any hub call
    // has run, so it still needs its anchor.
    if (!filler) {
        filler = badge->AddComponent<CraftFillerUI>();
        filler->SetParameters(&point, &point);
    } else if (!hub) {
        // With no hub, a filler that came with the template has not been given its anchor yet;
        // with a hub, CreateCraftPanelUI has done that.
        filler->SetParameters(&point, &point);
    }
    return filler;
}

} // namespace rh
