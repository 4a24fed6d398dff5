#pragma once
#include "sources/AbstractResourceProducer.h"
#include "sources/IResourceProducerExtention.h"

namespace rh {

// A source created at run time, which the save stores by kind and contents to spawn it again.
class SpawnedResourceProducer : public AbstractResourceProducer, public IResourceProducerExtention {
public:
    ResourceProducerType producerType = ResourceProducerType::none;
    ResourceList resourcesList;

    // Contents come from the asset's first line; a list handed in later changes nothing.
    void SetResourceList(const ResourceList&) override {}
    ResourceList GetResourceList() const override { return resourcesList; }
    ResourceProducerType GetProducerType() const override { return producerType; }

    template <class V> static void Fields(V& v) {
        AbstractResourceProducer::Fields(v);
        v("producerType", &SpawnedResourceProducer::producerType);
        v("resourcesList", &SpawnedResourceProducer::resourcesList);
    }

protected:
    // What the save stores for a pile made from its asset: the first line's type and total.
    void RecordFirstLine();
};

// Spawned kinds that are told apart by a fresh id every time they are asked: the save re-creates them
// from their kind, never finds them by id.
class FreshIdResourceProducer : public SpawnedResourceProducer {
public:
    void SetID(const std::string&) override {}
    std::string GetID() const override;
};

// A run-time source that hides for good when it is empty.
class NotRecoveryHideResource : public SpawnedResourceProducer {
public:
    void Start() override;
};

// The pile a container throws out: picked up, it is gone. A pile thrown where no survivor can come
// near it (into an obstacle, or off the walkable ground) is put down again at the nearest reachable spot
// once it has landed.
class LootDestroyResource : public FreshIdResourceProducer {
public:
    static constexpr float kLandingSeconds = 1.5f;
    static constexpr float kSearchRadius = 4.0f; // how far the reachable spot is looked for
    static constexpr float kReachSlack = 0.25f;  // off the walkable ground by less than this is reachable
    static constexpr float kDropHeight = 0.2f;

    void Start() override;
    void ResourceIsEmpty() override;
    // Moves the pile to the nearest spot survivors can walk to from the lobby when it lies too far from
    // one; true when it was moved.
    bool KeepWithinReach();

private:
    Routine KeepWithinReachOnceLanded();
};

// A pile filled with a list of resources (expedition finds, checkpoint goods), given one unit a take.
class CreatableResource : public FreshIdResourceProducer {
public:
    void SetResourceList(const ResourceList& list) override { resourcesList = list; }
    bool CanProduce(ResourceType requiredResourceType) override;
    // At once, one unit, whatever is asked.
    void GetResource(ResourceType requiredResourceType, float needCount, Callback callback,
                     AbstractResourceCollector* collector) override;
    void ResourceIsEmpty() override;
    float GetRemainResourceCount(ResourceType type) override;

private:
    CollectablesItemCount* Entry(ResourceType type) const;
};

} // namespace rh
