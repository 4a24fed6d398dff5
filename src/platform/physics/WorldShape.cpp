/*
 * Answers geometric questions about one solid by switching on its kind, and works out how two
 * solids overlap. Spheres and capsules are both reduced to a segment with a radius, so three tests
 * cover the pairs: core against core, core against box, and box against box. PenetrateShapes picks
 * the test and keeps the normal pointing from b towards a; Penetrate asks it for the full result,
 * Overlaps only for whether there is one. A gap within the tolerance still counts, and its depth
 * is then negative.
 */
#include "platform/physics/WorldShape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rh {

namespace {

// Against a squared length this means about 0.001 units; CoreCore compares it with a plain
// distance.
constexpr float kParallel = 1e-6f;

// Spheres and capsules alike: the points within `radius` of the segment a-b.
struct Core {
    Vector3 a;
    Vector3 b;
    float radius = 0.0f;
};

// Not for boxes: whatever is not a sphere is read as a capsule, and PenetrateShapes keeps boxes
// away. A sphere becomes a segment of no length.
Core CoreOf(const WorldShape& s) {
    if (s.kind == WorldShape::Kind::Sphere)
        return {s.sphere.center, s.sphere.center, s.sphere.radius};
    return {s.capsule.a, s.capsule.b, s.capsule.radius};
}

float Axis(Vector3 v, int i) {
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}

Vector3 BoxAxis(const OrientedBox& box, int i) {
    return box.rotation * (i == 0 ? Vector3::right() : (i == 1 ? Vector3::up() : Vector3::forward()));
}

// The closest points of two segments (the classic clamped solution), as parameters along each.
void ClosestOnSegments(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2, Vector3& c1, Vector3& c2) {
    Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = Vector3::Dot(d1, d1), e = Vector3::Dot(d2, d2), f = Vector3::Dot(d2, r);
    float s = 0.0f, t = 0.0f;
    // The divisions below need a length, so segments that are mere points are taken out first:
    // both here, then either one alone.
    if (a <= kParallel && e <= kParallel) {
        c1 = p1;
        c2 = p2;
        return;
    }
    if (a <= kParallel) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        float c = Vector3::Dot(d1, r);
        if (e <= kParallel) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            float b = Vector3::Dot(d1, d2);
            float denom = a * e - b * b;
            // The determinant vanishes for parallel segments, where many pairs can be equally
            // close; s = 0 picks one and t follows from it.
            s = denom > kParallel ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // Clamping t moves the point on the second segment, so s is worked out again for that
            // end.
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

std::optional<Penetration> CoreCore(const Core& a, const Core& b, float tolerance, bool detail) {
    Vector3 pa, pb;
    ClosestOnSegments(a.a, a.b, b.a, b.b, pa, pb);
    Vector3 d = pa - pb;
    float dist = d.Magnitude();
    // Radii of 0.5 and 0.5 with cores 0.8 apart overlap by 0.2; 1.04 apart gives -0.04, which a
    // tolerance of 0.05 still accepts.
    float depth = a.radius + b.radius - dist;
    if (depth < -tolerance)
        return std::nullopt;
    if (!detail)
        return Penetration{};
    // Coincident cores have no preferred direction: push straight up, which is what stacked loot wants.
    Vector3 n = dist > kParallel ? d / dist : Vector3::up();
    Vector3 surfaceA = pa - n * a.radius, surfaceB = pb + n * b.radius;
    return Penetration{n, depth, {(surfaceA + surfaceB) * 0.5f}};
}

// Zero inside the box. With half extents of 1, the point (1.3, -1.4, 0.5) gives 0.09 + 0.16 =
// 0.25.
float SqrDistanceToBox(Vector3 local, Vector3 h) {
    float s = 0.0f;
    for (int i = 0; i < 3; ++i) {
        float v = Axis(local, i), e = Axis(h, i);
        float over = std::fabs(v) - e;
        if (over > 0.0f)
            s += over * over;
    }
    return s;
}

// A point already inside comes back unchanged, which is how CoreBox tells that the core reaches
// in. The half extents must not be negative, or std::clamp is undefined.
Vector3 ClampToBox(Vector3 local, Vector3 h) {
    return {std::clamp(local.x, -h.x, h.x), std::clamp(local.y, -h.y, h.y), std::clamp(local.z, -h.z, h.z)};
}

// `core` against `box`, in the box's frame, normal from the box towards the core.
std::optional<Penetration> CoreBox(const Core& core, const OrientedBox& box, float tolerance, bool detail) {
    // In this frame the faces lie along the axes. A rotation keeps lengths, so only normals and
    // points have to be turned back, not depths.
    Quaternion inv = Quaternion::Inverse(box.rotation);
    Vector3 a = inv * (core.a - box.center), b = inv * (core.b - box.center);
    Vector3 h = box.halfExtents;

    // The squared distance from a segment to a convex solid is convex along the segment: a ternary search
    // finds its least value.
    float lo = 0.0f, hi = 1.0f;
    if ((b - a).SqrMagnitude() > kParallel) {
        // Each round keeps two thirds of the range, so 40 rounds leave about 1e-7 of the segment.
        // A sphere skips this, since its ends are the same point.
        for (int i = 0; i < 40; ++i) {
            float m1 = lo + (hi - lo) / 3.0f, m2 = hi - (hi - lo) / 3.0f;
            if (SqrDistanceToBox(Vector3::LerpUnclamped(a, b, m1), h) <=
                SqrDistanceToBox(Vector3::LerpUnclamped(a, b, m2), h))
                hi = m2;
            else
                lo = m1;
        }
    }
    Vector3 p = Vector3::LerpUnclamped(a, b, (lo + hi) * 0.5f);
    Vector3 q = ClampToBox(p, h);
    float dist = (p - q).Magnitude();
    if (dist > 1e-5f) {
        float depth = core.radius - dist;
        if (depth < -tolerance)
            return std::nullopt;
        if (!detail)
            return Penetration{};
        Vector3 n = (p - q) / dist;
        // The core's surface reaches to q - n * depth, so half of that is the middle of the
        // overlap: radius 0.5 at distance 0.3 gives depth 0.2 and a point 0.1 under the box's
        // surface.
        return Penetration{box.rotation * n, depth, {box.center + box.rotation * (q - n * (depth * 0.5f))}};
    }

    // The core reaches into the box: the separating axis of least overlap (the box's faces, and for a
    // segment its direction crossed with them).
    if (!detail)
        return Penetration{};
    std::vector<Vector3> axes{Vector3::right(), Vector3::up(), Vector3::forward()};
    Vector3 dir = b - a;
    if (dir.SqrMagnitude() > kParallel)
        for (int i = 0; i < 3; ++i) {
            Vector3 c = Vector3::Cross(dir, axes[static_cast<size_t>(i)]);
            // The product is about zero when the segment runs along that axis; it then adds no
            // direction and could not be normalised.
            if (c.SqrMagnitude() > kParallel)
                axes.push_back(c.Normalized());
        }
    float best = std::numeric_limits<float>::infinity();
    Vector3 bestNormal = Vector3::up();
    for (Vector3 u : axes) {
        float hb = std::fabs(u.x) * h.x + std::fabs(u.y) * h.y + std::fabs(u.z) * h.z;
        float pa = Vector3::Dot(a, u), pb = Vector3::Dot(b, u);
        float cmin = std::min(pa, pb) - core.radius, cmax = std::max(pa, pb) + core.radius;
        // How far the core must move along u, or against it, to clear the box. With half extent 1,
        // a sphere of radius 0.5 at 0.8 spans 0.3 to 1.3: 0.7 one way, 2.3 the other.
        float pushPositive = hb - cmin, pushNegative = cmax + hb;
        if (pushPositive < best) {
            best = pushPositive;
            bestNormal = u;
        }
        if (pushNegative < best) {
            best = pushNegative;
            bestNormal = -u;
        }
    }
    return Penetration{box.rotation * bestNormal, best, {box.center + box.rotation * p}};
}

bool InsideBox(const OrientedBox& box, Vector3 p, float slack) {
    Vector3 l = Quaternion::Inverse(box.rotation) * (p - box.center);
    return std::fabs(l.x) <= box.halfExtents.x + slack && std::fabs(l.y) <= box.halfExtents.y + slack &&
           std::fabs(l.z) <= box.halfExtents.z + slack;
}

// The three low bits of i pick the signs: 5 is binary 101, so +x, -y, +z.
void Corners(const OrientedBox& box, Vector3 out[8]) {
    Vector3 ax = BoxAxis(box, 0) * box.halfExtents.x, ay = BoxAxis(box, 1) * box.halfExtents.y,
            az = BoxAxis(box, 2) * box.halfExtents.z;
    for (int i = 0; i < 8; ++i)
        out[i] = box.center + ax * ((i & 1) ? 1.0f : -1.0f) + ay * ((i & 2) ? 1.0f : -1.0f) +
                 az * ((i & 4) ? 1.0f : -1.0f);
}

// Half the length of the box's shadow on u, which must be a unit vector. A cube of half extent 1
// turned 45 degrees about up has 0.707 + 0.707 = 1.414 along the world's right.
float Radius(const OrientedBox& box, Vector3 u) {
    float r = 0.0f;
    for (int i = 0; i < 3; ++i)
        r += std::fabs(Vector3::Dot(BoxAxis(box, i), u)) * Axis(box.halfExtents, i);
    return r;
}

std::optional<Penetration> BoxBox(const OrientedBox& a, const OrientedBox& b, float tolerance, bool detail) {
    Vector3 between = a.center - b.center;
    float best = std::numeric_limits<float>::infinity();
    Vector3 bestNormal = Vector3::up();
    auto test = [&](Vector3 u, bool edge) {
        float depth = Radius(a, u) + Radius(b, u) - std::fabs(Vector3::Dot(between, u));
        if (depth < -tolerance)
            return false;
        // Face axes win near-ties, so a crate on flat ground is pushed along the ground's normal.
        if (edge ? depth < best * 0.99f - 1e-4f : depth < best) {
            // With a face depth of 0.1 as the best so far, an edge axis needs less than 0.0989 to
            // get here.
            best = depth;
            // between runs from b to a, so the sign is chosen to push a away from b.
            bestNormal = Vector3::Dot(between, u) < 0.0f ? -u : u;
        }
        return true;
    };
    for (int i = 0; i < 3; ++i)
        if (!test(BoxAxis(a, i), false) || !test(BoxAxis(b, i), false))
            return std::nullopt;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            Vector3 c = Vector3::Cross(BoxAxis(a, i), BoxAxis(b, j));
            if (c.SqrMagnitude() > kParallel && !test(c.Normalized(), true))
                return std::nullopt;
        }
    Penetration out{bestNormal, best, {}};
    if (!detail)
        return out;
    // Touching boxes have corners right on the other's face, which rounding could put just outside
    // without this margin.
    const float slack = std::max(tolerance, 0.0f) + 1e-3f;
    Vector3 corners[8];
    Corners(a, corners);
    for (Vector3 c : corners)
        if (InsideBox(b, c, slack))
            out.points.push_back(c);
    Corners(b, corners);
    for (Vector3 c : corners)
        if (InsideBox(a, c, slack))
            out.points.push_back(c);
    if (out.points.empty()) // edge across edge
        out.points.push_back((rh::ClosestPoint(b, a.center) + rh::ClosestPoint(a, b.center)) * 0.5f);
    return out;
}

} // namespace

