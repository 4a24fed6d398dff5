#pragma once
#include "core/config/StorageSO.h"
#include "economy/ItemImprovement.h"

#include <memory>
#include <vector>

namespace rh {

// A craft item whose collected list is a stock of the types it accepts, up to the same capacity for each.
class AbstractStorage : public ItemImprovement {
public:
    std::vector<ResourceType> resourceTypeList;
    std::shared_ptr<StorageSO> SOData;

    IScriptableObjectData* GetSOData() override { return SOData.get(); }
    bool CanIImproveLevel(const Object*) override { return false; }
    void ImproveLevelWithResource(ResourceType) override {}

    StockList& GetItemsList() { return collectedList_; }
    bool CanStorageKeepThisResource(ResourceType type) const;
    // The stock of `type`, less what is reserved, is at least `count`.
    bool HaveStorageResource(ResourceType type, float count) const;
    // Room left for `type`: 0 while not built; negative when the stock exceeds the capacity.
    virtual float GetStorageFreeSpace(ResourceType type);
    virtual float GetStorageFillingSpace(ResourceType type) const {
        return GetAlreadyCollectedResource(type);
    }
    virtual void UpdateVisualStorageResourceCount(ResourceType) {}
    virtual float GetStorageCapacity() const;
    virtual void ReleaseReservedResources(ResourceType type, float count);
    void ReserveResource(ResourceType type, float count) { reservedResourcePair_[type] += count; }
    float GetReservedResource(ResourceType type) const;
    // Takes up to `count` from the stock and redraws that type's unit models.
    void TakeStorageResource(ResourceType type, float count);

    // Survivors take from a storage through the resource source on its object; a built storage opens it.
    // The source component plugs in here.
    // A built storage is also a source survivors fetch from for the items they raise.
    virtual void EnableResourceSource();

    template <class V> static void Fields(V& v) {
        ItemImprovement::Fields(v);
        v("resourceTypeList", &AbstractStorage::resourceTypeList);
        v("SOData", &AbstractStorage::SOData);
    }

protected:
    // The price of the upgrade that has just finished (to `level`) leaves the stock, where the survivors
    // delivered it; the rest of the stock stays.
    void PayFinishedUpgradeFromStock();

private:
    InsertionOrderedMap<ResourceType, float> reservedResourcePair_;
};

} // namespace rh
