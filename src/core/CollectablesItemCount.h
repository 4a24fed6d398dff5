#pragma once
#include "core/Enums.h"

namespace rh {

// An amount of one resource. A stock list holds at most one entry per resource type.
struct CollectablesItemCount {
    ResourceType resourceType = ResourceType::none;
    float count = 0;

    bool operator==(const CollectablesItemCount&) const = default;

    template <class V> static void Fields(V& v) {
        v("resourceType", &CollectablesItemCount::resourceType);
        v("count", &CollectablesItemCount::count);
    }
};

} // namespace rh
