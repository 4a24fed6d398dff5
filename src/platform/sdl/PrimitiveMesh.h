#pragma once
#include "platform/render/ShapeRenderer.h"

#include <cstdint>
#include <vector>

namespace rh {

// Positions and outward normals, interleaved (px py pz nx ny nz), with triangle indices. Every mesh fits
// the unit cell -0.5..0.5.
struct MeshData {
    std::vector<float> vertices;
    std::vector<std::uint32_t> indices;
};

// The mesh of one kind. A capsule has no mesh of its own: it is drawn as a cylinder and two spheres so its
// ends stay round whatever its size; asking for one gives the cylinder.
MeshData BuildPrimitiveMesh(ShapeKind kind);

} // namespace rh
