#include "sources/StorageResourceProducer.h"

#include "economy/AbstractStorage.h"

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
                                          AbstractResourceCollector*) {
    AbstractStorage* s = storage.Get();
    std::optional<ProduceResource> item = GetCurrentItem(requiredResourceType);
    if (!s || !item) {
        if (callback)
            callback(0.0f, 0.0f);
        return;
    }
    const float held = s->GetStorageFillingSpace(requiredResourceType);
    item->maxProduceCount = held;
    const float given = held <= item->produceCount ? held : item->produceCount;
    s->TakeStorageResource(requiredResourceType, given);
    resourceGiven.insert(requiredResourceType, 0.0f);
    if (callback)
        callback(given, held - resourceGiven.find(requiredResourceType)->second);
}

} // namespace rh
