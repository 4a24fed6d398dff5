#pragma once
#include "core/Enums.h"

namespace rh {

// What a storage asks of the loot container on its object. The loot containers implement it.
class ILootContainer {
public:
    virtual ~ILootContainer() = default;
    // The container has been opened.
    virtual bool IsHacked() const = 0;
    // What its resource source still holds of `type`.
    virtual float GetRemainResourceCount(ResourceType type) const = 0;
};

} // namespace rh
