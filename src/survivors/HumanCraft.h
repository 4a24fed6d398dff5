#pragma once
#include "core/CollectorCraftData.h"
#include "economy/RequiredResourcesCraftItem.h"

namespace rh {

// The survivors' shared skill item: its skill levels shorten work and speed up walking for everyone.
class HumanCraft : public RequiredResourcesCraftItem {
public:
    CollectorCraftData collectorCraftData;

    // A float the skill asset carries by tag ("levelCount", "maxMovementSpeed"); `fallback` without it.
    float SkillValue(std::string_view tag, float fallback) const;

    template <class V> static void Fields(V& v) {
        RequiredResourcesCraftItem::Fields(v);
        v("collectorCraftData", &HumanCraft::collectorCraftData);
    }
};

} // namespace rh
