#pragma once
#include "core/CollectablesItemCount.h"
#include "core/MainRefs.h"
#include "core/Records.h"
#include "platform/ui/Text.h"
#include "ui/ICraftPanelUI.h"

#include <memory>
#include <vector>

namespace rh {

class AbstractResourceProducer;
class ResourceProducerSO;

// Floats over a resource source with what it still holds, one slot per basic resource; golden units
// count into their basic slot at their worth. Goes away when the source is empty.
class ResourcesPanelUI : public MainRefs, public ICraftPanelUI {
public:
    // Resource panels stand lower than the other floating panels, in canvas units.
    static constexpr float kScreenOffset = 100.0f;

    Ref<GameObject> buildingMaterialFiller;
    Ref<GameObject> partsFiller;
    Ref<GameObject> foodFiller;
    Ref<GameObject> fuelFiller;
    Ref<GameObject> dynamiteFiller;
    Ref<Text> buildingMaterialCountText;
    Ref<Text> partsCountText;
    Ref<Text> foodCountText;
    Ref<Text> fuelCountText;
    Ref<Text> dynamiteCountText;
    Ref<AbstractResourceProducer> resourceProducer;
    float buildingMaterialMaxCount = 0;
    float partsMaxCount = 0;
    float foodMaxCount = 0;
    float fuelMaxCount = 0;
    float dynamiteMaxCount = 0;
    // How much of the basic resource one golden unit is worth.
    float goldenBuildingMaterialsCount = 0;
    float goldenPartsCount = 0;
    float goldenFoodCount = 0;

    void OnEnable() override;
    void Update() override;

    void SetParameters(GameObject* caller, GameObject* point) override;
    void SetCollectings(const std::vector<ProduceResource>& list);
    void PrepareToSetCollectings(const ResourceProducerSO& SOData);
    void PrepareToSetCollectings(const std::vector<std::shared_ptr<CollectablesItemCount>>& list,
                                 const ResourceProducerSO& SOData);

    template <class V> static void Fields(V& v) {
        v("buildingMaterialFiller", &ResourcesPanelUI::buildingMaterialFiller);
        v("partsFiller", &ResourcesPanelUI::partsFiller);
        v("foodFiller", &ResourcesPanelUI::foodFiller);
        v("fuelFiller", &ResourcesPanelUI::fuelFiller);
        v("dynamiteFiller", &ResourcesPanelUI::dynamiteFiller);
        v("buildingMaterialCountText", &ResourcesPanelUI::buildingMaterialCountText);
        v("partsCountText", &ResourcesPanelUI::partsCountText);
        v("foodCountText", &ResourcesPanelUI::foodCountText);
        v("fuelCountText", &ResourcesPanelUI::fuelCountText);
        v("dynamiteCountText", &ResourcesPanelUI::dynamiteCountText);
        v("resourceProducer", &ResourcesPanelUI::resourceProducer, kFieldRuntime);
        v("buildingMaterialMaxCount", &ResourcesPanelUI::buildingMaterialMaxCount, kFieldRuntime);
        v("partsMaxCount", &ResourcesPanelUI::partsMaxCount, kFieldRuntime);
        v("foodMaxCount", &ResourcesPanelUI::foodMaxCount, kFieldRuntime);
        v("fuelMaxCount", &ResourcesPanelUI::fuelMaxCount, kFieldRuntime);
        v("dynamiteMaxCount", &ResourcesPanelUI::dynamiteMaxCount, kFieldRuntime);
        v("goldenBuildingMaterialsCount", &ResourcesPanelUI::goldenBuildingMaterialsCount, kFieldRuntime);
        v("goldenPartsCount", &ResourcesPanelUI::goldenPartsCount, kFieldRuntime);
        v("goldenFoodCount", &ResourcesPanelUI::goldenFoodCount, kFieldRuntime);
    }

private:
    // The worth of one golden unit of `golden` in `basic`, from the golden pile's template; 0 without one.
    float GoldenWorth(ResourceType golden, ResourceType basic) const;
    // What the source still holds of `basic`, its golden units counted at `worth`, in whole units.
    float Remaining(ResourceType basic, ResourceType golden, float worth) const;
    void Place();
};

} // namespace rh
