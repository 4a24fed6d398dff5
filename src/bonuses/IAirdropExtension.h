#pragma once
#include "core/Enums.h"

namespace rh {

class Transform;

// A supply crate as the bonus controller and its panel see it.
class IAirdropExtension {
public:
    virtual ~IAirdropExtension() = default;
    virtual void SetParameters() = 0;
    virtual Transform& GetTransform() = 0;
    virtual float GetMaxResourceCount(ResourceType type) = 0;
    virtual float GetRemainResourceCount(ResourceType type) = 0;
    virtual float GetResourceCount(ResourceType type) = 0;
    virtual void AddResourceCount(ResourceType type, float count) = 0;
    virtual void SetResourceCount(ResourceType type, float count) = 0;
    virtual void SetSound(bool playSound) = 0;
};

} // namespace rh
