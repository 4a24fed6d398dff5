/*
 * An oriented box collider whose world-space queries (shape, bounds, closest point and ray hit)
 * each get the box from WorldBox, so they agree with one another and a change there reaches them
 * all.
 */
#pragma once
#include "platform/physics/Collider.h"

namespace rh {

class BoxCollider : public Collider {
public:
    Vector3 center;
    Vector3 size = Vector3::one();

    OrientedBox WorldBox() const;
    WorldShape Shape() const override { return WorldShape::Of(WorldBox()); }
    Bounds WorldBounds() const override { return AxisAlignedBounds(WorldBox()); }
    Vector3 ClosestPoint(Vector3 point) const override { return rh::ClosestPoint(WorldBox(), point); }

    template <class V> static void Fields(V& v) {
        Collider::Fields(v);
        v("center", &BoxCollider::center);
        v("size", &BoxCollider::size);
    }

protected:
    // Holds local values only; the last two slots are unused and stay zero.
    ShapeKey LocalShapeKey() const override {
        return {center.x, center.y, center.z, size.x, size.y, size.z, 0, 0};
    }
    std::optional<ShapeHit> IntersectRay(Vector3 origin, Vector3 unitDirection) const override {
        return rh::IntersectRay(origin, unitDirection, WorldBox());
    }
};

} // namespace rh
