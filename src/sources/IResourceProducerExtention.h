#pragma once
#include "core/CollectablesItemCount.h"
#include "core/Enums.h"

#include <memory>
#include <vector>

namespace rh {

// A source created at run time (loot on the ground, expedition finds, checkpoint goods, drops): the save
// stores its kind and contents so that a load can spawn it again.
class IResourceProducerExtention {
public:
    using ResourceList = std::vector<std::shared_ptr<CollectablesItemCount>>;

    virtual ~IResourceProducerExtention() = default;
    virtual void SetResourceList(const ResourceList& list) = 0;
    virtual ResourceList GetResourceList() const = 0;
    virtual ResourceProducerType GetProducerType() const = 0;
};

} // namespace rh
