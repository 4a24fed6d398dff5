#pragma once
#include "platform/physics/ShapeQueries.h"

#include <optional>
#include <vector>

namespace rh {

// A collider reduced to its world-space solid: what the physics system caches between steps so that a
// query does not walk the transform hierarchy for every candidate.
struct WorldShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Sphere;
    OrientedBox box;
    Sphere sphere;
    Capsule capsule;

    static WorldShape Of(const OrientedBox& b) { return {Kind::Box, b, {}, {}}; }
    static WorldShape Of(const Sphere& s) { return {Kind::Sphere, {}, s, {}}; }
    static WorldShape Of(const Capsule& c) { return {Kind::Capsule, {}, {}, c}; }
};

Bounds AxisAlignedBounds(const WorldShape& shape);
std::optional<ShapeHit> IntersectRay(Vector3 origin, Vector3 unitDirection, const WorldShape& shape);
Vector3 ClosestPoint(const WorldShape& shape, Vector3 p);
Vector3 CenterOf(const WorldShape& shape);
void Translate(WorldShape& shape, Vector3 delta);

// How two solids overlap. Moving `a` by `normal * depth` separates them (`normal` points from `b` towards
// `a`); `depth` is 0 for touching solids. `points` lie in the overlap region.
struct Penetration {
    Vector3 normal;
    float depth = 0.0f;
    std::vector<Vector3> points;
};

// The overlap of two solids, or none when they are further apart than `tolerance`. The normal is the
// axis of least penetration, which is what a simple push-out wants.
std::optional<Penetration> Penetrate(const WorldShape& a, const WorldShape& b, float tolerance = 0.0f);
// Whether Penetrate would find an overlap, without working it out: what a trigger needs.
bool Overlaps(const WorldShape& a, const WorldShape& b, float tolerance = 0.0f);

} // namespace rh
