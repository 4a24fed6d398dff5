#pragma once
#include "core/CollectablesItemCount.h"
#include "core/Enums.h"
#include "core/MainRefs.h"
#include "core/Records.h"

#include <memory>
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
};

} // namespace rh
