#pragma once
#include "platform/math/Bounds.h"
#include "platform/navigation/NavMeshTypes.h"
#include "platform/physics/ShapeQueries.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace rh::recast {

// One solid piece of geometry in world space, as a worker sees it: plain values, no scene objects.
struct SolidShape {
    NavMeshBuildSourceShape shape = NavMeshBuildSourceShape::Box;
    OrientedBox box;
    Sphere sphere;
    Capsule capsule;
    int area = NavMesh::WalkableArea;
    Bounds bounds;
};

// A volume cut out of the walkable surface (an enabled obstacle): an upright box footprint.
struct CarveVolume {
    OrientedBox box;
    Bounds bounds;
    bool operator==(const CarveVolume& o) const {
        return box.center == o.box.center && box.rotation == o.box.rotation &&
               box.halfExtents == o.box.halfExtents;
    }
};

// How the build volume is cut into tiles.
struct TileGrid {
    float originX = 0, originZ = 0;
    float minY = 0, maxY = 0;
    float tileWorld = 1; // tile side in world units
    int tileCells = 64;  // tile side in voxels
    int tilesX = 0, tilesZ = 0;

    int TileCount() const { return tilesX * tilesZ; }
    bool operator==(const TileGrid&) const = default;
};

// Everything a tile build reads. Shared by the workers and never changed once made.
struct BuildInput {
    NavMeshBuildSettings settings;
    TileGrid grid;
    std::vector<SolidShape> solids;
    std::vector<CarveVolume> carves;
};

struct DetourFree {
    void operator()(unsigned char* p) const;
};

// Built tile data for dtNavMesh::addTile; empty when the tile has no walkable polygon.
struct TileData {
    int x = 0, z = 0;
    std::unique_ptr<unsigned char, DetourFree> data;
    int size = 0;
};

// Our area number to the one stored in the mesh. Area 1 is "not walkable", as authored data uses it.
unsigned char RecastArea(int area);
// Polygon flags for an area: the area's bit, so a query's area mask is its include-flags.
unsigned short AreaFlags(int recastArea);
unsigned short FilterFlags(int areaMask);

// The solid a build source describes; nullopt-like (shape Mesh) for kinds without geometry here.
bool SolidFromSource(const NavMeshBuildSource& source, SolidShape& out);
CarveVolume CarveFromBox(const OrientedBox& box);

// The grid for `bounds` (world space). Tiles are kept few enough for 32-bit polygon refs.
TileGrid MakeGrid(const NavMeshBuildSettings& settings, const Bounds& bounds);
// Tiles whose build reads anything inside `b` (their border included), appended as x + z * tilesX.
void TilesTouching(const TileGrid& grid, const NavMeshBuildSettings& settings, const Bounds& b,
                   std::vector<int>& out);
// The voxel border a tile reads around itself.
int BorderCells(const NavMeshBuildSettings& settings);
float CellHeight(const NavMeshBuildSettings& settings);

// Builds one tile. Pure: reads only `input`, so any thread may run it.
TileData BuildTile(const BuildInput& input, int tx, int tz);

} // namespace rh::recast
