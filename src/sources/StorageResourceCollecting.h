#pragma once
#include "platform/base/Ref.h"
#include "sources/ICollectSomething.h"

#include <vector>

namespace rh {

class AbstractResourceProducer;
class Main;

// Idle work: fetch a resource that some source gives into the storage that keeps it, while it has room.
// Only the resource is chosen here; the survivor picks the source itself.
class StorageResourceCollecting final : public ICollectSomething {
public:
    Ref<Main> main;
    Ref<ResourceManager> resourceManager;
    std::vector<Ref<AbstractResourceProducer>> producersList;

    float CheckSomethingToCollect(ResourceManager& manager, AbstractResourceCollector& collector) override;
};

} // namespace rh
