/*
 * Builds the world-space box, sphere and capsule from the colliders' local fields and the
 * transform's pose and lossy scale. Sizes and scales enter by absolute value, so mirrored objects
 * keep non-negative extents.
 */
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace rh {

namespace {
Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
} // namespace

OrientedBox BoxCollider::WorldBox() const {
    const Transform& t = transform();
    Vector3 half = Vector3::Scale(Abs(size), Abs(t.lossyScale())) * 0.5f;
    return {t.TransformPoint(center), t.rotation(), half};
}

Sphere SphereCollider::WorldSphere() const {
    const Transform& t = transform();
    Vector3 s = Abs(t.lossyScale());
    // The largest axis scale wins, as a sphere cannot stretch: radius 0.5 under scale (1, 2, 3)
    // gives 1.5.
    return {t.TransformPoint(center), std::fabs(radius) * std::max({s.x, s.y, s.z})};
}

Capsule CapsuleCollider::WorldCapsule() const {
    const Transform& t = transform();
    Vector3 s = Abs(t.lossyScale());
    const int axis = direction >= 0 && direction <= 2 ? direction : 1;
    float along = axis == 0 ? s.x : (axis == 1 ? s.y : s.z);
    float across = axis == 0 ? std::max(s.y, s.z) : (axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y));
    float r = std::fabs(radius) * across;
    // The height includes both caps: height 2 with radius 0.5 at scale 1 leaves a half segment of
    // 0.5. Once the caps meet, the clamp leaves a sphere.
    float halfSegment = std::max(std::fabs(height) * along * 0.5f - r, 0.0f);
    Vector3 localAxis = axis == 0 ? Vector3::right() : (axis == 1 ? Vector3::up() : Vector3::forward());
    Vector3 worldAxis = t.rotation() * localAxis;
    Vector3 c = t.TransformPoint(center);
    return {c - worldAxis * halfSegment, c + worldAxis * halfSegment, r};
}

} // namespace rh
