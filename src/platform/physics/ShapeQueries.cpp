/*
 * Stateless geometry for boxes, spheres and capsules: where a ray enters, which point lies
 * nearest, and what axis-aligned box encloses them. Boxes are solved in their own axes and turned
 * back to world space. Capsules are built from the other parts, with EnterSphere for their ends
 * and ClosestPointOnSegment to reduce them to one sphere. Ray directions must be unit length,
 * because the sphere test leaves the squared length of `dir` out of its quadratic.
 */
#include "platform/physics/ShapeQueries.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rh {

namespace {

float Component(Vector3 v, int axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

Vector3 AxisVector(int axis, float value) {
    return axis == 0 ? Vector3(value, 0, 0) : (axis == 1 ? Vector3(0, value, 0) : Vector3(0, 0, value));
}

// Entering root of |origin + t·dir - center| = radius, or none when the ray starts inside or misses.
std::optional<float> EnterSphere(Vector3 origin, Vector3 dir, Vector3 center, float radius) {
    Vector3 m = origin - center;
    float c = Vector3::Dot(m, m) - radius * radius;
    if (c <= 0.0f)
        return std::nullopt;
    float b = Vector3::Dot(m, dir);
    if (b > 0.0f)
        return std::nullopt; // outside and pointing away
    float disc = b * b - c;
    if (disc < 0.0f)
        return std::nullopt;
    // From 5 units away, aimed at the centre of a radius 1 sphere: b = -5, c = 24, disc = 1, so
    // the distance is 4. The clamp keeps rounding from giving a negative distance.
    return std::max(0.0f, -b - std::sqrt(disc));
}

} // namespace

std::optional<ShapeHit> IntersectRay(Vector3 origin, Vector3 dir, const OrientedBox& box) {
    // Rotation keeps lengths, so distances found in the box's axes are also world distances.
    Quaternion inv = Quaternion::Inverse(box.rotation);
    Vector3 lo = inv * (origin - box.center);
    Vector3 ld = inv * dir;

    bool inside = true;
    float tEnter = -std::numeric_limits<float>::infinity();
    float tExit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    float enterSign = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        float o = Component(lo, axis);
        float d = Component(ld, axis);
        float h = Component(box.halfExtents, axis);
        if (std::fabs(o) > h)
            inside = false;
        // A near-zero component would make the divisions below blow up; such a ray stays within
        // this slab for its whole length or never enters it.
        if (std::fabs(d) < 1e-12f) {
            if (std::fabs(o) > h)
                return std::nullopt; // parallel to this slab and outside it
            continue;
        }
        float t1 = (-h - o) / d;
        float t2 = (h - o) / d;
        float tNear = std::min(t1, t2);
        float tFar = std::max(t1, t2);
        // The last slab entered gives the hit face, its normal facing against the ray: with h = 1,
        // o = -5 and d = 1, entry is at 4 and the sign is -1. On an exact tie the earlier axis
        // keeps the face.
        if (tNear > tEnter) {
            tEnter = tNear;
            enterAxis = axis;
            enterSign = d > 0.0f ? -1.0f : 1.0f;
        }
        tExit = std::min(tExit, tFar);
    }
    // An entry after the earliest exit means the slabs are never all occupied at once; a negative
    // entry from outside means the box lies behind the origin.
    if (inside || enterAxis < 0 || tEnter > tExit || tEnter < 0.0f)
        return std::nullopt;
    return ShapeHit{tEnter, box.rotation * AxisVector(enterAxis, enterSign)};
}

std::optional<ShapeHit> IntersectRay(Vector3 origin, Vector3 dir, const Sphere& sphere) {
    auto t = EnterSphere(origin, dir, sphere.center, sphere.radius);
    if (!t)
        return std::nullopt;
    Vector3 p = origin + dir * *t;
    return ShapeHit{*t, (p - sphere.center).Normalized()};
}

