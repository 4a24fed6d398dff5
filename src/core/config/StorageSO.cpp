/*
 * Gives the storage asset its tag lookup over its own parameters, and refuses to have its price
 * list replaced from outside.
 */
#include "core/config/StorageSO.h"

#include "core/config/AssetErrors.h"

namespace rh {

TaggedValue StorageSO::GetValueByTag(std::string_view tag, std::string_view returnType) const {
    return FindTaggedValue(additionalParamsList, tag, returnType, DescribeAsset(kTypeName, *this));
}

void StorageSO::SetNeedResourceList(const std::vector<std::shared_ptr<NeedResource>>&) {
    LogUnsupported(kTypeName, *this, "SetNeedResourceList");
}

} // namespace rh
