/*
 * Shows the summed contents of the crates as up to four rows, each with a bar and a number, and
 * keeps the panel placed over one crate. SetCollectings sets the full amounts and the layout,
 * after which ShowRemainResources can be called repeatedly with what is left. All arrays share one
 * order: building material, parts, food, fuel.
 */
#include "bonuses/AirdropPanelUI.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "sources/AbstractResourceProducer.h"
#include "ui/FloatingPlacement.h"
#include "ui/UI.h"

#include <algorithm>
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
    // Without a producer on the caller, the panel gets no title and does not follow anything.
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
    FitShownRows({bm > 0, parts > 0, food > 0, fuel > 0});
    for (int i = 0; i < 4; ++i) {
        if (fillers[i])
            fillers[i]->SetActive(amounts[i] > 0);
        if (bars[i])
            bars[i]->SetFillAmount(1);
        // An empty resource keeps its old maximum, so zero is never stored as a divisor.
        if (amounts[i] > 0)
            maxCounts[i] = amounts[i];
    }
    ShowRemainResources(bm, parts, food, fuel);
}

void AirdropPanelUI::FitShownRows(const std::array<bool, 4>& shown) {
    const auto fillers = Fillers();
    auto* panel = gameObject().GetComponent<RectTransform>();
    // The authored layout is read once, before any row is moved; reading it again later would take
    // shifted rows as the original.
    if (!layoutKept_) {
        for (int i = 0; i < 4; ++i)
            if (auto* row = fillers[i] ? fillers[i]->GetComponent<RectTransform>() : nullptr)
                rowY_[i] = row->anchoredPosition.y;
        height_ = panel ? panel->sizeDelta.y : 0;
        layoutKept_ = true;
    }
    // Shown rows take the topmost places in turn. With rows at -20, -50, -80 and -110 and a height
    // of 140, showing only parts and fuel puts them at -20 and -50 and leaves 140 - 30 * 2 = 80.
    // With nothing shown, one row's height remains.
    int n = 0;
    for (int i = 0; i < 4; ++i)
        if (shown[i])
            if (auto* row = fillers[i] ? fillers[i]->GetComponent<RectTransform>() : nullptr)
                row->anchoredPosition.y = rowY_[n++];
    const float step = rowY_[0] - rowY_[1];
    if (panel && step > 0)
        panel->sizeDelta.y = height_ - step * static_cast<float>(4 - std::max(n, 1));
}

void AirdropPanelUI::ShowRemainResources(float bm, float parts, float food, float fuel) {
    const float amounts[4] = {bm, parts, food, fuel};
    const auto bars = Bars();
    const auto counts = Counts();
    for (int i = 0; i < 4; ++i) {
        // A resource with no maximum keeps its bar as it is, which avoids dividing by zero.
        if (bars[i] && maxCounts[i] > 0)
            bars[i]->SetFillAmount(amounts[i] / maxCounts[i]);
        // Fractions are cut off, so 0.9 left reads as 0 while the bar still shows a little.
        if (counts[i])
            counts[i]->SetText(std::to_string(static_cast<long long>(std::trunc(amounts[i]))));
    }
}

void AirdropPanelUI::Update() {
    // Placed anew each frame, so the panel stays with its crate.
    if (AbstractResourceProducer* p = resourceProducer.Get())
        ChangePositionPanel(*this, &p->gameObject(), kRise);
}

} // namespace rh
