#include "bonuses/AirdropPanelUI.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "sources/AbstractResourceProducer.h"
#include "ui/FloatingPlacement.h"
#include "ui/UI.h"

#include <cmath>

namespace rh {

std::array<GameObject*, 4> AirdropPanelUI::Fillers() const {
    return {buildingMaterialFiller.Get(), partsFiller.Get(), foodFiller.Get(), fuelFiller.Get()};
}

std::array<Image*, 4> AirdropPanelUI::Bars() const {
    return {buildingMaterialImage.Get(), partsImage.Get(), foodImage.Get(), fuelImage.Get()};
}

std::array<Text*, 4> AirdropPanelUI::Counts() const {
    return {buildingMaterialText.Get(), partsText.Get(), foodText.Get(), fuelText.Get()};
}

void AirdropPanelUI::SetParameters(GameObject* caller, GameObject*) {
    SetRefs();
    resourceProducer = RefTo(caller ? caller->GetComponent<AbstractResourceProducer>() : nullptr);
    if (AbstractResourceProducer* p = resourceProducer.Get(); p && p->SOData && titleText)
        titleText->SetText(UI::GetLocalizedNameDescription(*p->SOData).first);
}

void AirdropPanelUI::SetCollectings(float bm, float parts, float food, float fuel) {
    if (AbstractResourceProducer* p = resourceProducer.Get())
        ChangePositionPanel(*this, &p->gameObject(), kRise);
    const float amounts[4] = {bm, parts, food, fuel};
    const auto fillers = Fillers();
    const auto bars = Bars();
    for (int i = 0; i < 4; ++i) {
        if (fillers[i])
            fillers[i]->SetActive(amounts[i] > 0);
        if (bars[i])
            bars[i]->SetFillAmount(1);
        if (amounts[i] > 0)
            maxCounts[i] = amounts[i];
    }
    ShowRemainResources(bm, parts, food, fuel);
}

void AirdropPanelUI::ShowRemainResources(float bm, float parts, float food, float fuel) {
    const float amounts[4] = {bm, parts, food, fuel};
    const auto bars = Bars();
    const auto counts = Counts();
    for (int i = 0; i < 4; ++i) {
        if (bars[i] && maxCounts[i] > 0)
            bars[i]->SetFillAmount(amounts[i] / maxCounts[i]);
        if (counts[i])
            counts[i]->SetText(std::to_string(static_cast<long long>(std::trunc(amounts[i]))));
    }
}

void AirdropPanelUI::Update() {
    if (AbstractResourceProducer* p = resourceProducer.Get())
        ChangePositionPanel(*this, &p->gameObject(), kRise);
}

} // namespace rh
