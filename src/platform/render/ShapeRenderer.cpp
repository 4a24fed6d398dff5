/*
 * Supplies the shape kind names for reflection, and derives a model's enclosing box and a shape's
 * drawn alpha from the current fields on each call.
 */
#include "platform/render/ShapeRenderer.h"

#include "platform/math/Quaternion.h"

#include <algorithm>
#include <cmath>

namespace rh {

namespace {
constexpr EnumEntry<ShapeKind> kShapeKindEntries[] = {
    {ShapeKind::Box, "Box"},       {ShapeKind::Cylinder, "Cylinder"}, {ShapeKind::Cone, "Cone"},
    {ShapeKind::Sphere, "Sphere"}, {ShapeKind::Capsule, "Capsule"},   {ShapeKind::Plane, "Plane"},
};
} // namespace

std::span<const EnumEntry<ShapeKind>> EnumTraits<ShapeKind>::Entries() {
    return kShapeKindEntries;
}

Bounds ShapeRenderer::LocalBounds() const {
    bool any = false;
    Vector3 mn, mx;
    for (const Shape& s : shapes) {
        // Authored sizes may be negative, so only their magnitude counts; a plane's size.y is
        // ignored.
        Vector3 half(std::fabs(s.size.x) * 0.5f,
                     s.kind == ShapeKind::Plane ? 0.0f : std::fabs(s.size.y) * 0.5f,
                     std::fabs(s.size.z) * 0.5f);
        Quaternion q = Quaternion::Euler(s.rotation);
        // The counter's bits pick the signs: corner 5 is binary 101, giving +x, -y, +z.
        for (int corner = 0; corner < 8; ++corner) {
            Vector3 c((corner & 1) ? half.x : -half.x, (corner & 2) ? half.y : -half.y,
                      (corner & 4) ? half.z : -half.z);
            Vector3 p = s.offset + q * c;
            // The first corner seeds both ends; starting from a fixed point would pull that point
            // into the box.
            mn = any ? Vector3::Min(mn, p) : p;
            mx = any ? Vector3::Max(mx, p) : p;
            any = true;
        }
    }
    return any ? Bounds::FromMinMax(mn, mx) : Bounds();
}

float ShapeRenderer::DrawnAlpha(const Shape& shape) const {
    float a = shape.color.a * alpha;
    // NaN from authored data must not reach the blend state.
    return std::isnan(a) ? 0.0f : std::clamp(a, 0.0f, 1.0f);
}

} // namespace rh
