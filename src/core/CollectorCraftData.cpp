/*
 * Maps a kind of work to the level stored for it. The const SkillField holds the only switch; the
 * mutable overload and GetItemLevel both go through it, so a new skill needs its case here or it
 * reads as level 0.
 */
#include "core/CollectorCraftData.h"

namespace rh {

const std::int32_t* CollectorCraftData::SkillField(CollectAnimationType type) const {
    switch (type) {
    case CollectAnimationType::Movement:
        return &movementLevel;
    case CollectAnimationType::Looting:
        return &lootingLevel;
    case CollectAnimationType::CrowbarWorking:
        return &crowbarWorkingLevel;
    case CollectAnimationType::Craft:
        return &craftLevel;
    case CollectAnimationType::ShovelWorking:
        return &shovelWorkingLevel;
    case CollectAnimationType::Expedition:
        return &expeditionLevel;
    case CollectAnimationType::PicklockWorking:
        return &picklockWorkingLevel;
    case CollectAnimationType::CanisterWorking:
        return &canisterWorkingLevel;
    default:
        // PickUp, Chop and BatKick have no skill of their own; authored data may also hold numbers with
        // no name.
        return nullptr;
    }
}

std::int32_t* CollectorCraftData::SkillField(CollectAnimationType type) {
    // Casting const away is valid because this overload runs on a non-const object; it spares a
    // second copy of the switch.
    return const_cast<std::int32_t*>(static_cast<const CollectorCraftData*>(this)->SkillField(type));
}

std::int32_t CollectorCraftData::GetItemLevel(CollectAnimationType type) const {
    const std::int32_t* field = SkillField(type);
    return field ? *field : 0;
}

} // namespace rh