Bounds AxisAlignedBounds(const WorldShape& s) {
    switch (s.kind) {
    case WorldShape::Kind::Box:
        return AxisAlignedBounds(s.box);
    case WorldShape::Kind::Sphere:
        return AxisAlignedBounds(s.sphere);
    case WorldShape::Kind::Capsule:
        break;
    }
    return AxisAlignedBounds(s.capsule);
}

std::optional<ShapeHit> IntersectRay(Vector3 origin, Vector3 dir, const WorldShape& s) {
    switch (s.kind) {
    case WorldShape::Kind::Box:
        return IntersectRay(origin, dir, s.box);
    case WorldShape::Kind::Sphere:
        return IntersectRay(origin, dir, s.sphere);
    case WorldShape::Kind::Capsule:
        break;
    }
    return IntersectRay(origin, dir, s.capsule);
}

Vector3 ClosestPoint(const WorldShape& s, Vector3 p) {
    switch (s.kind) {
    case WorldShape::Kind::Box:
        return ClosestPoint(s.box, p);
    case WorldShape::Kind::Sphere:
        return ClosestPoint(s.sphere, p);
    case WorldShape::Kind::Capsule:
        break;
    }
    return ClosestPoint(s.capsule, p);
}

Vector3 CenterOf(const WorldShape& s) {
    switch (s.kind) {
    case WorldShape::Kind::Box:
        return s.box.center;
    case WorldShape::Kind::Sphere:
        return s.sphere.center;
    case WorldShape::Kind::Capsule:
        break;
    }
    return (s.capsule.a + s.capsule.b) * 0.5f;
}

