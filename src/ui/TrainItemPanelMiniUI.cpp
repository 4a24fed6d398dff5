/*
 * Drives one train car's tile from events instead of polling. Start resolves the car and, when a
 * bar is wanted, the item whose stock loads it, subscribes to both and draws the first state.
 * RefreshState chooses between the status text and the bar, while RefreshBar redraws the bar
 * alone. Both rely on the fill line's resource and maximum that Start has read once.
 */
#include "ui/TrainItemPanelMiniUI.h"

#include "core/world/Main.h"
#include "economy/TrainFillCraftItem.h"
#include "platform/io/Log.h"
#include "platform/reflect/Enum.h"
#include "platform/scene/GameObject.h"
#include "platform/services/ServiceLocator.h"
#include "ui/TrainFillProgress.h"
#include "ui/UI.h"

namespace rh {

void TrainItemPanelMiniUI::Start() {
    MainRefs::Start();
    Main* m = Get<Main>();
    // A found car also proves that m is not null, which the later lookup of the load relies on.
    craftItem = m ? RefTo(m->GetCraftItemImprovement(resourceType)) : Ref<ItemImprovement>();
    if (!craftItem) {
        Log::Error("Train tile \"" + gameObject().Path() + "\": the level has no craft item of type " +
                   EnumName(resourceType));
        return;
    }
    craftItem->OnAssemblingComplete.Add(RefAs<TrainItemPanelMiniUI>(), [this] { RefreshState(); });
    // The status is a text built here: it follows a change of language.
    Services().localisation().OnLocalize.Add(RefAs<TrainItemPanelMiniUI>(), [this] { RefreshState(); });
    if (isProgressBarNeeded) {
        fillCraftItem = RefTo(m->GetCraftItemImprovement(fillResourceType));
        if (ItemImprovement* fill = fillCraftItem.Get()) {
            fill->OnResourceCountChanged.Add(RefAs<TrainItemPanelMiniUI>(),
                                             [this](ResourceType, float) { RefreshBar(); });
            const auto line = TrainFillCraftItem::FillLineOf(*fill);
            // Without a fill line the type stays none, and RefreshBar then leaves the bar as it
            // is.
            max = line ? line->count : 0.0f;
            fillResource_ = line ? line->resourceType : ResourceType::none;
        } else {
            Log::Error("Train tile \"" + gameObject().Path() + "\": the level has no load of type " +
                       EnumName(fillResourceType));
        }
    }
    // The events report changes only, so a car that is already built needs this first draw.
    RefreshState();
}

void TrainItemPanelMiniUI::OnDestroy() {
    Services().localisation().OnLocalize.Remove(static_cast<const void*>(this));
    if (ItemImprovement* car = craftItem.Get())
        car->OnAssemblingComplete.Remove(static_cast<const void*>(this));
    if (ItemImprovement* fill = fillCraftItem.Get())
        fill->OnResourceCountChanged.Remove(static_cast<const void*>(this));
}

void TrainItemPanelMiniUI::RefreshState() {
    ItemImprovement* car = craftItem.Get();
    if (!car)
        return;
    Text* status = buildStatusText.Get();
    if (!car->IsEnable()) {
        if (status)
            status->SetText(UI::GetLocalizedString("Not built", "Not built"));
        return;
    }
    if (status)
        status->SetText(UI::GetLocalizedString("Builded", "Builded"));
    if (!isProgressBarNeeded)
        return;
    // The bar takes the place of the text once the car is built; nothing here shows the text
    // again.
    if (status)
        status->gameObject().SetActive(false);
    if (GameObject* bar = barAndIconGO.Get())
        bar->SetActive(true);
    RefreshBar();
}

void TrainItemPanelMiniUI::RefreshBar() {
    ItemImprovement* fill = fillCraftItem.Get();
    if (!fill || fillResource_ == ResourceType::none)
        return;
    // A stock of 30 with a max of 120 fills a quarter of the bar and reads "30/120".
    DrawTrainFillProgress(progressBar.Get(), progressBarText.Get(),
                          fill->GetAlreadyCollectedResource(fillResource_), max);
}

} // namespace rh
