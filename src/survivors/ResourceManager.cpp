#include "survivors/ResourceManager.h"

#include "core/MainRefs.inl"
#include "sources/AbstractResourceProducer.h"

#include <algorithm>

namespace rh {

void ResourceManager::Awake() {
    AnnounceService(this);
}

void ResourceManager::AddResourceProducerToList(ResourceType resourceType,
                                                AbstractResourceProducer* producer) {
    if (!producer)
        return;
    activeResourceProducersList.emplace_back(resourceType, producer->RefAs<AbstractResourceProducer>());
    isResourceListSorted = false;
}

void ResourceManager::RemoveResourceProducerFromList(ResourceType resourceType,
                                                     AbstractResourceProducer* producer) {
    auto it = std::find_if(activeResourceProducersList.begin(), activeResourceProducersList.end(),
                           [&](const auto& pair) {
                               return pair.first == resourceType && producer && pair.second.Get() == producer;
                           });
    if (it != activeResourceProducersList.end())
        activeResourceProducersList.erase(it);
    isResourceListSorted = false;
}

} // namespace rh
