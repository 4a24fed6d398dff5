#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Records.h"
#include "core/config/IScriptableObjectData.h"
#include "platform/reflect/Asset.h"

namespace rh {

// Asset of a resource source.
class ResourceProducerSO : public Asset, public IScriptableObjectData {
public:
    static constexpr std::string_view kTypeName = "ResourceProducerSO";

    std::vector<ProduceResource> itemsList; // one yield line per resource
    std::vector<AdditionalParameters> additionalParamsList;
    float recoveryTime = 0; // seconds until a recoverable source refills
    float priority = 0;     // the scheduler's ordering weight among sources

    template <class V> static void Fields(V& v) {
        v("itemsList", &ResourceProducerSO::itemsList);
        v("additionalParamsList", &ResourceProducerSO::additionalParamsList);
        v("recoveryTime", &ResourceProducerSO::recoveryTime);
        v("priority", &ResourceProducerSO::priority);
    }

    // The requirements of the yield lines that have one, in line order, each record once (by identity).
    std::vector<std::shared_ptr<NeedResource>> GetNeedResourceList() const override;
    // Not supported: logs an error, gives none.
    ResourceType GetCraftItem() const override;
    // The first yield line's stopDistance; with no line, logs an error and gives 0.
    float GetStopingDistance() const override;
    float GetAssembleTime() const override { return 0; }
    std::int32_t GetCollectorsCount() const override { return 0; }
    // Not supported: logs an error, gives default parameters.
    const CraftParameters& GetCraftParameters() const override;
    TaggedValue GetValueByTag(std::string_view tag, std::string_view returnType) const override;
    float GetTakeResourceCount() const override { return 0; }
    // Always empty.
    const std::vector<NeedOtherResource>& GetNeedOtherResourceList() const override;
    // A source's requirements live on its yield lines; the call changes nothing.
    void SetNeedResourceList(const std::vector<std::shared_ptr<NeedResource>>&) override {}
    const std::vector<AdditionalParameters>& GetAdditionalParameters() const override {
        return additionalParamsList;
    }
};

} // namespace rh
