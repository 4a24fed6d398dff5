#pragma once
#include "core/CollectablesItemCount.h"
#include "core/Enums.h"
#include "core/MainRefs.h"
#include "core/Records.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace rh {

class AbstractResourceCollector;
class AbstractResourceProducer;
class CollectResourceTask;
class ICollectSomething;
class ItemImprovement;
class Main;
struct ResourceManagerParams;

// The work scheduler: splits craft jobs into backpack-sized portions, sends survivors on move jobs, keeps
// the jobs that still want survivors in a priority-ordered waiting list and answers every survivor that
// reports with its next piece of work.
class ResourceManager : public MainRefs {
public:
    static inline ServiceSlot<ResourceManager> shared;
    static constexpr int kExecutionOrder = 100; // services wake after the components they serve

    std::unique_ptr<ICollectSomething> collectSomething;
    std::vector<std::shared_ptr<CollectResourceTask>> uncomplectedTasksList;
    // One pair per resource a source can hand out now; sources keep their own pairs current.
    std::vector<std::pair<ResourceType, Ref<AbstractResourceProducer>>> activeResourceProducersList;
    bool isResourceListSorted = false;

    ResourceManager();
    ~ResourceManager() override;

    void Awake() override;

    // A craft job from the craft panels: `needResourcesList` overrides the asset's prices when not empty.
    void AddNewResourceTask(const std::shared_ptr<CollectResourceTask>& task,
                            const std::vector<std::shared_ptr<NeedResource>>& needResourcesList);
    void CreateMoveTask(const std::shared_ptr<CollectResourceTask>& task);
    // A survivor reports the end of a step, or idleness (`params` null); it gets its next work at once.
    void TaskCompleted(AbstractResourceCollector* collector, const ResourceManagerParams* params);
    void RemoveUncomplectedTask(const std::shared_ptr<CollectResourceTask>& task);
    void RemoveUncomplectedTask(const CollectResourceTask* task);
    bool TryReturnUncollectedResourceTasks(AbstractResourceCollector* collector,
                                           const std::vector<CollectablesItemCount>& collectablesList);
    void SetManagerParams(const std::shared_ptr<CollectResourceTask>& task,
                          AbstractResourceCollector* collector, CollectorActionType type, bool fullSet);
    // Room left for `type` in the storage that keeps it, minus what survivors are carrying there.
    float CheckStorageFreeSpaceWithResource(ResourceType type) const;

    void AddResourceProducerToList(ResourceType resourceType, AbstractResourceProducer* producer);
    // Removes the first pair of that source and type; nothing when there is none.
    void RemoveResourceProducerFromList(ResourceType resourceType, AbstractResourceProducer* producer);
    // Drops gone and repeated pairs, then orders by source priority, highest first, stably.
    void SortResourceList();

    // What is still to fetch of one price line for `item`, given what it holds and expects.
    float HowMuchResourceNeedCollectForTask(CollectablesItemCount portion, ItemImprovement* item) const;

    // The price in `type` of the job's next level when its item is a storage that keeps `type`, so that
    // the upgrade is paid out of the storage's own stock; none otherwise.
    std::optional<float> OwnStockPrice(const CollectResourceTask& task, ResourceType type) const;
    // How much of `collector`'s current portion its job still needs. A storage paid out of its own stock
    // may have gained stock since the portions were sized (idle fetches fill it too): the queued portions
    // are cut first, then this one.
    float StillNeeded(AbstractResourceCollector& collector);
    // `collector` found no source for its portion and carries nothing: its portions go back to the front
    // of its job's queue and it leaves the job, which waits in the list until a source gives again.
    void ReturnPortionsWithoutSource(AbstractResourceCollector& collector);

    void DumpState(nlohmann::json& out) const override;

private:
    // Main, also before this service's own Start has linked it.
    Main* World() const;
    void CreateCraftTasks(const std::shared_ptr<CollectResourceTask>& task,
                          const std::vector<std::shared_ptr<NeedResource>>& requaredResourcesList);
    bool AssignCollectorToTask(AbstractResourceCollector* collector,
                               const std::shared_ptr<CollectResourceTask>& task);
    void CreateCollectResourceTask(AbstractResourceCollector* collector);
    void SetCraftTime(const ResourceManagerParams& params);
    // What the job's own survivors hold, carry and still fetch of `type`, with its queue, beyond the price
    // the storage pays out of its own stock; 0 when the job is not paid that way.
    float OwnStockExcess(const CollectResourceTask& task, ResourceType type) const;
    // Cuts the queued portions to what the storage's own stock does not yet cover.
    void TrimQueueToOwnStock(CollectResourceTask& task) const;
    // Nothing is queued, nobody fetches and no assembly runs: all that is left is to assemble.
    bool NothingLeftToFetch(const CollectResourceTask& task) const;
    // Nobody of the job is fetching and what it lacks has no source: its survivors stop standing by and
    // the job waits in the list.
    void ReleaseCrew(const std::shared_ptr<CollectResourceTask>& task);
};

} // namespace rh
