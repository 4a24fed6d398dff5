/*
 * Shows one craft from hauling to assembly. SetParameters finds the hub's current item and
 * SetCollectings binds the panel to it: it subscribes to the item's events, works out the needed
 * amounts and draws the first state. From then on the events refresh the bars, swap the items
 * panel for the timer panel and remove the panel at the end, while LateUpdate moves the panel with
 * the item and runs the timer display. The handlers belong to the item held in craftItem, so they
 * must be removed before that reference changes.
 */
#include "ui/CraftPanelUI.h"

#include "core/Timer.h"
#include "core/config/IScriptableObjectData.h"
#include "core/world/Main.h"
#include "economy/ItemImprovement.h"
#include "platform/io/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/text/Numbers.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "ui/CraftTaskPanelUI.h"
#include "ui/FloatingPlacement.h"
#include "ui/UI.h"

#include <algorithm>
#include <cmath>

namespace rh {

// The array order must match the indexes from CraftTaskPanelUI::SlotOf. The pointers lead to the
// panel's own fields, so a write through max in one call is seen by the next.
std::array<CraftPanelUI::Slot, 4> CraftPanelUI::Slots() {
    return {Slot{buildingMaterialFiller.Get(), buildingMaterialFillerImg.Get(),
                 buildingMaterialCountText.Get(), &buildingMaterialMaxCount},
            Slot{partsFiller.Get(), partsFillerImg.Get(), partsCountText.Get(), &partsMaxCount},
            Slot{foodFiller.Get(), foodFillerImg.Get(), foodCountText.Get(), &foodMaxCount},
            Slot{fuelFiller.Get(), fuelFillerImg.Get(), fuelCountText.Get(), &fuelMaxCount}};
}

void CraftPanelUI::SetParameters(GameObject* caller, GameObject*) {
    if (!AllRefsSet())
        SetRefs();
    UI* hub = caller ? caller->GetComponent<UI>() : nullptr;
    // A caller that is null or carries no UI falls back to the hub from Get<UI>().
    if (!hub)
        hub = Get<UI>();
    ItemImprovement* item = hub ? hub->craftItem.Get() : nullptr;
    if (!item) {
        Log::Error("Craft progress panel \"" + gameObject().Path() +
                   "\": no craft runs; the panel is removed");
        DestroySelf();
        return;
    }
    SetCollectings(item->GetSOData(), item);
}

void CraftPanelUI::SetCollectings(IScriptableObjectData* SOData, ItemImprovement* item) {
    if (!item)
        return;
    // Must run while craftItem still names the old item; it also keeps a second call from doubling
    // the handlers.
    Unsubscribe();
    craftItem = RefTo(item);
    const Ref<CraftPanelUI> self = RefAs<CraftPanelUI>();
    item->OnReceiveResource.Add(self, [this] { OnReceive(); });
    item->OnAssemblingStart.Add(self, [this] {
        if (GameObject* p = itemsPanel.Get())
            p->SetActive(false);
        if (GameObject* p = timerPanel.Get())
            p->SetActive(true);
    });
    item->OnAssemblingComplete.Add(self, [this] { DestroySelf(); });
    // A panel made for an item already assembling (a craft restored from the save) starts on the timer.
    const bool assembling = item->craftTimer.isTimerActive();
    if (GameObject* p = itemsPanel.Get())
        p->SetActive(!assembling);
    if (GameObject* p = timerPanel.Get())
        p->SetActive(assembling);
    auto slots = Slots();
    for (Slot& s : slots) {
        if (s.block)
            s.block->SetActive(false);
        if (s.fill)
            s.fill->SetFillAmount(0);
        *s.max = 0;
    }
    Main* m = Get<Main>();
    if (SOData && m)
        for (const auto& need : SOData->GetNeedResourceList()) {
            // An item at level 1 skips a need that starts from level 2.
            if (!need || need->fromLevel > item->level)
                continue;
            const ResourceType type = need->collectablesItemCount->resourceType;
            const int slot = CraftTaskPanelUI::SlotOf(type);
            if (slot < 0)
                continue;
            Slot& s = slots[static_cast<size_t>(slot)];
            if (s.block)
                s.block->SetActive(true);
            *s.max = m->GetCraftPrice(type, SOData, item->level, item);
        }
    for (Slot& s : slots)
        if (s.label)
            s.label->SetText("0/" + FormatGeneral(*s.max));
    // Amounts already brought in replace the zero labels, which matters for a craft taken up
    // midway.
    OnReceive();
    ChangePositionPanel(*this, &item->gameObject());
}

void CraftPanelUI::OnReceive() {
    ItemImprovement* item = craftItem.Get();
    if (!item)
        return;
    auto slots = Slots();
    for (const auto& entry : item->GetCollectedList()) {
        if (!entry)
            continue;
        const int slot = CraftTaskPanelUI::SlotOf(entry->resourceType);
        if (slot < 0)
            continue;
        Slot& s = slots[static_cast<size_t>(slot)];
        // With 7.8 collected of 20 this gives 7 and a fill of 0.35; 25 collected would show as 20.
        // The inner max keeps the upper bound from dropping below zero, which std::clamp does not
        // allow.
        const float amount = std::clamp(std::floor(entry->count), 0.0f, std::max(*s.max, 0.0f));
        // A slot this level does not need has no maximum: its (hidden) bar stays empty.
        if (s.fill)
            s.fill->SetFillAmount(*s.max > 0 ? amount / *s.max : 0.0f);
        if (s.label)
            s.label->SetText(FormatGeneral(amount) + "/" + FormatGeneral(*s.max));
    }
}

void CraftPanelUI::LateUpdate() {
    ItemImprovement* item = craftItem.Get();
    if (!item) {
        DestroySelf(); // the item itself went away
        return;
    }
    if (GameObject* timer = timerPanel.Get(); timer && timer->activeSelf()) {
        if (Slider* s = assembleFillerImg.Get())
            s->SetValue(item->craftTimer.GetTimeNormalized());
        if (Text* t = timeText.Get())
            t->SetText(ClockText(item->craftTimer.GetRemainSecondsAtPace()));
    }
    ChangePositionPanel(*this, &item->gameObject());
}

void CraftPanelUI::Unsubscribe() {
    if (ItemImprovement* item = craftItem.Get()) {
        const void* self = static_cast<const void*>(this);
        item->OnReceiveResource.Remove(self);
        item->OnAssemblingStart.Remove(self);
        item->OnAssemblingComplete.Remove(self);
    }
}

void CraftPanelUI::OnDestroy() {
    Unsubscribe();
}

void CraftPanelUI::DestroySelf() {
    // Several paths can ask for removal, among them the completion event and LateUpdate; a panel
    // already due to go is not destroyed twice.
    if (gameObject().scene() && !gameObject().IsDestroyRequested())
        scene().Destroy(&gameObject());
}

} // namespace rh
