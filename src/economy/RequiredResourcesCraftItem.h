#pragma once
#include "core/config/RequiredResourcesSO.h"
#include "economy/ItemImprovement.h"

#include <memory>

namespace rh {

// A craft item configured by one requirement asset; the kinds differ in their hooks only.
class RequiredResourcesCraftItem : public ItemImprovement {
public:
    std::shared_ptr<RequiredResourcesSO> SOData;

    IScriptableObjectData* GetSOData() override { return SOData.get(); }
    bool CanIImproveLevel(const Object*) override { return false; }
    void ImproveLevelWithResource(ResourceType) override {}

    template <class V> static void Fields(V& v) {
        ItemImprovement::Fields(v);
        v("SOData", &RequiredResourcesCraftItem::SOData, kFieldRequired);
    }
};

} // namespace rh
