#include "sources/SpawnedResourceProducer.h"

#include "platform/scene/Scene.h"
#include "platform/services/Random.h"
#include "survivors/ResourceManager.h"

#include <algorithm>

namespace rh {

void SpawnedResourceProducer::RecordFirstLine() {
    if (!SOData || SOData->itemsList.empty())
        return;
    const ProduceResource& first = SOData->itemsList.front();
    resourcesList.push_back(std::make_shared<CollectablesItemCount>(
        CollectablesItemCount{first.produceResourceType, first.maxProduceCount}));
}

std::string FreshIdResourceProducer::GetID() const {
    return Random::Global().NewGuid();
}

void NotRecoveryHideResource::Start() {
    SpawnedResourceProducer::Start();
    RecordFirstLine();
}

void LootDestroyResource::Start() {
    FreshIdResourceProducer::Start();
    RecordFirstLine();
}

void LootDestroyResource::ResourceIsEmpty() {
    isEnable = false;
    scene().Destroy(&gameObject());
}

CollectablesItemCount* CreatableResource::Entry(ResourceType type) const {
    for (const auto& e : resourcesList)
        if (e && e->resourceType == type)
            return e.get();
    return nullptr;
}

bool CreatableResource::CanProduce(ResourceType requiredResourceType) {
    const CollectablesItemCount* e = Entry(requiredResourceType);
    return isEnable && e && e->count > 0;
}

void CreatableResource::GetResource(ResourceType requiredResourceType, float, Callback callback,
                                    AbstractResourceCollector*) {
    CollectablesItemCount* e = Entry(requiredResourceType);
    if (!e) {
        if (callback)
            callback(0.0f, 0.0f);
        return;
    }
    const float given = std::clamp(e->count, 0.0f, 1.0f);
    e->count -= given;
    if (e->count <= 0)
        if (ResourceManager* manager = Get<ResourceManager>())
            manager->RemoveResourceProducerFromList(requiredResourceType, this);
    if (callback)
        callback(given, e->count);
    if (std::none_of(resourcesList.begin(), resourcesList.end(), [](auto& r) { return r && r->count > 0; }))
        ResourceIsEmpty();
}

void CreatableResource::ResourceIsEmpty() {
    isEnable = false;
    scene().Destroy(&gameObject(), 0.1f);
}

float CreatableResource::GetRemainResourceCount(ResourceType type) {
    const CollectablesItemCount* e = Entry(type);
    return e ? e->count : 0.0f;
}

} // namespace rh
