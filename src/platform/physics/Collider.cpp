#include "platform/physics/Collider.h"

#include "platform/physics/Rigidbody.h"

#include <cmath>

namespace rh {

int Collider::layer() const {
    return gameObject().layer();
}

Rigidbody* Collider::attachedRigidbody() const {
    return GetComponentInParent<Rigidbody>(true);
}

std::optional<RaycastHit> Collider::Raycast(const Ray& ray, float maxDistance) {
    Vector3 dir = ray.direction.Normalized();
    if (dir.SqrMagnitude() == 0.0f || !(maxDistance >= 0.0f))
        return std::nullopt;
    auto hit = IntersectRay(ray.origin, dir);
    if (!hit || hit->distance > maxDistance)
        return std::nullopt;
    return RaycastHit{ray.origin + dir * hit->distance, hit->normal, hit->distance, this, &gameObject()};
}

} // namespace rh
