#pragma once
#include "core/Enums.h"
#include "platform/base/Ref.h"

#include <memory>

namespace rh {

class IScriptableObjectData;
class AbstractStorage;
class ItemImprovement;
class CollectResourceTask;

// A survivor's current assignment.
struct ResourceManagerParams {
    IScriptableObjectData* SOData = nullptr; // non-owning: assets live for the whole run
    Ref<AbstractStorage> storage;
    CollectorActionType collectorActionType = CollectorActionType::none;
    Ref<ItemImprovement> itemImprovement;
    std::shared_ptr<CollectResourceTask> collectResourceTask;
};

} // namespace rh
