#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Records.h"
#include "core/config/IScriptableObjectData.h"
#include "platform/reflect/Asset.h"

namespace rh {

// Asset of a craft item, and of a loot container that has entry requirements.
class RequiredResourcesSO : public Asset, public IScriptableObjectData {
public:
    static constexpr std::string_view kTypeName = "RequiredResourcesSO";

    ResourceType craftItem = ResourceType::none;          // unique among the craft items of a scene
    std::vector<std::shared_ptr<NeedResource>> itemsList; // base prices, each from its fromLevel on
    std::vector<NeedOtherResource> needOtherResourceList;
    std::vector<AdditionalParameters> additionalParamsList;
    CraftParameters craftParams;
    float stopingDistance = 0;
    std::int32_t collectorsCount = 0; // survivors one task of this item asks for
    float takeResourceCount = 0;      // for tools: amount taken from a source per tool level

    template <class V> static void Fields(V& v) {
        v("craftItem", &RequiredResourcesSO::craftItem);
        v("itemsList", &RequiredResourcesSO::itemsList);
        v("needOtherResourceList", &RequiredResourcesSO::needOtherResourceList);
        v("additionalParamsList", &RequiredResourcesSO::additionalParamsList);
        v("craftParams", &RequiredResourcesSO::craftParams);
        v("stopingDistance", &RequiredResourcesSO::stopingDistance);
        v("collectorsCount", &RequiredResourcesSO::collectorsCount);
        v("takeResourceCount", &RequiredResourcesSO::takeResourceCount);
    }

    // Authoring aid; the game never calls it.
    void SetDefaults() { itemsList.clear(); }

    std::vector<std::shared_ptr<NeedResource>> GetNeedResourceList() const override { return itemsList; }
    ResourceType GetCraftItem() const override { return craftItem; }
    float GetStopingDistance() const override { return stopingDistance; }
    float GetAssembleTime() const override { return craftParams.craftTime; }
    std::int32_t GetCollectorsCount() const override { return collectorsCount; }
    const CraftParameters& GetCraftParameters() const override { return craftParams; }
    TaggedValue GetValueByTag(std::string_view tag, std::string_view returnType) const override;
    float GetTakeResourceCount() const override { return takeResourceCount; }
    const std::vector<NeedOtherResource>& GetNeedOtherResourceList() const override {
        return needOtherResourceList;
    }
    // A new list holding the same records as `list`.
    void SetNeedResourceList(const std::vector<std::shared_ptr<NeedResource>>& list) override {
        itemsList = list;
    }
    const std::vector<AdditionalParameters>& GetAdditionalParameters() const override {
        return additionalParamsList;
    }
};

} // namespace rh
