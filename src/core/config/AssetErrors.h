#pragma once
#include <string>
#include <string_view>

#include "platform/reflect/Asset.h"

namespace rh {

// `StorageSO "FoodStorage"`: how log lines name a configuration asset.
std::string DescribeAsset(std::string_view kind, const Asset& asset);
// Logs that `operation` was asked of an asset kind that cannot answer it.
void LogUnsupported(std::string_view kind, const Asset& asset, std::string_view operation);

} // namespace rh
