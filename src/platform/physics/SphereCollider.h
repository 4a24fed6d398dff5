#pragma once
#include "platform/physics/Collider.h"

namespace rh {

// Stays a sphere under any scale: the radius grows with the largest axis of the lossy scale.
class SphereCollider : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;

    Sphere WorldSphere() const;
    WorldShape Shape() const override { return WorldShape::Of(WorldSphere()); }
    Bounds WorldBounds() const override { return AxisAlignedBounds(WorldSphere()); }
    Vector3 ClosestPoint(Vector3 point) const override { return rh::ClosestPoint(WorldSphere(), point); }

    template <class V> static void Fields(V& v) {
        Collider::Fields(v);
        v("center", &SphereCollider::center);
        v("radius", &SphereCollider::radius);
    }

protected:
    ShapeKey LocalShapeKey() const override { return {center.x, center.y, center.z, radius, 0, 0, 0, 0}; }
    std::optional<ShapeHit> IntersectRay(Vector3 origin, Vector3 unitDirection) const override {
        return rh::IntersectRay(origin, unitDirection, WorldSphere());
    }
};

} // namespace rh
