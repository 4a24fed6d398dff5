#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Records.h"
#include "core/config/IScriptableObjectData.h"
#include "platform/reflect/Asset.h"

namespace rh {

// Asset of a storage.
class StorageSO : public Asset, public IScriptableObjectData {
public:
    static constexpr std::string_view kTypeName = "StorageSO";

    ResourceType craftItem = ResourceType::none;
    std::vector<std::shared_ptr<NeedResource>> needForCraftList;
    std::vector<NeedOtherResource> needOtherResourceList;
    std::vector<AdditionalParameters> additionalParamsList;
    CraftParameters craftParams;
    float capacity = 0; // stock per resource per storage level
    float stopingDistance = 0;
    std::int32_t collectorsCount = 0;
    float takeResourceCount = 0;

    template <class V> static void Fields(V& v) {
        v("craftItem", &StorageSO::craftItem);
        v("needForCraftList", &StorageSO::needForCraftList);
        v("needOtherResourceList", &StorageSO::needOtherResourceList);
        v("additionalParamsList", &StorageSO::additionalParamsList);
        v("craftParams", &StorageSO::craftParams);
        v("capacity", &StorageSO::capacity);
        v("stopingDistance", &StorageSO::stopingDistance);
        v("collectorsCount", &StorageSO::collectorsCount);
        v("takeResourceCount", &StorageSO::takeResourceCount);
    }

    // Authoring aid; a storage has nothing to reset.
    void SetDefaults() {}

    std::vector<std::shared_ptr<NeedResource>> GetNeedResourceList() const override {
        return needForCraftList;
    }
    ResourceType GetCraftItem() const override { return craftItem; }
    float GetStopingDistance() const override { return stopingDistance; }
    float GetAssembleTime() const override { return craftParams.craftTime; }
    std::int32_t GetCollectorsCount() const override { return collectorsCount; }
    const CraftParameters& GetCraftParameters() const override { return craftParams; }
    // Numbers are read the invariant en-US way like every other asset, never with the machine's locale.
    TaggedValue GetValueByTag(std::string_view tag, std::string_view returnType) const override;
    float GetTakeResourceCount() const override { return takeResourceCount; }
    const std::vector<NeedOtherResource>& GetNeedOtherResourceList() const override {
        return needOtherResourceList;
    }
    // Not supported: logs an error and leaves the list as it is.
    void SetNeedResourceList(const std::vector<std::shared_ptr<NeedResource>>& list) override;
    const std::vector<AdditionalParameters>& GetAdditionalParameters() const override {
        return additionalParamsList;
    }
};

} // namespace rh
