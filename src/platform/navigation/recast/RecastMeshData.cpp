/*
 * Owns a Detour mesh with the query and crowd that point into it, and swaps finished tiles into
 * that mesh. Reset makes all three from a grid and must succeed before ApplyTiles has anything to
 * work on, while ResetCrowd can replace the crowd alone. A reset or an effective swap takes a new
 * generation number, by which holders of old results notice that polygons may have changed.
 */
#include "platform/navigation/recast/RecastMeshData.h"

#include "platform/io/Log.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace rh::recast {

// Detour allocates these objects with its own allocator, so they must go back through the matching
// dtFree call and not through delete.
void NavMeshFree::operator()(dtNavMesh* p) const {
    dtFreeNavMesh(p);
}
void QueryFree::operator()(dtNavMeshQuery* p) const {
    dtFreeNavMeshQuery(p);
}
void CrowdFree::operator()(dtCrowd* p) const {
    dtFreeCrowd(p);
}

RecastMeshData::~RecastMeshData() {
    // The crowd and the query point into the mesh.
    crowd.reset();
    query.reset();
    mesh.reset();
}

// The floats are compared exactly. Equal settings let an update keep the tiles in place, so a
// setting that shapes tiles has to be compared here or old and new tiles would mix.
bool SameSettings(const NavMeshBuildSettings& a, const NavMeshBuildSettings& b) {
    return a.agentTypeID == b.agentTypeID && a.agentRadius == b.agentRadius &&
           a.agentHeight == b.agentHeight && a.agentSlope == b.agentSlope && a.agentClimb == b.agentClimb &&
           a.voxelSize == b.voxelSize && a.tileSize == b.tileSize && a.minRegionArea == b.minRegionArea;
}

namespace {
// Finds the smallest number of bits that can index v values: 1 gives 0, 5 gives 3 and 8 gives 3.
int Log2Ceil(int v) {
    int bits = 0;
    while ((1 << bits) < v)
        ++bits;
    return bits;
}
} // namespace

void RecastMeshData::NewGeneration() {
    static std::atomic<std::uint64_t> next{0};
    // Counting starts at 1, so 0 remains the mark of a mesh that was never reset.
    generation = ++next;
}

bool RecastMeshData::Reset(const NavMeshBuildSettings& s, const TileGrid& g, int capacity) {
    NewGeneration();
    crowd.reset();
    query.reset();
    mesh.reset();
    settings = s;
    grid = g;
    crowdFilterMasks.clear();

    dtNavMeshParams params{};
    params.orig[0] = g.originX;
    params.orig[1] = g.minY;
    params.orig[2] = g.originZ;
    params.tileWidth = g.tileWorld;
    params.tileHeight = g.tileWorld;
    // Detour packs salt, tile and polygon into one 32-bit reference and refuses fewer than 10 salt
    // bits, which leaves 22 to share. Six tiles take 3 bits, so there is room for 8 tiles of up to
    // 524288 polygons each.
    const int tileBits = std::max(Log2Ceil(g.TileCount()), 0);
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << (22 - tileBits);
    mesh.reset(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(&params))) {
        Log::Error("Navigation: cannot create a mesh of " + std::to_string(g.TileCount()) + " tiles");
        mesh.reset();
        return false;
    }
    query.reset(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(mesh.get(), 4096))) {
        query.reset();
        return false;
    }
    return ResetCrowd(capacity);
}

