/*
 * Builds indexed triangle meshes for basic shapes, centred on the origin and one unit across.
 * BuildPrimitiveMesh picks a generator through Unoriented; the generators append vertices and
 * triangles through a Builder without minding the winding, and Oriented then turns each triangle
 * to agree with its normals. That last pass relies on every vertex carrying an outward normal.
 */
#include "platform/sdl/PrimitiveMesh.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace rh {

namespace {
constexpr int kSegments = 20; // around the round shapes
constexpr int kRings = 12;    // pole to pole of the sphere

struct Builder {
    MeshData d;
    // A vertex is six floats, position then normal. The returned index follows from the length:
    // after the second vertex, 12 / 6 - 1 = 1.
    std::uint32_t Vertex(Vector3 p, Vector3 n) {
        d.vertices.insert(d.vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
        return static_cast<std::uint32_t>(d.vertices.size() / 6 - 1);
    }
    void Tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        d.indices.insert(d.indices.end(), {a, b, c});
    }
    // Corners must go round the outline in order, as the quad is split along the diagonal from a
    // to c.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t e) {
        Tri(a, b, c);
        Tri(a, c, e);
    }
    // A flat disc at height y facing `up` (+1) or down (-1).
    void Disc(float y, float facing) {
        auto centre = Vertex({0, y, 0}, {0, facing, 0});
        // Runs to kSegments inclusive, so the last rim vertex repeats the first and closes the
        // disc. v - 1 works because rim vertices are added one after another.
        for (int i = 0; i <= kSegments; ++i) {
            float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kSegments;
            auto v = Vertex({0.5f * std::cos(a), y, 0.5f * std::sin(a)}, {0, facing, 0});
            if (i > 0)
                Tri(centre, v - 1, v);
        }
    }
};

// Each face has its own four vertices, 24 in all, because a shared corner could not hold three
// different flat normals.
MeshData Box() {
    Builder b;
    const Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vector3& n : normals) {
        // Two axes spanning the face.
        Vector3 u = std::fabs(n.y) > 0.5f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
        // u is chosen never to be parallel to n, so the cross product is a unit vector.
        Vector3 v = Vector3::Cross(n, u);
        Vector3 c = n * 0.5f;
        auto p0 = b.Vertex(c - u * 0.5f - v * 0.5f, n), p1 = b.Vertex(c + u * 0.5f - v * 0.5f, n);
        auto p2 = b.Vertex(c + u * 0.5f + v * 0.5f, n), p3 = b.Vertex(c - u * 0.5f + v * 0.5f, n);
        b.Quad(p0, p1, p2, p3);
    }
    return b.d;
}

MeshData Plane() {
    Builder b;
    Vector3 up(0, 1, 0);
    // The order in which the arguments are evaluated is unspecified, so the indices may differ
    // between builds, but each corner still gets its own.
    b.Quad(b.Vertex({-0.5f, 0, -0.5f}, up), b.Vertex({0.5f, 0, -0.5f}, up), b.Vertex({0.5f, 0, 0.5f}, up),
           b.Vertex({-0.5f, 0, 0.5f}, up));
    return b.d;
}

// A side of revolution from radius r0 at y=-0.5 to r1 at y=0.5.
MeshData Revolved(float r0, float r1) {
    Builder b;
    float slope = (r0 - r1); // outward normal tilts up as the radius shrinks (height 1)
    for (int i = 0; i <= kSegments; ++i) {
        float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kSegments;
        float c = std::cos(a), s = std::sin(a);
        // A cone from 0.5 to 0 has slope 0.5, so its normals lean upwards; a cylinder has slope 0
        // and level ones.
        Vector3 n = Vector3(c, slope, s).Normalized();
        auto lo = b.Vertex({r0 * c, -0.5f, r0 * s}, n);
        auto hi = b.Vertex({r1 * c, 0.5f, r1 * s}, n);
        if (i > 0)
            b.Quad(lo - 2, hi - 2, hi, lo);
    }
    b.Disc(-0.5f, -1.0f);
    // A cone ends in a point, where a cap would have no area.
    if (r1 > 0.0f)
        b.Disc(0.5f, 1.0f);
    return b.d;
}

MeshData Sphere() {
    Builder b;
    // Gives 13 rows of 21 vertices, the last in each row repeating the first position to close the
    // seam. At the poles a whole row falls on one point, so one triangle of each quad there has
    // practically no area.
    for (int r = 0; r <= kRings; ++r) {
        float phi = std::numbers::pi_v<float> * static_cast<float>(r) / kRings;
        for (int i = 0; i <= kSegments; ++i) {
            float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kSegments;
            Vector3 n(std::sin(phi) * std::cos(a), std::cos(phi), std::sin(phi) * std::sin(a));
            b.Vertex(n * 0.5f, n);
        }
    }
    const std::uint32_t row = kSegments + 1;
    for (std::uint32_t r = 0; r < kRings; ++r)
        for (std::uint32_t i = 0; i < kSegments; ++i)
            b.Quad(r * row + i, r * row + i + 1, (r + 1) * row + i + 1, (r + 1) * row + i);
    return b.d;
}
} // namespace

namespace {
// Every triangle wound so that (b - a) x (c - a) points along its vertices' outward normal: the renderer
// culls back faces of translucent models by that winding.
MeshData Oriented(MeshData d) {
    auto at = [&](std::uint32_t i) {
        const float* v = &d.vertices[static_cast<size_t>(i) * 6];
        return std::pair{Vector3(v[0], v[1], v[2]), Vector3(v[3], v[4], v[5])};
    };
    for (size_t t = 0; t + 2 < d.indices.size(); t += 3) {
        auto [a, na] = at(d.indices[t]);
        auto [b, nb] = at(d.indices[t + 1]);
        auto [c, nc] = at(d.indices[t + 2]);
        // Summing the three normals gives the outward side even where they differ across a curved
        // face. Swapping two indices reverses the winding; a triangle of no area gives 0 and stays
        // as it is.
        if (Vector3::Dot(Vector3::Cross(b - a, c - a), na + nb + nc) < 0.0f)
            std::swap(d.indices[t + 1], d.indices[t + 2]);
    }
    return d;
}

MeshData Unoriented(ShapeKind kind) {
    switch (kind) {
    case ShapeKind::Box:
        return Box();
    case ShapeKind::Cone:
        return Revolved(0.5f, 0.0f);
    case ShapeKind::Sphere:
        return Sphere();
    case ShapeKind::Plane:
        return Plane();
    // Both share the straight-sided mesh with flat ends below, which is also the result for a
    // value outside the listed kinds.
    case ShapeKind::Cylinder:
    case ShapeKind::Capsule:
        break;
    }
    return Revolved(0.5f, 0.5f);
}
} // namespace

MeshData BuildPrimitiveMesh(ShapeKind kind) {
    return Oriented(Unoriented(kind));
}

} // namespace rh
