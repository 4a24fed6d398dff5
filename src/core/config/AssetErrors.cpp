/*
 * Joins an asset's kind and quoted name into one label and logs unsupported operations under it;
 * callers supply their own fallback result.
 */
#include "core/config/AssetErrors.h"

#include "platform/io/Log.h"

namespace rh {

std::string DescribeAsset(std::string_view kind, const Asset& asset) {
    return std::string(kind) + " \"" + asset.assetName() + "\"";
}

void LogUnsupported(std::string_view kind, const Asset& asset, std::string_view operation) {
    Log::Error(DescribeAsset(kind, asset) + ": " + std::string(operation) +
               " is not supported by this asset kind");
}

} // namespace rh
