#pragma once
#include "bonuses/AirdropResource.h"

#include <algorithm>

namespace rh {

// The golden supply crate: one chosen resource in the amount its template gives, kept in the save until it
// is emptied. Its one entry of the crate's list holds what is left.
class GoldenAirdropResource : public AirdropResource {
public:
    ResourceType resourceType = ResourceType::none;
    float maxCount = 0; // what a golden drop of this resource brings

    float Count() { return AirdropResource::GetRemainResourceCount(resourceType); }

    // A crate that took a second call's amount holds more than one drop: its bar is measured on that.
    float GetMaxResourceCount(ResourceType type) override {
        return type == resourceType ? std::max(maxCount, Count()) : 0.0f;
    }
    float GetRemainResourceCount(ResourceType type) override { return type == resourceType ? Count() : 0.0f; }
    // Whatever type is named, the amount is of the crate's own resource.
    void AddResourceCount(ResourceType, float count) override {
        AirdropResource::AddResourceCount(resourceType, count);
    }
    void SetResourceCount(ResourceType, float count) override {
        AirdropResource::SetResourceCount(resourceType, count);
    }

    template <class V> static void Fields(V& v) {
        AirdropResource::Fields(v);
        v("resourceType", &GoldenAirdropResource::resourceType);
        v("maxCount", &GoldenAirdropResource::maxCount);
    }
};

} // namespace rh
