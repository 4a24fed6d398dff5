/*
 * Raises the survivors' shared skills, charges food for a raise and turns skill levels into
 * shorter times. A raise changes collectorCraftData in place, pays by the level held before it and
 * then fires both completion events, so listeners find the new level already stored.
 * ShortenedExpeditionTime reads its level from that same data.
 */
#include "survivors/HumanCraft.h"

#include "core/world/Main.h"
#include "economy/AbstractStorage.h"
#include "platform/io/Log.h"
#include "platform/reflect/Enum.h"

#include <algorithm>

namespace rh {

float HumanCraft::SkillValue(std::string_view tag, float fallback) const {
    if (!SOData)
        return fallback;
    return TaggedFloat(SOData->GetValueByTag(tag, "float"), fallback);
}

void HumanCraft::ImproveCollectorsLevel(CollectAnimationType type, bool spendResources) {
    currentActionType = type;
    std::int32_t paidLevel = 0;
    // SkillField gives a pointer into collectorCraftData, so the increment is stored at once. The
    // old level is copied first because the price goes by it.
    if (std::int32_t* skill = collectorCraftData.SkillField(type)) {
        paidLevel = *skill;
        *skill += 1;
        currentTypeLevel = *skill;
    } else {
        Log::Warning(gameObject().name() + ": " + EnumName(type) + " has no skill to raise");
    }
    if (spendResources)
        ClearNeedResources(paidLevel);
    OnAssemblingComplete.Invoke();
    OnAssemblingCompleteSendItem.Invoke(this);
}

float HumanCraft::GetSkillPrice(std::int32_t fromLevel) const {
    Main* m = Get<Main>();
    return m ? m->GetCraftPrice(ResourceType::food, SOData.get(), fromLevel, nullptr) : 0.0f;
}

void HumanCraft::ClearNeedResources(std::int32_t level) {
    Main* m = Get<Main>();
    AbstractStorage* storage = m ? m->GetStorageWithThisResource(ResourceType::food) : nullptr;
    if (!storage) {
        Log::Error(gameObject().name() + ": no storage keeps food; the skill raise is not paid");
        return;
    }
    storage->SpendResource(ResourceType::food, level, SOData.get());
}

float HumanCraft::ShortenedTime(float seconds, float level) const {
    const float levels = SkillValue("levelCount", 0.0f);
    if (levels <= 0.0f)
        return seconds;
    // With 50 levels, 100 seconds at level 10 become 100 - 100 / 50 * 10 = 80. Level 60 would give
    // -20, which ShortenedExpeditionTime raises to 0.
    return seconds - seconds / levels * level;
}

float HumanCraft::ShortenedExpeditionTime(float seconds) const {
    return std::max(ShortenedTime(seconds, static_cast<float>(collectorCraftData.expeditionLevel)), 0.0f);
}

} // namespace rh
