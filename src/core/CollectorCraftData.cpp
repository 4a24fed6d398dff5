#include "core/CollectorCraftData.h"

namespace rh {

std::int32_t CollectorCraftData::GetItemLevel(CollectAnimationType type) const {
    switch (type) {
    case CollectAnimationType::Movement:
        return movementLevel;
    case CollectAnimationType::Looting:
        return lootingLevel;
    case CollectAnimationType::CrowbarWorking:
        return crowbarWorkingLevel;
    case CollectAnimationType::Craft:
        return craftLevel;
    case CollectAnimationType::ShovelWorking:
        return shovelWorkingLevel;
    case CollectAnimationType::Expedition:
        return expeditionLevel;
    case CollectAnimationType::PicklockWorking:
        return picklockWorkingLevel;
    case CollectAnimationType::CanisterWorking:
        return canisterWorkingLevel;
    default:
        // PickUp, Chop and BatKick have no skill of their own; authored data may also hold numbers with
        // no name.
        return 0;
    }
}

} // namespace rh
