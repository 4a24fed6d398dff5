/*
 * Previews an expedition for a chosen number of survivors and orders it on OK. SetParameters asks
 * the manager for the limit, sets up the slider and fills the texts; OnSliderChanged recomputes
 * fuel, time and loot through ExpeditionHandler. OK hands the count to the manager, and both OK
 * and Cancel end by destroying the panel.
 */
#include "expeditions/ExpeditionPanel.h"

#include "core/world/Main.h"
#include "expeditions/AbstractTransport.h"
#include "expeditions/ExpeditionHandler.h"
#include "expeditions/ExpeditionTransportManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "tutorial/Tutorial.h"
#include "ui/UI.h"

#include <cmath>
#include <cstdio>

namespace rh {
namespace {

ExpeditionTransportManager* Manager(const MainRefs& self) {
    return dynamic_cast<ExpeditionTransportManager*>(self.Get<AbstractTransportManager>());
}

std::string Whole(float v) {
    return std::to_string(static_cast<long long>(std::floor(v + 0.0001f)));
}

} // namespace

std::string ExpeditionPanel::TimeSpanText(float seconds) {
    // Rounds up, so a part second still counts: 3661.2 becomes 3662 and prints 01:01:02. Hours do
    // not wrap into days; 90000 gives 25:00:00.
    const long long total = static_cast<long long>(std::ceil(std::max(seconds, 0.0f)));
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
    return text;
}

// Zero without a slider or when nobody can go, which OnClickOKBtn treats as nothing to send.
int ExpeditionPanel::Chosen() const {
    return slider && maximum_ > 0 ? static_cast<int>(std::lround(slider->value())) : 0;
}

void ExpeditionPanel::SetParameters(GameObject*, GameObject*) {
    SetRefs();
    ExpeditionTransportManager* manager = Manager(*this);
    maximum_ = manager ? manager->MaxExpeditionSurvivors() : 0;
    if (Slider* s = slider.Get()) {
        s->SetWholeNumbers(true);
        s->SetMinValue(0);
        s->SetMaxValue(static_cast<float>(maximum_));
        // Starts at the maximum without raising the change event, so the texts are filled by the
        // explicit call below.
        s->SetValueWithoutNotify(static_cast<float>(maximum_));
    }
    OnSliderChanged();
    if (manager)
        if (const auto vehicles = manager->GetTransportList(); !vehicles.empty())
            if (Main* m = Get<Main>())
                m->AlignCameraOnTarget(vehicles.front()->transform().position(), true, true);
}

void ExpeditionPanel::OnSliderChanged() {
    const int value = Chosen();
    ExpeditionHandler* handler = Get<ExpeditionHandler>();
    if (countText)
        countText->SetText(std::to_string(value) + "/" + std::to_string(maximum_));
    if (btn)
        btn->SetInteractable(value > 0 && maximum_ > 0);
    if (!handler)
        return;
    if (fuelCountText)
        fuelCountText->SetText(Whole(handler->fuelToPersSpendCount * static_cast<float>(value)));
    if (timeText)
        timeText->SetText(TimeSpanText(handler->CalculateTime(handler->expeditionTimePerPerson * value)));
    const auto loot = handler->CalculateResources(value);
    // Loot lines are matched to the texts by position in the source asset; a missing line shows 0.
    if (buildingMaterialText)
        buildingMaterialText->SetText(loot.size() > 0 ? Whole(loot[0].count) : "0");
    if (partText)
        partText->SetText(loot.size() > 1 ? Whole(loot[1].count) : "0");
}

void ExpeditionPanel::OnClickOKBtn() {
    const int value = Chosen();
    if (value <= 0)
        return;
    if (Tutorial* t = Get<Tutorial>(); t && t->isTutorialActive)
        if (UI* ui = Get<UI>(); ui && ui->expeditionBtn)
            t->SetGoal(&ui->expeditionBtn->gameObject());
    if (ExpeditionTransportManager* manager = Manager(*this))
        manager->CreateTransportTarget(TrasportTargetType::expedition, value);
    scene().Destroy(&gameObject());
}

void ExpeditionPanel::OnClickCancelBtn() {
    scene().Destroy(&gameObject());
}

} // namespace rh
