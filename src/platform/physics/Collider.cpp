/*
 * Joins a collider to the physics system of its own scene's engine, if there is one, and tests a
 * ray against this single shape through the derived class's IntersectRay.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

#include <cmath>

namespace rh {

int Collider::layer() const {
    return gameObject().layer();
}

Rigidbody* Collider::attachedRigidbody() const {
    return GetComponentInParent<Rigidbody>(true);
}

void Collider::OnEnable() {
    if (PhysicsSystem* p = PhysicsSystem::Of(*this))
        p->Register(*this);
}

void Collider::OnDisable() {
    if (PhysicsSystem* p = PhysicsSystem::Of(*this))
        p->Unregister(*this);
}

void Collider::OnDestroy() {
    if (PhysicsSystem* p = PhysicsSystem::Of(*this))
        p->ColliderTornDown(*this);
}

std::optional<RaycastHit> Collider::Raycast(const Ray& ray, float maxDistance) {
    Vector3 dir = ray.direction.Normalized();
    // Written as a negated comparison so that a NaN maxDistance is turned away as well as a
    // negative one; `maxDistance < 0` would let NaN through.
    if (dir.SqrMagnitude() == 0.0f || !(maxDistance >= 0.0f))
        return std::nullopt;
    auto hit = IntersectRay(ray.origin, dir);
    if (!hit || hit->distance > maxDistance)
        return std::nullopt;
    return RaycastHit{ray.origin + dir * hit->distance, hit->normal, hit->distance, this, &gameObject()};
}

} // namespace rh