std::optional<ShapeHit> IntersectRay(Vector3 origin, Vector3 dir, const Capsule& capsule) {
    const float r = capsule.radius;
    // Tested against the whole capsule, since a start in the middle section is outside both end
    // spheres and would otherwise hit one from within.
    if ((origin - ClosestPointOnSegment(capsule.a, capsule.b, origin)).SqrMagnitude() <= r * r)
        return std::nullopt;

    // The capsule is the union of a finite solid cylinder and two end spheres; from outside, the first
    // entry into the union is the earliest entry into any of them. An entry through a cylinder's flat end
    // lies inside an end sphere, which the ray has then already entered, so only the side counts.
    std::optional<ShapeHit> best;
    auto consider = [&](float t, Vector3 normal) {
        if (!best || t < best->distance)
            best = ShapeHit{t, normal};
    };
    for (Vector3 c : {capsule.a, capsule.b})
        if (auto t = EnterSphere(origin, dir, c, r))
            consider(*t, (origin + dir * *t - c).Normalized());

    Vector3 axis = capsule.b - capsule.a;
    float length = axis.Magnitude();
    // With almost no length there is no usable axis to divide by, and the end spheres already
    // cover the shape.
    if (length > 1e-6f) {
        Vector3 u = axis / length;
        Vector3 m = origin - capsule.a;
        // Dropping the parts along the axis leaves a ray against a circle. `dPerp` is usually
        // shorter than one, so `a` must stay in the quadratic.
        Vector3 dPerp = dir - u * Vector3::Dot(dir, u);
        Vector3 mPerp = m - u * Vector3::Dot(m, u);
        float a = Vector3::Dot(dPerp, dPerp);
        float b = Vector3::Dot(mPerp, dPerp);
        float c = Vector3::Dot(mPerp, mPerp) - r * r;
        float disc = b * b - a * c;
        if (a > 1e-12f && disc >= 0.0f) {
            float t = (-b - std::sqrt(disc)) / a;
            // The side counts only between the two ends: for a = (0,0,0), b = (0,2,0), radius 1
            // and a ray from (-5,1,0) along +x, t is 4 and s is 1, within 0 to 2.
            float s = Vector3::Dot(m + dir * t, u);
            if (t >= 0.0f && s >= 0.0f && s <= length)
                consider(t, (mPerp + dPerp * t).Normalized());
        }
    }
    return best;
}

Vector3 ClosestPointOnSegment(Vector3 a, Vector3 b, Vector3 p) {
    Vector3 ab = b - a;
    float len2 = ab.SqrMagnitude();
    if (len2 <= 0.0f)
        return a;
    // Points beyond an end snap to it: on a segment from 0 to 4 along x, a point at x = 6 gives 24
    // / 16 = 1.5, clamped to 1, which is `b`.
    float t = std::clamp(Vector3::Dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

Vector3 ClosestPoint(const OrientedBox& box, Vector3 p) {
    Vector3 local = Quaternion::Inverse(box.rotation) * (p - box.center);
    Vector3 h = box.halfExtents;
    // Half extents must not be negative, as std::clamp needs its low bound no greater than its
    // high one.
    Vector3 clamped(std::clamp(local.x, -h.x, h.x), std::clamp(local.y, -h.y, h.y),
                    std::clamp(local.z, -h.z, h.z));
    return box.center + box.rotation * clamped;
}

Vector3 ClosestPoint(const Sphere& sphere, Vector3 p) {
    Vector3 d = p - sphere.center;
    if (d.SqrMagnitude() <= sphere.radius * sphere.radius)
        return p;
    return sphere.center + d.Normalized() * sphere.radius;
}

Vector3 ClosestPoint(const Capsule& capsule, Vector3 p) {
    return ClosestPoint(Sphere{ClosestPointOnSegment(capsule.a, capsule.b, p), capsule.radius}, p);
}

Bounds AxisAlignedBounds(const OrientedBox& box) {
    // Each world half-extent is the sum of the box's rotated half-axes projected on that world axis.
    Vector3 ax = box.rotation * Vector3(box.halfExtents.x, 0, 0);
    Vector3 ay = box.rotation * Vector3(0, box.halfExtents.y, 0);
    Vector3 az = box.rotation * Vector3(0, 0, box.halfExtents.z);
    // Absolute values stop opposite signs from cancelling: half extents (2,1,1) turned 90 degrees
    // about z give (1,2,1).
    Vector3 e(std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x),
              std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
              std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z));
    return Bounds(box.center, e * 2.0f);
}

Bounds AxisAlignedBounds(const Sphere& sphere) {
    float d = sphere.radius * 2.0f;
    return Bounds(sphere.center, Vector3(d, d, d));
}

Bounds AxisAlignedBounds(const Capsule& capsule) {
    Vector3 r(capsule.radius, capsule.radius, capsule.radius);
    return Bounds::FromMinMax(Vector3::Min(capsule.a, capsule.b) - r, Vector3::Max(capsule.a, capsule.b) + r);
}

} // namespace rh
