/*
 * Holds the authored settings of a tile, which name its car and its load by resource type, next to
 * the items that Start resolves from them. Fields lists both kinds and marks the resolved ones
 * with kFieldRuntime.
 */
#pragma once
#include "core/Enums.h"
#include "core/MainRefs.h"
#include "economy/ItemImprovement.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace rh {

// A small tile per train car over the engine truck: whether the car is built and how full its load is.
class TrainItemPanelMiniUI : public MainRefs {
public:
    ResourceType resourceType = ResourceType::none;
    // Read only when isProgressBarNeeded is set.
    ResourceType fillResourceType = ResourceType::none;
    Ref<GameObject> barAndIconGO;
    Ref<Image> progressBar;
    Ref<Text> buildStatusText;
    bool isProgressBarNeeded = false;
    Ref<ItemImprovement> craftItem;
    Ref<ItemImprovement> fillCraftItem;
    // The stock that counts as a full load, copied from the load's fill line in Start; 0 when
    // there is no such line.
    float max = 0;
    Ref<Text> progressBarText;

    void Start() override;
    void OnDestroy() override;

    template <class V> static void Fields(V& v) {
        v("resourceType", &TrainItemPanelMiniUI::resourceType);
        v("fillResourceType", &TrainItemPanelMiniUI::fillResourceType);
        v("barAndIconGO", &TrainItemPanelMiniUI::barAndIconGO);
        v("progressBar", &TrainItemPanelMiniUI::progressBar);
        v("buildStatusText", &TrainItemPanelMiniUI::buildStatusText);
        v("isProgressBarNeeded", &TrainItemPanelMiniUI::isProgressBarNeeded);
        v("craftItem", &TrainItemPanelMiniUI::craftItem, kFieldRuntime);
        v("fillCraftItem", &TrainItemPanelMiniUI::fillCraftItem, kFieldRuntime);
        v("max", &TrainItemPanelMiniUI::max, kFieldRuntime);
        v("progressBarText", &TrainItemPanelMiniUI::progressBarText);
    }

private:
    void RefreshState();
    void RefreshBar();
    // The resource counted by the bar; none keeps RefreshBar from drawing.
    ResourceType fillResource_ = ResourceType::none;
};

} // namespace rh
