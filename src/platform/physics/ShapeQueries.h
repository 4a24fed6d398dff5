#pragma once
#include "platform/math/Bounds.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <optional>

namespace rh {

// World-space solids the colliders reduce to, and the exact ray and closest-point tests on them.
//
// Ray tests take a unit direction and answer the first entry point at distance >= 0. A ray that starts
// inside (or on the surface of) a solid does not hit it: a query from inside a survivor's own capsule
// must not report that capsule.

struct OrientedBox {
    Vector3 center;
    Quaternion rotation;
    Vector3 halfExtents; // each >= 0
};

struct Sphere {
    Vector3 center;
    float radius = 0.0f;
};

// The points within `radius` of the segment a-b.
struct Capsule {
    Vector3 a;
    Vector3 b;
    float radius = 0.0f;
};

struct ShapeHit {
    float distance = 0.0f;
    Vector3 normal;
};

std::optional<ShapeHit> IntersectRay(Vector3 origin, Vector3 unitDirection, const OrientedBox& box);
std::optional<ShapeHit> IntersectRay(Vector3 origin, Vector3 unitDirection, const Sphere& sphere);
std::optional<ShapeHit> IntersectRay(Vector3 origin, Vector3 unitDirection, const Capsule& capsule);

// The point of the solid nearest to `p`: `p` itself when it is inside.
Vector3 ClosestPoint(const OrientedBox& box, Vector3 p);
Vector3 ClosestPoint(const Sphere& sphere, Vector3 p);
Vector3 ClosestPoint(const Capsule& capsule, Vector3 p);
Vector3 ClosestPointOnSegment(Vector3 a, Vector3 b, Vector3 p);

// The smallest axis-aligned box holding the solid.
Bounds AxisAlignedBounds(const OrientedBox& box);
Bounds AxisAlignedBounds(const Sphere& sphere);
Bounds AxisAlignedBounds(const Capsule& capsule);

} // namespace rh
