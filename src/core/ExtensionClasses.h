#pragma once
#include "core/Vector3Serialized.h"
#include "platform/math/Vector3.h"

#include <cmath>

// A namespace rather than a class so that further helpers can join it from other headers.
namespace rh::ExtensionClasses {

constexpr Vector3Serialized ConvertToVector3Serialized(Vector3 v) {
    return {v.x, v.y, v.z};
}

constexpr Vector3 ConvertToVector3(Vector3Serialized v) {
    return {v.x, v.y, v.z};
}

// Two decimals, halves to even, as amounts are rounded wherever the economy rounds them.
inline float Round2(float v) {
    return static_cast<float>(std::nearbyint(static_cast<double>(v) * 100.0) / 100.0);
}

} // namespace rh::ExtensionClasses
