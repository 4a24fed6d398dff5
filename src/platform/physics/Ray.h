#pragma once
#include "platform/math/Vector3.h"

namespace rh {

// A half-line. Queries normalise the direction themselves, so a ray may be built from any non-zero vector.
struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::forward();

    Vector3 GetPoint(float distance) const { return origin + direction.Normalized() * distance; }
};

} // namespace rh
