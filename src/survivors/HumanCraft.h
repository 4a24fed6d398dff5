#pragma once
#include "core/CollectorCraftData.h"
#include "economy/RequiredResourcesCraftItem.h"

#include <cstdint>

namespace rh {

// The survivors' shared skill item: its skill levels shorten work and speed up walking for everyone.
class HumanCraft : public RequiredResourcesCraftItem {
public:
    // The panel raises no skill past this level.
    static constexpr std::int32_t kMaxSkillLevel = 50;

    CollectorCraftData collectorCraftData;
    std::int32_t currentTypeLevel = 0;                                   // level reached by the last raise
    CollectAnimationType currentActionType = CollectAnimationType::none; // skill of the last raise

    // A float the skill asset carries by tag ("levelCount", "maxMovementSpeed"); `fallback` without it.
    float SkillValue(std::string_view tag, float fallback) const;

    // One level more of the skill of `type`; with `spendResources` the food price of the old level is
    // taken from the food storage. A type without a skill raises nothing (and, paid, costs level 0's
    // price). Either way the item announces itself as upgraded; its own level stays.
    void ImproveCollectorsLevel(CollectAnimationType type, bool spendResources);
    // The food a raise from `fromLevel` costs.
    float GetSkillPrice(std::int32_t fromLevel) const;

    // `seconds` less the share of it the expedition skill saves, never below zero (at "levelCount"
    // levels an expedition takes no time; the skill may be raised further).
    float ShortenedExpeditionTime(float seconds) const;
    // `seconds` shortened by `level` of a skill: each of "levelCount" levels takes off an equal share.
    // Without a positive "levelCount" nothing is shortened.
    float ShortenedTime(float seconds, float level) const;

    template <class V> static void Fields(V& v) {
        RequiredResourcesCraftItem::Fields(v);
        v("collectorCraftData", &HumanCraft::collectorCraftData);
        v("currentTypeLevel", &HumanCraft::currentTypeLevel);
        v("currentActionType", &HumanCraft::currentActionType);
    }

private:
    void ClearNeedResources(std::int32_t level);
};

} // namespace rh
