#pragma once
#include "core/CollectablesItemCount.h"
#include "core/Enums.h"
#include "platform/base/Event.h"
#include "platform/base/Ref.h"

#include <deque>
#include <vector>

namespace rh {

class AbstractResourceCollector;
class GameObject;
class IScriptableObjectData;
class ItemImprovement;

// One piece of work the scheduler hands out: a craft job (portions to fetch, then an assembly) or a move
// job (walk somewhere). Shared by the caller, the scheduler and the survivors working on it.
class CollectResourceTask {
public:
    IScriptableObjectData* SOData = nullptr; // non-owning: assets live for the whole run
    Ref<ItemImprovement> itemImprovement;
    CollectorActionType collectorActionType = CollectorActionType::collect;
    int needCollectorsCount = 0;
    Ref<GameObject> target;
    Event<AbstractResourceCollector*> OnReachedDestination;
    std::vector<Ref<AbstractResourceCollector>> needCollectorsList;
    std::deque<CollectablesItemCount> needCollectablesQueue;
    float priority = 1.0f;

    // Every survivor of the task has reported the end of its fetching.
    bool IsAllCollectorsFinished() const;
    // Adds a survivor once; a survivor already on the task is not added again.
    void AddNewCollectorToList(AbstractResourceCollector* collector);
    void RemoveCollector(const AbstractResourceCollector* collector);
    bool HasCollector(const AbstractResourceCollector* collector) const;
    // Survivors that took the task and still exist, in the order they took it.
    std::vector<AbstractResourceCollector*> GetCollectorsList() const;
    int CollectorsCount() const;

private:
    std::vector<Ref<AbstractResourceCollector>> collectorsList_;
};

} // namespace rh