bool RecastMeshData::ResetCrowd(int capacity) {
    crowd.reset();
    crowdFilterMasks.clear();
    if (!mesh)
        return false;
    // The raised value is stored, so a later reset that passes crowdCapacity back gets the same
    // size.
    crowdCapacity = std::max(capacity, 16);
    crowd.reset(dtAllocCrowd());
    if (!crowd || !crowd->init(crowdCapacity, std::max(settings.agentRadius, 0.1f) * 2.0f, mesh.get())) {
        crowd.reset();
        return false;
    }
    // The avoidance presets, low to high quality (index 3 is what agents use).
    dtObstacleAvoidanceParams p;
    // Starting from the library's own preset keeps its values for the fields that are not set
    // below.
    std::memcpy(&p, crowd->getObstacleAvoidanceParams(0), sizeof(p));
    p.velBias = 0.5f;
    p.adaptiveDivs = 5;
    p.adaptiveRings = 2;
    p.adaptiveDepth = 1;
    crowd->setObstacleAvoidanceParams(0, &p);
    p.adaptiveDivs = 5;
    p.adaptiveRings = 2;
    p.adaptiveDepth = 2;
    crowd->setObstacleAvoidanceParams(1, &p);
    p.adaptiveDivs = 7;
    p.adaptiveRings = 2;
    p.adaptiveDepth = 3;
    crowd->setObstacleAvoidanceParams(2, &p);
    p.adaptiveDivs = 7;
    p.adaptiveRings = 3;
    p.adaptiveDepth = 3;
    crowd->setObstacleAvoidanceParams(3, &p);
    return true;
}

SwappedTiles RecastMeshData::ApplyTiles(std::vector<TileData>& tiles) {
    SwappedTiles swapped;
    std::vector<unsigned>& replaced = swapped.indices;
    swapped.generationBefore = generation;
    if (!mesh)
        return swapped;
    for (TileData& t : tiles) {
        const dtMeshTile* old = mesh->getTileAt(t.x, t.z, 0);
        // A rebuild reaches beyond the change by the agents' radius: the tiles it built the same as
        // before stay, and so do the polygon references of everyone walking on them.
        if (old && t.data && old->dataSize == t.size && std::memcmp(old->data, t.data.get(), t.size) == 0)
            continue;
        if (!old && !t.data)
            continue;
        swapped.cells.emplace_back(t.x, t.z);
        if (old) {
            // The index has to be read before the removal, while the old tile still has a valid
            // reference. It may appear twice in the list when the new tile takes the freed place.
            replaced.push_back(mesh->decodePolyIdTile(mesh->getTileRef(old)));
            mesh->removeTile(mesh->getTileRef(old), nullptr, nullptr);
        }
        if (!t.data)
            continue;
        dtTileRef added = 0;
        // With DT_TILE_FREE_DATA the mesh frees the buffer itself, but only once the tile was
        // accepted. After a failure the unique_ptr still owns the buffer and frees it.
        if (dtStatusSucceed(mesh->addTile(t.data.get(), t.size, DT_TILE_FREE_DATA, 0, &added))) {
            (void)t.data.release(); // the mesh owns it now
            replaced.push_back(mesh->decodePolyIdTile(added));
        } else {
            Log::Error("Navigation: tile " + std::to_string(t.x) + "," + std::to_string(t.z) +
                       " could not be added");
        }
    }
    if (!swapped.empty())
        NewGeneration();
    return swapped;
}

int RecastMeshData::CrowdFilter(int areaMask) {
    for (size_t i = 0; i < crowdFilterMasks.size(); ++i)
        if (crowdFilterMasks[i] == areaMask)
            return static_cast<int>(i);
    if (!crowd)
        return 0;
    if (crowdFilterMasks.size() >= DT_CROWD_MAX_QUERY_FILTER_TYPE)
        return 0; // more distinct masks than a crowd holds: share the first one
    // A mask's position in crowdFilterMasks is its filter slot in the crowd, so the list may only
    // grow at its end until the crowd is replaced.
    const int slot = static_cast<int>(crowdFilterMasks.size());
    crowdFilterMasks.push_back(areaMask);
    dtQueryFilter* f = crowd->getEditableFilter(slot);
    f->setIncludeFlags(FilterFlags(areaMask));
    f->setExcludeFlags(0);
    return slot;
}

int RecastMeshData::TileCountInMesh() const {
    if (!mesh)
        return 0;
    int n = 0;
    // The const pointer selects Detour's public getTile; the overload for a non-const mesh is
    // private.
    const dtNavMesh* m = mesh.get();
    for (int i = 0; i < m->getMaxTiles(); ++i) {
        const dtMeshTile* t = m->getTile(i);
        // Detour keeps a fixed array of tile places, and an empty one has no header.
        if (t && t->header)
            ++n;
    }
    return n;
}

} // namespace rh::recast
