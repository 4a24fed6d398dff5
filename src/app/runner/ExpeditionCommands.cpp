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

// A missing service and a manager of another kind both end as null here, since the cast of a null
// pointer is null. The error line is already written then, so a caller only has to return false.
ExpeditionTransportManager* Manager(Runner& r) {
    auto* m = dynamic_cast<ExpeditionTransportManager*>(SharedService<AbstractTransportManager>());
    if (!m)
        r.err() << "error: this level has no expedition manager\n";
    return m;
}

// Goes through the popup folder from its last child to its first, so when several expedition
// panels are there the last sibling is taken. Null means that there is no popup folder or that no
// child carries the panel.
ExpeditionPanel* OpenPanel(UI& ui) {
    GameObject* popups = ui.popupFolder.Get();
    if (!popups)
        return nullptr;
    for (int i = popups->childCount() - 1; i >= 0; --i)
        if (auto* panel = popups->GetChild(i)->GetComponent<ExpeditionPanel>())
            return panel;
    return nullptr;
}

// The text is converted without a check of its own, which relies on COUNT being declared below as
// a count from 1 to 1000. Success is an empty problem string, and by then the panel's maximum has
// been stored in `offered`.
bool Expedition(Runner& r, const std::vector<std::string>& a) {
    int offered = 0;
    if (const std::string problem = SendExpeditionThroughPanel(std::stoi(a[0]), &offered); !problem.empty()) {
        r.err() << "error: " << problem << "\n";
        return false;
    }
    r.out() << "expedition: " << a[0] << " of at most " << offered << " survivors\n";
    return true;
}

// Prints one JSON object per vehicle, each on its own line, and then one more line for the
// expedition as a whole, so a script can read the output line by line.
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
    // Without a Main or a saving manager the key is left out altogether. With them, a start date
    // in year 1 or earlier is printed as null and any later date as ISO text, so a missing key and
    // a null tell two different things.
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

// The bonus buttons as the player presses them: only while they are shown and usable.
bool Bonus(Runner& r, const std::vector<std::string>& a) {
    AdsHandler* ads = SharedService<AdsHandler>();
    if (!ads) {
        r.err() << "error: this level has no bonus controller\n";
        return false;
    }
    const bool invite = a[0] == "invite";
    // Only the two exact words pass, so below this point `invite` being false means "speed".
    if (!invite && a[0] != "speed") {
        r.err() << "error: " << Quoted(a[0]) << " is no bonus (invite or speed)\n";
        return false;
    }
    // The handlers below are called directly and not through a click on the screen, so the
    // conditions a real press needs are tested here first: the button exists, is active with all
    // its parents and is interactable.
    Button* button = invite ? ads->inviteHumanBtn.Get() : ads->speedMultiplierBtn.Get();
    if (!button || !button->gameObject().activeInHierarchy() || !button->IsInteractable()) {
        r.err() << "error: the " << a[0] << " bonus is not offered now\n";
        return false;
    }
    if (invite)
        ads->OnClickInviteHumanBtn();
    else
        ads->OnClickSpeedBtn();
    // Written after the handler has run, so the number of invited survivors is the one the press
    // left behind.
    r.out() << "bonus " << a[0] << ": "
            << (invite ? std::to_string(ads->invitedHumansList.size()) + " survivors invited"
                       : "speed doubled")
            << "\n";
    return true;
}

} // namespace

// Goes through the player's steps in order: press the hub button, find the panel that opened, set
// the slider, press OK. Each step can end the attempt with a sentence for the user, and an empty
// string means that OK was pressed. The `offered` pointer may be null, and it is written only once
// a panel is open.
std::string SendExpeditionThroughPanel(int count, int* offered) {
    auto* manager = dynamic_cast<ExpeditionTransportManager*>(SharedService<AbstractTransportManager>());
    UI* ui = SharedService<UI>();
    if (!manager || !ui)
        return "this level has no expedition manager";
    // The message always gives the manager's status, and adds that an expedition is under way or
    // that the garage is missing or at level 0 when these hold, as they may explain the unusable
    // button.
    if (!ui->expeditionBtn || !ui->expeditionBtn->IsInteractable())
        return "the expedition button is not usable now (status " + Quoted(manager->status) +
               (manager->isInProcess ? ", an expedition is under way" : "") +
               (!manager->garage || manager->garage->level <= 0 ? ", the garage is not built" : "") + ")";
    ui->OnClickExpeditionBtn();
    ExpeditionPanel* panel = OpenPanel(*ui);
    if (!panel)
        return "the expedition button opened no expedition panel";
    // Stored before the count is compared, so the caller learns the maximum even when the count is
    // refused.
    if (offered)
        *offered = panel->Maximum();
    // A count above the maximum is refused and not lowered: with a maximum of 4, a count of 5
    // presses Cancel and sends nobody.
    if (count > panel->Maximum()) {
        panel->OnClickCancelBtn();
        return "the panel allows at most " + std::to_string(panel->Maximum()) + " survivors";
    }
    if (Slider* s = panel->slider.Get())
        s->SetValue(static_cast<float>(count));
    // Looked at only after the slider has its value, so that the answer holds for this count. As
    // with a count that is too high, the attempt ends through Cancel and not with the panel left
    // waiting.
    if (!panel->btn || !panel->btn->IsInteractable()) {
        panel->OnClickCancelBtn();
        return "the panel's button is not usable for " + std::to_string(count) + " survivors";
    }
    panel->OnClickOKBtn();
    return {};
}

// The range of COUNT only bounds what a script may write; how many survivors can really go is
// decided by the open panel's maximum.
void RegisterExpeditionCommands() {
    Runner::AddCommand("expedition",
                       {"expedition COUNT",
                        "sends COUNT survivors on an expedition through the hub's button and the "
                        "expedition panel",
                        Expedition, std::vector{CommandParam::Count("COUNT", 1, 1000)}});
    Runner::AddCommand(
        "vehicles",
        {"vehicles", "prints each vehicle's state and seats, and the expedition's", Vehicles, {}});
    Runner::AddCommand("bonus", {"bonus invite|speed", "presses the invite or the double-speed bonus button",
                                 Bonus, std::vector{CommandParam::Word("invite|speed")}});
    Runner::AddCommand("call-plane",
                       {"call-plane", "makes the supply aircraft's next flight start now", CallPlane, {}});
}

} // namespace rh
