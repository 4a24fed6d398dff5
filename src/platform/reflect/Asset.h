#pragma once
#include <string>

namespace rh {

struct AssetType;

// A read-only configuration asset authored in content/assets/ (prices, yields, capacities...).
// Shared by every object that names it.
class Asset {
public:
    virtual ~Asset() = default;
    const std::string& assetName() const { return assetName_; }
    const AssetType* assetType() const { return assetType_; }

private:
    friend class AssetDatabase;
    std::string assetName_;
    const AssetType* assetType_ = nullptr;
};

} // namespace rh
