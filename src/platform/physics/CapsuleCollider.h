#pragma once
#include "platform/physics/Collider.h"

namespace rh {

// A capsule along a local axis (`direction` 0 = X, 1 = Y, 2 = Z; other values read as Y). `height` is
// the full length including both caps and never shorter than the diameter. Under scale, the length
// follows the scale along the axis and the radius the larger of the two other axes.
class CapsuleCollider : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    Capsule WorldCapsule() const;
    WorldShape Shape() const override { return WorldShape::Of(WorldCapsule()); }
    Bounds WorldBounds() const override { return AxisAlignedBounds(WorldCapsule()); }
    Vector3 ClosestPoint(Vector3 point) const override { return rh::ClosestPoint(WorldCapsule(), point); }

    template <class V> static void Fields(V& v) {
        Collider::Fields(v);
        v("center", &CapsuleCollider::center);
        v("radius", &CapsuleCollider::radius);
        v("height", &CapsuleCollider::height);
        v("direction", &CapsuleCollider::direction);
    }

protected:
    ShapeKey LocalShapeKey() const override {
        return {center.x, center.y, center.z, radius, height, static_cast<float>(direction), 0, 0};
    }
    std::optional<ShapeHit> IntersectRay(Vector3 origin, Vector3 unitDirection) const override {
        return rh::IntersectRay(origin, unitDirection, WorldCapsule());
    }
};

} // namespace rh
