#include "app/runner/AutoplayExpeditions.h"

#include "app/runner/ExpeditionCommands.h"
#include "bonuses/AdsHandler.h"
#include "core/world/Main.h"
#include "economy/ItemImprovement.h"
#include "expeditions/ExpeditionTransportManager.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"

#include <algorithm>

namespace rh {
namespace {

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
    auto* manager = dynamic_cast<ExpeditionTransportManager*>(SharedService<AbstractTransportManager>());
    if (!manager || !manager->GetButtonState())
        return {};
    const auto everyone = m->GetCollectorsWorkOnItem(nullptr, 1);
    const int atHome = everyone ? static_cast<int>(everyone->size()) - 1 : 0;
    const int count = std::min(manager->MaxExpeditionSurvivors(), atHome);
    if (count <= 0 || !SendExpeditionThroughPanel(count).empty())
        return {};
    return "bot: send " + std::to_string(count) + " survivors on an expedition";
}

} // namespace rh
