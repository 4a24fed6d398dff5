#pragma once
#include "core/Enums.h"
#include "core/MainRefs.h"

#include <utility>
#include <vector>

namespace rh {

class AbstractResourceProducer;

// The work scheduler: splits jobs into tasks and portions and hands them to survivors.
class ResourceManager : public MainRefs {
public:
    static inline Ref<ResourceManager> shared;
    static constexpr int kExecutionOrder = 100; // services wake after the components they serve

    // One pair per resource a source can hand out now; sources keep their own pairs current.
    std::vector<std::pair<ResourceType, Ref<AbstractResourceProducer>>> activeResourceProducersList;
    bool isResourceListSorted = false;

    void Awake() override;

    void AddResourceProducerToList(ResourceType resourceType, AbstractResourceProducer* producer);
    // Removes the first pair of that source and type; nothing when there is none.
    void RemoveResourceProducerFromList(ResourceType resourceType, AbstractResourceProducer* producer);
};

} // namespace rh
