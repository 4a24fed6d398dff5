#pragma once
#include "platform/math/Vector2.h"
#include "sources/ProducerLootContainer.h"

#include <vector>

namespace rh {

// A container whose takes are thrown out as loose loot piles that survivors then pick up.
class LootThrowingContainer : public ProducerLootContainer {
public:
    Vector2 spawnForceRangeZ;  // forward push, min and max
    Vector2 spawnForceRangeXY; // sideways and upward push, min and max
    Ref<GameObject> lootSpawnPoint;

    // Whether a loot pile template exists for `type`.
    bool CanThrowLoot(ResourceType type) const;
    // Every line has one.
    bool CanThrowAllLoot() const;

    template <class V> static void Fields(V& v) {
        ProducerLootContainer::Fields(v);
        v("spawnForceRangeZ", &LootThrowingContainer::spawnForceRangeZ);
        v("spawnForceRangeXY", &LootThrowingContainer::spawnForceRangeXY);
        v("lootSpawnPoint", &LootThrowingContainer::lootSpawnPoint);
    }

protected:
    LootThrowingContainer(CollectAnimationType defaultOpenAnim, Vector2 forceZ, Vector2 forceXY)
        : ProducerLootContainer(defaultOpenAnim), spawnForceRangeZ(forceZ), spawnForceRangeXY(forceXY) {}

    // Takes of `type` are thrown out as piles; the others are handed over as plain trips.
    virtual bool ThrowsTakesOf(ResourceType type) const { return CanThrowLoot(type); }
    void GetResourceProcedure(const ProduceResource& item, float canGive,
                              AbstractResourceCollector* collector) override;
    // ceil(amount) piles of `type`, each reserved for `taker` (none: free for anyone).
    void ThrowLoot(ResourceType type, float amount, AbstractResourceCollector* taker);
    // Once per type: the level lacks a template, so takes of `type` are not thrown.
    void LogMissingTemplate(ResourceType type);

private:
    std::vector<ResourceType> reportedMissing_;
};

// A tree or a heap: opening throws out every line's per-trip amount at once, and later takes are given
// at once too, without a trip's wait.
class InstantLootContainer : public LootThrowingContainer {
public:
    void GetResource(ResourceType requiredResourceType, float needCount, Callback callback,
                     AbstractResourceCollector* collector) override;
    // Enclosing containers hear that this one is spent.
    void ResourceIsEmpty() override;
    // Only a restore or the opening changes these.
    void SetEnableState(bool, ILootContainer*) override {}

protected:
    using LootThrowingContainer::LootThrowingContainer;
    bool IsLastingSource() const override { return false; }
    void OnContainerOpened() override;
};

} // namespace rh
