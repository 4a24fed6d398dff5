/*
 * Makes at most one move a round, trying the aircraft, the helpers, the speed bonus and then an
 * expedition, and returning at the first that applies. The expedition's size is the smallest of
 * three limits: the manager's maximum, the survivors to spare and the fuel left over from the
 * level's goal.
 */
#include "app/runner/AutoplayExpeditions.h"

#include "app/runner/BotQueries.h"
#include "app/runner/ExpeditionCommands.h"
#include "bonuses/AdsHandler.h"
#include "core/world/Main.h"
#include "economy/ItemImprovement.h"
#include "expeditions/ExpeditionTransportManager.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"

#include <algorithm>
#include <cmath>

namespace rh {
namespace {

// A button that is hidden, even through a parent, or greyed out is not an offer.
bool Offered(const Ref<Button>& b) {
    return b && b->gameObject().activeInHierarchy() && b->IsInteractable();
}

bool CampIsWorking(const Main& m) {
    for (const auto& r : m.craftObjectsList)
        if (const ItemImprovement* i = r.Get();
            i && (i->isInImproveProgress || i->craftTimer.isTimerActive()))
            return true;
    return false;
}

} // namespace

std::string AutoplayExpeditionsAndBonuses() {
    Main* m = SharedService<Main>();
    if (!m)
        return {};
    if (AdsHandler* ads = SharedService<AdsHandler>()) {
        if (ads->IsAirPlaneTappable()) {
            ads->OnClickAirdropBtn();
            return "bot: tap the supply aircraft";
        }
        if (Offered(ads->inviteHumanBtn)) {
            ads->OnClickInviteHumanBtn();
            return "bot: invite " + std::to_string(ads->invitedHumansList.size()) + " helpers";
        }
        if (Offered(ads->speedMultiplierBtn) && CampIsWorking(*m)) {
            ads->OnClickSpeedBtn();
            return "bot: double speed";
        }
    }
    // The cast gives null both when no transport manager is present and when it is of another
    // kind; either way there is no expedition.
    auto* manager = dynamic_cast<ExpeditionTransportManager*>(SharedService<AbstractTransportManager>());
    if (!manager || !manager->GetButtonState())
        return {};
    const auto everyone = m->GetCollectorsWorkOnItem(nullptr, 1);
    const int atHome = everyone ? static_cast<int>(everyone->size()) - 1 : 0;
    // Seats are paid in fuel: what the level's goal still needs is not spent on them, or the train waits
    // for fuel while the camp stands idle.
    const bot::Amounts reserve = bot::GoalNeeds(*m);
    const auto need = reserve.find(ResourceType::fuel);
    // Negative when the goal needs more fuel than there is, hence the clamp to 0 below. With 50 in
    // store, 20 reserved and 4 a seat, 30 is spare and 7 seats are affordable; with 5 at home to
    // send and a maximum of 4, 4 go. A seat that costs nothing sets no limit of its own.
    const float spare = bot::Available(ResourceType::fuel) - (need == reserve.end() ? 0.0f : need->second);
    const float seat = manager->GetFuelToPersCount();
    const int affordable = seat > 0 ? static_cast<int>(std::floor(std::max(spare, 0.0f) / seat)) : atHome;
    const int count = std::min({manager->MaxExpeditionSurvivors(), atHome, affordable});
    // Any text from the panel means the expedition did not leave, so no move is claimed.
    if (count <= 0 || !SendExpeditionThroughPanel(count).empty())
        return {};
    return "bot: send " + std::to_string(count) + " survivors on an expedition";
}

} // namespace rh
