#pragma once
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <optional>

namespace rh {

class Camera;

// Where the camera's ray through a screen point meets the horizontal plane y = height; none when the
// ray runs level with it or away from it.
std::optional<Vector3> GroundUnder(const Camera& camera, Vector2 screen, float height);

} // namespace rh
