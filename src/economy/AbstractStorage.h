#pragma once
#include "core/config/StorageSO.h"
#include "economy/ItemImprovement.h"

#include <memory>
#include <vector>

namespace rh {

// A craft item whose collected list is a stock of the types it accepts.
class AbstractStorage : public ItemImprovement {
public:
    std::vector<ResourceType> resourceTypeList;
    std::shared_ptr<StorageSO> SOData;

    IScriptableObjectData* GetSOData() override { return SOData.get(); }

    bool CanStorageKeepThisResource(ResourceType type) const;
    // The stock of `type`, less what is reserved, is at least `count`.
    bool HaveStorageResource(ResourceType type, float count) const;
    virtual float GetStorageCapacity() const;
    virtual void UpdateVisualStorageResourceCount(ResourceType) {}
    virtual void ReleaseReservedResources(ResourceType type, float count);
    void ReserveResource(ResourceType type, float count) { reservedResourcePair_[type] += count; }
    float GetReservedResource(ResourceType type) const;

    template <class V> static void Fields(V& v) {
        ItemImprovement::Fields(v);
        v("resourceTypeList", &AbstractStorage::resourceTypeList);
        v("SOData", &AbstractStorage::SOData);
    }

private:
    InsertionOrderedMap<ResourceType, float> reservedResourcePair_;
};

} // namespace rh
