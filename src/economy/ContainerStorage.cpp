/*
 * Answers how full the storage is from the loot container found in Start; before that, or without
 * such a component, the answer is 0.
 */
#include "economy/ContainerStorage.h"

namespace rh {

void ContainerStorage::Start() {
    ItemImprovement::Start();
    lootContainer_ = gameObject().GetComponent<ILootContainer>();
}

float ContainerStorage::GetStorageFillingSpace(ResourceType type) const {
    if (!lootContainer_ || !lootContainer_->IsHacked())
        return 0.0f;
    return lootContainer_->GetRemainResourceCount(type);
}

} // namespace rh
