/*
 * Stores a box as centre and half-size and derives its corners when asked. Growing the box goes
 * through the corners: take the outer ones, then rebuild with FromMinMax.
 */
#pragma once
#include "platform/math/Vector3.h"

namespace rh {

// Axis-aligned box given by its centre and half-size.
struct Bounds {
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    // Takes the full size, not the half: a size of 4 along an axis is stored as 2.
    constexpr Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}
    // Corners at 2 and 6 give centre 4 and size 4.
    static constexpr Bounds FromMinMax(Vector3 mn, Vector3 mx) { return Bounds((mn + mx) * 0.5f, mx - mn); }

    constexpr Vector3 size() const { return extents * 2.0f; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }
    constexpr bool operator==(const Bounds&) const = default;

    // Points on a face count as inside.
    constexpr bool Contains(Vector3 p) const {
        Vector3 a = min(), b = max();
        return p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y && p.z >= a.z && p.z <= b.z;
    }
    // Boxes overlap when their ranges meet on all three axes; merely touching counts.
    constexpr bool Intersects(const Bounds& o) const {
        Vector3 a = min(), b = max(), c = o.min(), d = o.max();
        return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
    }
    // The current box always stays covered, so start from a first point rather than a default box,
    // whose own centre would be included.
    constexpr void Encapsulate(Vector3 p) {
        *this = FromMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p));
    }
    constexpr void Encapsulate(const Bounds& o) {
        *this = FromMinMax(Vector3::Min(min(), o.min()), Vector3::Max(max(), o.max()));
    }
    // The amount is added to the full size: 2 moves each face out by 1.
    void Expand(float amount) { extents += Vector3(amount, amount, amount) * 0.5f; }
};

} // namespace rh
