/*
 * Finds the first listed resource whose storage still has room and sends the survivor to fetch one
 * backpack of it. It books the room, fills in the portion and the job's parameters, and then
 * starts the collector, which reads all of these. A result of 0 means that no job was started.
 */
#include "sources/StorageResourceCollecting.h"

#include "core/world/Main.h"
#include "economy/AbstractStorage.h"
#include "sources/AbstractResourceProducer.h"
#include "sources/StorageResourceProducer.h"
#include "survivors/AbstractResourceCollector.h"
#include "survivors/ResourceManager.h"

#include <algorithm>

namespace rh {

float StorageResourceCollecting::CheckSomethingToCollect(ResourceManager& manager,
                                                         AbstractResourceCollector& collector) {
    main = RefTo(SharedService<Main>());
    resourceManager = manager.RefAs<ResourceManager>();
    if (!manager.isResourceListSorted)
        manager.SortResourceList();

    // List order decides: the first type with room wins, even if a later one has more.
    ResourceType type = ResourceType::none;
    float freeSpace = 0;
    for (const auto& [pairType, ref] : manager.activeResourceProducersList) {
        auto* producer = ref.Get();
        // A storage acting as a source would only move stock between storages.
        if (!producer || dynamic_cast<StorageResourceProducer*>(producer))
            continue;
        const float room = manager.CheckStorageFreeSpaceWithResource(pairType);
        if (room != 0) {
            type = pairType;
            freeSpace = room;
            break;
        }
    }
    if (freeSpace == 0)
        return 0;

    Main* m = main.Get();
    AbstractStorage* storage = m ? m->GetStorageWithThisResource(type) : nullptr;
    if (!storage)
        return 0;
    // With room for 30 and a backpack of 10, the survivor books and fetches 10, while the caller
    // is told 30.
    const float amount = std::min(freeSpace, collector.GetBackPackCapacity(type));
    if (amount <= 0)
        return 0;
    collector.BookRoom(*storage, type, amount);
    collector.AddNewItemToCollectingList({type, amount});
    manager.SetManagerParams(nullptr, &collector, CollectorActionType::collect, false);
    // SetManagerParams has to come first, because managerParams is dereferenced here;
    // CollectCollectables then takes the storage as the place to deliver to.
    collector.managerParams->storage = storage->RefAs<AbstractStorage>();
    collector.CollectCollectables();
    return freeSpace;
}

} // namespace rh
