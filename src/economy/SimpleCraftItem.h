#pragma once
#include "core/config/RequiredResourcesSO.h"
#include "economy/ItemImprovement.h"

#include <memory>

namespace rh {

// A plain building or tool configured by one requirement asset. It takes deliveries and keeps its level;
// the upgrade rules (when a level may be raised, what completion does) arrive with the camp economy.
class SimpleCraftItem : public ItemImprovement {
public:
    std::shared_ptr<RequiredResourcesSO> SOData;

    IScriptableObjectData* GetSOData() override { return SOData.get(); }
    bool CanIImproveLevel(const Object*) override { return false; }
    void ImproveLevelWithResource(ResourceType) override {}

    template <class V> static void Fields(V& v) {
        ItemImprovement::Fields(v);
        v("SOData", &SimpleCraftItem::SOData, kFieldRequired);
    }
};

// A built tool or building that also exists as one stored unit.
class StorageCraftItem : public SimpleCraftItem, public IStorageItem {};

} // namespace rh
