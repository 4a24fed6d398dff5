/*
 * Finds the ground point by solving origin.y + t * direction.y = height along the camera's ray.
 */
#include "platform/ui/CameraGround.h"

#include "platform/render/Camera.h"

namespace rh {

std::optional<Vector3> GroundUnder(const Camera& camera, Vector2 screen, float height) {
    const Ray r = camera.ScreenPointToRay({screen.x, screen.y, 0.0f});
    const float dy = r.direction.y;
    // Keeps the division below away from zero; a nearly level ray would give a huge t.
    if (dy > -1e-4f && dy < 1e-4f)
        return std::nullopt;
    const float t = (height - r.origin.y) / dy;
    if (t < 0)
        return std::nullopt;
    return r.origin + r.direction * t;
}

} // namespace rh
