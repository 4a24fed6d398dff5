// Runner commands for expeditions: the hub's button and the expedition panel as the player uses them,
// and each vehicle's state.
#include "app/runner/ExpeditionCommands.h"

#include "app/runner/Runner.h"
#include "bonuses/AdsHandler.h"
#include "core/world/Main.h"
#include "expeditions/AbstractTransport.h"
#include "expeditions/ExpeditionPanel.h"
#include "expeditions/ExpeditionTransportManager.h"
#include "persistence/SavingManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/text/Printable.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "survivors/AbstractResourceCollector.h"
#include "ui/UI.h"

#include <nlohmann/json.hpp>

namespace rh {
namespace {

using Json = nlohmann::json;

ExpeditionTransportManager* Manager(Runner& r) {
    auto* m = dynamic_cast<ExpeditionTransportManager*>(SharedService<AbstractTransportManager>());
    if (!m)
        r.err() << "error: this level has no expedition manager\n";
    return m;
}

ExpeditionPanel* OpenPanel(UI& ui) {
    GameObject* popups = ui.popupFolder.Get();
    if (!popups)
        return nullptr;
    for (int i = popups->childCount() - 1; i >= 0; --i)
        if (auto* panel = popups->GetChild(i)->GetComponent<ExpeditionPanel>())
            return panel;
    return nullptr;
}

bool Expedition(Runner& r, const std::vector<std::string>& a) {
    ExpeditionTransportManager* manager = Manager(r);
    UI* ui = SharedService<UI>();
    if (!manager || !ui)
        return false;
    const int count = std::stoi(a[0]);
    if (!ui->expeditionBtn || !ui->expeditionBtn->IsInteractable()) {
        r.err() << "error: the expedition button is not usable now (status " << Quoted(manager->status)
                << (manager->isInProcess ? ", an expedition is under way" : "")
                << (!manager->garage || manager->garage->level <= 0 ? ", the garage is not built" : "")
                << ")\n";
        return false;
    }
    ui->OnClickExpeditionBtn();
    ExpeditionPanel* panel = OpenPanel(*ui);
    if (!panel) {
        r.err() << "error: the expedition button opened no expedition panel\n";
        return false;
    }
    if (count > panel->Maximum()) {
        r.err() << "error: the panel allows at most " << panel->Maximum() << " survivors\n";
        panel->OnClickCancelBtn();
        return false;
    }
    if (Slider* s = panel->slider.Get())
        s->SetValue(static_cast<float>(count));
    if (!panel->btn || !panel->btn->IsInteractable()) {
        r.err() << "error: the panel's button is not usable for " << count << " survivors\n";
        panel->OnClickCancelBtn();
        return false;
    }
    r.out() << "expedition: " << count << " of at most " << panel->Maximum() << " survivors\n";
    panel->OnClickOKBtn();
    return true;
}

bool Vehicles(Runner& r, const std::vector<std::string>&) {
    ExpeditionTransportManager* manager = Manager(r);
    if (!manager)
        return false;
    for (AbstractTransport* v : manager->GetTransportList()) {
        Json seated = Json::array();
        for (AbstractResourceCollector* c : v->GetCollectorsList())
            seated.push_back(c->gameObject().name());
        const Vector3 p = v->transform().position();
        Json line = {{"vehicle", v->gameObject().name()}, {"id", v->GetID()},
                     {"shown", manager->IsShown(*v)},     {"stateIndex", v->stateIndex},
                     {"seats", v->SeatCount()},           {"seated", seated},
                     {"driving", v->IsDriving()},         {"loot", v->CarriedSource() != nullptr},
                     {"position", {p.x, p.y, p.z}}};
        r.out() << line.dump() << "\n";
    }
    Json summary = {{"status", manager->status},
                    {"inProcess", manager->isInProcess},
                    {"remainingSeconds", manager->RemainingSeconds()},
                    {"survivors", manager->collectorsList.size()},
                    {"buttonUsable", manager->GetButtonState()},
                    {"maxSurvivors", manager->MaxExpeditionSurvivors()}};
    Main* m = SharedService<Main>();
    if (SavingManager* s = m ? m->savingManager.Get() : nullptr)
        summary["startExpeditionDateTime"] = s->savingData.startExpeditionDateTime.Year() <= 1
                                                 ? Json()
                                                 : Json(s->savingData.startExpeditionDateTime.ToIsoString());
    r.out() << summary.dump() << "\n";
    return true;
}

bool CallPlane(Runner& r, const std::vector<std::string>&) {
    AdsHandler* ads = SharedService<AdsHandler>();
    if (!ads || !ads->airPlane) {
        r.err() << "error: this level has no supply aircraft\n";
        return false;
    }
    ads->CallPlaneNow();
    r.out() << "call-plane: the next flight starts now\n";
    return true;
}

} // namespace

void RegisterExpeditionCommands() {
    Runner::AddCommand("expedition",
                       {"expedition COUNT",
                        "sends COUNT survivors on an expedition through the hub's button and the "
                        "expedition panel",
                        Expedition, std::vector{CommandParam::Count("COUNT", 1, 1000)}});
    Runner::AddCommand(
        "vehicles",
        {"vehicles", "prints each vehicle's state and seats, and the expedition's", Vehicles, {}});
    Runner::AddCommand("call-plane",
                       {"call-plane", "makes the supply aircraft's next flight start now", CallPlane, {}});
}

} // namespace rh
