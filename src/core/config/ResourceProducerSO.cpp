/*
 * Answers the common asset questions for a resource source from its yield lines, which carry the
 * requirements and stop distances. Two of the craft item questions are logged as errors and still
 * get a usable answer, so the caller can go on.
 */
#include "core/config/ResourceProducerSO.h"

#include <algorithm>

#include "core/config/AssetErrors.h"
#include "platform/io/Log.h"

namespace rh {

std::vector<std::shared_ptr<NeedResource>> ResourceProducerSO::GetNeedResourceList() const {
    std::vector<std::shared_ptr<NeedResource>> list;
    // Pointers are compared, not contents: lines with A, none, B, A give A, B, while two equal but
    // separate records both stay.
    for (const ProduceResource& line : itemsList)
        if (line.needResource && std::find(list.begin(), list.end(), line.needResource) == list.end())
            list.push_back(line.needResource);
    return list;
}

ResourceType ResourceProducerSO::GetCraftItem() const {
    LogUnsupported(kTypeName, *this, "GetCraftItem");
    return ResourceType::none;
}

float ResourceProducerSO::GetStopingDistance() const {
    if (itemsList.empty()) {
        Log::Error(DescribeAsset(kTypeName, *this) + ": GetStopingDistance: the source has no yield line");
        return 0;
    }
    return itemsList.front().stopDistance;
}

const CraftParameters& ResourceProducerSO::GetCraftParameters() const {
    // Static because the caller receives a reference, which must outlive this call.
    static const CraftParameters kDefault;
    LogUnsupported(kTypeName, *this, "GetCraftParameters");
    return kDefault;
}

TaggedValue ResourceProducerSO::GetValueByTag(std::string_view tag, std::string_view returnType) const {
    return FindTaggedValue(additionalParamsList, tag, returnType, DescribeAsset(kTypeName, *this));
}

const std::vector<NeedOtherResource>& ResourceProducerSO::GetNeedOtherResourceList() const {
    static const std::vector<NeedOtherResource> kNone;
    return kNone;
}

} // namespace rh
