/*
 * Declares a panel with two faces, itemsPanel for the hauling and timerPanel for the assembly, and
 * the state that ties it to one item. The four basic resources each have a block, a fill image, a
 * label and a maximum in separate named fields; Slots() gathers them by index so that the code can
 * loop over them. The panel is set up through SetParameters or directly through SetCollectings,
 * and OnDestroy drops the event handlers.
 */
#pragma once
#include "core/MainRefs.h"
#include "economy/ItemImprovement.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "ui/ICraftPanelUI.h"

#include <array>

namespace rh {

class IScriptableObjectData;

// The floating panel over the item being crafted: collected of needed per basic resource while the
// survivors carry it in, then the assembly progress; it goes with the end of the assembly.
class CraftPanelUI : public MainRefs, public ICraftPanelUI {
public:
    Ref<GameObject> buildingMaterialFiller;
    Ref<GameObject> partsFiller;
    Ref<GameObject> foodFiller;
    Ref<GameObject> fuelFiller;
    Ref<GameObject> timerPanel;
    Ref<GameObject> itemsPanel;
    Ref<Image> buildingMaterialFillerImg;
    Ref<Image> partsFillerImg;
    Ref<Image> foodFillerImg;
    Ref<Image> fuelFillerImg;
    Ref<Text> buildingMaterialCountText;
    Ref<Text> partsCountText;
    Ref<Text> foodCountText;
    Ref<Text> fuelCountText;
    // The item whose events this panel is subscribed to; Unsubscribe relies on it, so change it
    // through SetCollectings.
    Ref<ItemImprovement> craftItem;
    // Needed amounts at the item's level, zero for a resource that is not needed. SetCollectings
    // works them out once, and OnReceive divides by them.
    float buildingMaterialMaxCount = 0;
    float partsMaxCount = 0;
    float foodMaxCount = 0;
    float fuelMaxCount = 0;
    Ref<Slider> assembleFillerImg;
    Ref<Text> timeText; // the assembly's time left at the survivors' pace

    // The caller is the hub; the panel follows the hub's craft item.
    void SetParameters(GameObject* caller, GameObject* point) override;
    void SetCollectings(IScriptableObjectData* SOData, ItemImprovement* item);
    void LateUpdate() override;
    void OnDestroy() override;

    template <class V> static void Fields(V& v) {
        v("buildingMaterialFiller", &CraftPanelUI::buildingMaterialFiller);
        v("partsFiller", &CraftPanelUI::partsFiller);
        v("foodFiller", &CraftPanelUI::foodFiller);
        v("fuelFiller", &CraftPanelUI::fuelFiller);
        v("timerPanel", &CraftPanelUI::timerPanel);
        v("itemsPanel", &CraftPanelUI::itemsPanel);
        v("buildingMaterialFillerImg", &CraftPanelUI::buildingMaterialFillerImg);
        v("partsFillerImg", &CraftPanelUI::partsFillerImg);
        v("foodFillerImg", &CraftPanelUI::foodFillerImg);
        v("fuelFillerImg", &CraftPanelUI::fuelFillerImg);
        v("buildingMaterialCountText", &CraftPanelUI::buildingMaterialCountText);
        v("partsCountText", &CraftPanelUI::partsCountText);
        v("foodCountText", &CraftPanelUI::foodCountText);
        v("fuelCountText", &CraftPanelUI::fuelCountText);
        v("craftItem", &CraftPanelUI::craftItem, kFieldRuntime);
        v("buildingMaterialMaxCount", &CraftPanelUI::buildingMaterialMaxCount, kFieldRuntime);
        v("partsMaxCount", &CraftPanelUI::partsMaxCount, kFieldRuntime);
        v("foodMaxCount", &CraftPanelUI::foodMaxCount, kFieldRuntime);
        v("fuelMaxCount", &CraftPanelUI::fuelMaxCount, kFieldRuntime);
        v("assembleFillerImg", &CraftPanelUI::assembleFillerImg);
        v("timeText", &CraftPanelUI::timeText);
    }

private:
    // Borrowed pointers for one resource. The first three may be null and are checked at use; max
    // points at a member of the panel and is not null.
    struct Slot {
        GameObject* block;
        Image* fill;
        Text* label;
        float* max;
    };
    std::array<Slot, 4> Slots();
    void OnReceive();
    void Unsubscribe();
    void DestroySelf();
};

} // namespace rh
