#pragma once
#include "core/CollectablesItemCount.h"
#include "core/MainRefs.h"
#include "core/ResourceManagerParams.h"
#include "core/SavedRecords.h"
#include "core/config/CollectorSO.h"

#include <memory>
#include <vector>

namespace rh {

// A survivor as the scheduler and the registry see it.
class AbstractResourceCollector : public MainRefs {
public:
    std::shared_ptr<CollectorSO> SOData;
    bool isEnable = true;
    bool isNeedSave = true;
    std::shared_ptr<CollectorData> collectorData = std::make_shared<CollectorData>();
    bool isBusy = false;
    bool isWorkingOnLastRequaredItem = false;
    ResourceManagerParams managerParams;
    int level = 1;
    CollectorActionType collectorActionType = CollectorActionType::none;
    float backpackCollectedCount = 0;
    ResourceType backpackCollectedResource = ResourceType::none;

    virtual void OnSpawnProcedure(const std::shared_ptr<CollectorData>& data) {
        if (data)
            collectorData = data;
    }

    template <class V> static void Fields(V& v) {
        v("SOData", &AbstractResourceCollector::SOData);
        v("isEnable", &AbstractResourceCollector::isEnable);
        v("isNeedSave", &AbstractResourceCollector::isNeedSave);
        v("isBusy", &AbstractResourceCollector::isBusy, kFieldRuntime);
        v("collectorActionType", &AbstractResourceCollector::collectorActionType, kFieldRuntime);
        v("backpackCollectedCount", &AbstractResourceCollector::backpackCollectedCount, kFieldRuntime);
        v("backpackCollectedResource", &AbstractResourceCollector::backpackCollectedResource, kFieldRuntime);
    }
};

} // namespace rh