// Moves all three solids without looking at kind, which decides the one that is read.
void Translate(WorldShape& s, Vector3 delta) {
    s.box.center += delta;
    s.sphere.center += delta;
    s.capsule.a += delta;
    s.capsule.b += delta;
}

namespace {

// `detail` false answers only whether they overlap: no normal, depth or points are worked out.
std::optional<Penetration> PenetrateShapes(const WorldShape& a, const WorldShape& b, float tolerance,
                                           bool detail) {
    const bool boxA = a.kind == WorldShape::Kind::Box, boxB = b.kind == WorldShape::Kind::Box;
    if (boxA && boxB)
        return BoxBox(a.box, b.box, tolerance, detail);
    if (!boxA && !boxB)
        return CoreCore(CoreOf(a), CoreOf(b), tolerance, detail);
    if (boxB)
        return CoreBox(CoreOf(a), b.box, tolerance, detail);
    auto p = CoreBox(CoreOf(b), a.box, tolerance, detail);
    // CoreBox measures from the box towards the core, but here the box is a, so the normal is
    // turned to point from b towards a. Depth and points are the same either way.
    if (p)
        p->normal = -p->normal;
    return p;
}

} // namespace

std::optional<Penetration> Penetrate(const WorldShape& a, const WorldShape& b, float tolerance) {
    return PenetrateShapes(a, b, tolerance, true);
}

bool Overlaps(const WorldShape& a, const WorldShape& b, float tolerance) {
    return PenetrateShapes(a, b, tolerance, false).has_value();
}

} // namespace rh
