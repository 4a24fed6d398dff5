#include "sources/StorageResourceProducer.h"

#include "economy/AbstractStorage.h"
#include "survivors/AbstractResourceCollector.h"

#include <algorithm>

namespace rh {

void StorageResourceProducer::Awake() {
    if (auto* s = GetComponent<AbstractStorage>())
        storage = s->RefAs<AbstractStorage>();
}

bool StorageResourceProducer::CanProduce(ResourceType requiredResourceType) {
    AbstractStorage* s = storage.Get();
    if (!isEnable || !s)
        return false;
    const auto& kept = s->resourceTypeList;
    return std::find(kept.begin(), kept.end(), requiredResourceType) != kept.end() &&
           s->HaveStorageResource(requiredResourceType, 1.0f);
}

void StorageResourceProducer::GetResource(ResourceType requiredResourceType, float, Callback callback,
                                          AbstractResourceCollector* collector) {
    AbstractStorage* s = storage.Get();
    std::optional<ProduceResource> item = GetCurrentItem(requiredResourceType);
    if (!s || !item) {
        if (callback)
            callback(0.0f, 0.0f);
        return;
    }
    const float held = s->GetStorageFillingSpace(requiredResourceType);
    item->maxProduceCount = held;
    float given = held <= item->produceCount ? held : item->produceCount;
    // Never more than the taker still needs: what it carries beyond its portion would be delivered to an
    // item that spends only its price, and the rest would vanish with the finished level.
    if (collector && collector->requiredItemCount &&
        collector->requiredItemCount->resourceType == requiredResourceType)
        given = std::min(given, std::max(collector->requiredItemCount->count, 0.0f));
    s->TakeStorageResource(requiredResourceType, given);
    resourceGiven.insert(requiredResourceType, 0.0f);
    if (callback)
        callback(given, held - resourceGiven.find(requiredResourceType)->second);
}

} // namespace rh
