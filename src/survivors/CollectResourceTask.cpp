/*
 * Keeps the roster of survivors on one job and tells whether their fetching has ended. The roster
 * holds references that may outlive their survivors, so the finish check and the count go through
 * GetCollectorsList, which skips those that are gone.
 */
#include "survivors/CollectResourceTask.h"

#include "survivors/AbstractResourceCollector.h"

#include <algorithm>

namespace rh {

bool CollectResourceTask::IsAllCollectorsFinished() const {
    // An empty roster counts as finished. A survivor without an assignment counts as unfinished.
    for (auto* c : GetCollectorsList()) {
        if (!c->managerParams ||
            c->managerParams->collectorActionType != CollectorActionType::collectFinished)
            return false;
    }
    return true;
}

void CollectResourceTask::AddNewCollectorToList(AbstractResourceCollector* collector) {
    if (!collector || HasCollector(collector))
        return;
    collectorsList_.push_back(collector->RefAs<AbstractResourceCollector>());
}

void CollectResourceTask::RemoveCollector(const AbstractResourceCollector* collector) {
    // Passing null removes the entries whose survivor is gone, since those read as null too.
    std::erase_if(collectorsList_, [&](const auto& r) { return r.Get() == collector; });
}

bool CollectResourceTask::HasCollector(const AbstractResourceCollector* collector) const {
    return std::any_of(collectorsList_.begin(), collectorsList_.end(),
                       [&](const auto& r) { return r.Get() == collector; });
}

std::vector<AbstractResourceCollector*> CollectResourceTask::GetCollectorsList() const {
    std::vector<AbstractResourceCollector*> out;
    out.reserve(collectorsList_.size());
    for (const auto& r : collectorsList_) {
        if (auto* c = r.Get())
            out.push_back(c);
    }
    return out;
}

int CollectResourceTask::CollectorsCount() const {
    return static_cast<int>(GetCollectorsList().size());
}

} // namespace rh
