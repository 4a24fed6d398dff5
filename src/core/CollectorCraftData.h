#pragma once
#include <cstdint>

#include "core/Enums.h"

namespace rh {

// The survivors' shared skill levels. Persisted.
struct CollectorCraftData {
    std::int32_t movementLevel = 0;
    std::int32_t craftLevel = 0;
    std::int32_t lootingLevel = 0;
    std::int32_t shovelWorkingLevel = 0;
    std::int32_t crowbarWorkingLevel = 0;
    std::int32_t picklockWorkingLevel = 0;
    std::int32_t canisterWorkingLevel = 0;
    std::int32_t expeditionLevel = 0;

    CollectorCraftData Clone() const { return *this; }

    // Every kind of work that has a skill, in the order of the levels above.
    static constexpr CollectAnimationType kSkills[] = {
        CollectAnimationType::Movement,        CollectAnimationType::Craft,
        CollectAnimationType::Looting,         CollectAnimationType::ShovelWorking,
        CollectAnimationType::CrowbarWorking,  CollectAnimationType::PicklockWorking,
        CollectAnimationType::CanisterWorking, CollectAnimationType::Expedition};

    // The skill level that applies to work of this kind; kinds without a skill give 0.
    std::int32_t GetItemLevel(CollectAnimationType type) const;
    // The level of this kind's skill; none for kinds without one.
    std::int32_t* SkillField(CollectAnimationType type);
    const std::int32_t* SkillField(CollectAnimationType type) const;

    bool operator==(const CollectorCraftData&) const = default;

    template <class V> static void Fields(V& v) {
        v("movementLevel", &CollectorCraftData::movementLevel);
        v("craftLevel", &CollectorCraftData::craftLevel);
        v("lootingLevel", &CollectorCraftData::lootingLevel);
        v("shovelWorkingLevel", &CollectorCraftData::shovelWorkingLevel);
        v("crowbarWorkingLevel", &CollectorCraftData::crowbarWorkingLevel);
        v("picklockWorkingLevel", &CollectorCraftData::picklockWorkingLevel);
        v("canisterWorkingLevel", &CollectorCraftData::canisterWorkingLevel);
        v("expeditionLevel", &CollectorCraftData::expeditionLevel);
    }
};

} // namespace rh
