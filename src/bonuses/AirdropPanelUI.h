#pragma once
#include "core/MainRefs.h"
#include "ui/ICraftPanelUI.h"

#include <array>

namespace rh {

class AbstractResourceProducer;
class Image;
class Text;

// The small panel over the landed crates: what is left in all of them, per resource, as a bar and a
// number.
class AirdropPanelUI : public MainRefs, public ICraftPanelUI {
public:
    static constexpr float kRise = 80.0f;

    Ref<GameObject> buildingMaterialFiller, partsFiller, foodFiller, fuelFiller;
    Ref<Image> buildingMaterialImage, partsImage, foodImage, fuelImage;
    Ref<Text> buildingMaterialText, partsText, foodText, fuelText;
    Ref<Text> titleText;
    std::array<float, 4> maxCounts{}; // building material, parts, food, fuel
    Ref<AbstractResourceProducer> resourceProducer;

    void SetParameters(GameObject* caller, GameObject* point) override;
    void SetCollectings(float bm, float parts, float food, float fuel);
    void ShowRemainResources(float bm, float parts, float food, float fuel);
    void Update() override;

    template <class V> static void Fields(V& v) {
        v("buildingMaterialFiller", &AirdropPanelUI::buildingMaterialFiller);
        v("partsFiller", &AirdropPanelUI::partsFiller);
        v("foodFiller", &AirdropPanelUI::foodFiller);
        v("fuelFiller", &AirdropPanelUI::fuelFiller);
        v("buildingMaterialImage", &AirdropPanelUI::buildingMaterialImage);
        v("partsImage", &AirdropPanelUI::partsImage);
        v("foodImage", &AirdropPanelUI::foodImage);
        v("fuelImage", &AirdropPanelUI::fuelImage);
        v("buildingMaterialText", &AirdropPanelUI::buildingMaterialText);
        v("partsText", &AirdropPanelUI::partsText);
        v("foodText", &AirdropPanelUI::foodText);
        v("fuelText", &AirdropPanelUI::fuelText);
        v("titleText", &AirdropPanelUI::titleText);
    }

private:
    std::array<GameObject*, 4> Fillers() const;
    std::array<Image*, 4> Bars() const;
    std::array<Text*, 4> Counts() const;
    // The shown rows close up from the top and the panel takes only their height.
    void FitShownRows(const std::array<bool, 4>& shown);

    bool layoutKept_ = false;
    std::array<float, 4> rowY_{}; // the rows' authored heights in the panel
    float height_ = 0;            // the panel's authored height, for all four rows
};

} // namespace rh
