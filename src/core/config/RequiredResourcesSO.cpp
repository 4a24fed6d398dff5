/*
 * Delegates tag lookups to FindTaggedValue over this asset's own parameters; the label is built on
 * every call.
 */
#include "core/config/RequiredResourcesSO.h"

#include "core/config/AssetErrors.h"

namespace rh {

TaggedValue RequiredResourcesSO::GetValueByTag(std::string_view tag, std::string_view returnType) const {
    return FindTaggedValue(additionalParamsList, tag, returnType, DescribeAsset(kTypeName, *this));
}

} // namespace rh
