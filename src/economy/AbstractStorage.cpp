/*
 * Keeps a storage's stock and the amounts reserved from it as two separate accounts. Reserving and
 * releasing move no stock, and taking stock leaves the reservation as it was; HaveStorageResource
 * sets one against the other. Free space is worked out from the stock alone.
 */
#include "economy/AbstractStorage.h"

#include "core/world/Main.h"
#include "economy/IStorageSource.h"

#include <algorithm>

namespace rh {

void AbstractStorage::EnableResourceSource() {
    if (auto* source = GetComponent<IStorageSource>(); source && !source->IsSourceEnabled())
        source->SetEnable(true);
}

bool AbstractStorage::CanStorageKeepThisResource(ResourceType type) const {
    return std::find(resourceTypeList.begin(), resourceTypeList.end(), type) != resourceTypeList.end();
}

float AbstractStorage::GetReservedResource(ResourceType type) const {
    auto it = reservedResourcePair_.find(type);
    return it == reservedResourcePair_.end() ? 0.0f : it->second;
}

// With 10 in stock and 4 reserved, a count of 6 passes and 7 does not. A type without a stock
// entry fails even for a count of 0.
bool AbstractStorage::HaveStorageResource(ResourceType type, float count) const {
    auto entry = FindEntry(type);
    if (!entry || entry->count < count)
        return false;
    auto it = reservedResourcePair_.find(type);
    if (it == reservedResourcePair_.end())
        return true;
    return entry->count - it->second >= count;
}

float AbstractStorage::GetStorageCapacity() const {
    return SOData ? SOData->capacity * static_cast<float>(level) : 0.0f;
}

// Main's figure for the capacity takes precedence; the storage's own, SOData's capacity times the
// level, serves only when there is no Main.
float AbstractStorage::GetStorageFreeSpace(ResourceType type) {
    if (level <= 0)
        return 0.0f;
    Main* m = Get<Main>();
    float capacity = m ? m->GetStorageCapacity(*this) : GetStorageCapacity();
    return capacity - GetAlreadyCollectedResource(type);
}

void AbstractStorage::TakeStorageResource(ResourceType type, float count) {
    SpendResource(type, count);
    UpdateVisualStorageResourceCount(type);
}

// Expects level to be raised already: after an upgrade to 3 it looks at the price lines with
// fromLevel up to 2 and charges them for level 2.
void AbstractStorage::PayFinishedUpgradeFromStock() {
    if (!SOData)
        return;
    for (auto& line : SOData->needForCraftList)
        if (line && line->fromLevel <= level - 1)
            SpendResource(*line, level - 1, SOData.get());
}

void AbstractStorage::ReleaseReservedResources(ResourceType type, float count) {
    auto it = reservedResourcePair_.find(type);
    if (it != reservedResourcePair_.end())
        it->second -= count;
}

} // namespace rh
