#pragma once
#include "platform/navigation/NavMeshTypes.h"
#include "platform/navigation/recast/TileBuild.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;

namespace rh::recast {

struct NavMeshFree {
    void operator()(dtNavMesh* p) const;
};
struct QueryFree {
    void operator()(dtNavMeshQuery* p) const;
};
struct CrowdFree {
    void operator()(dtCrowd* p) const;
};

// What a swap changed: the mesh's indices of the tiles that went and came (a polygon reference from
// before the swap into one of them is dead) and the grid cells they stand on.
struct SwappedTiles {
    std::vector<unsigned> indices;
    std::vector<std::pair<int, int>> cells; // x, z
    std::uint64_t generationBefore = 0;     // the mesh's generation before the swap
    bool empty() const { return indices.empty(); }
};

// A tiled Detour mesh with its query object and crowd. Lives on the main thread only: workers never see
// it, they build tiles that the main thread swaps in.
class RecastMeshData : public NavMeshData {
public:
    ~RecastMeshData() override;

    NavMeshBuildSettings settings;
    TileGrid grid;
    std::unique_ptr<dtNavMesh, NavMeshFree> mesh;
    std::unique_ptr<dtNavMeshQuery, QueryFree> query;
    std::unique_ptr<dtCrowd, CrowdFree> crowd;
    int crowdCapacity = 0;
    // Changes whenever the mesh's polygons may have (a reset, each swap): unique over every mesh of the
    // process, so a result remembered with it holds exactly while it is unchanged.
    std::uint64_t generation = 0;
    // Filter slots of the crowd by area mask (a crowd has 16).
    std::vector<int> crowdFilterMasks;

    // What the latest build asked for: later updates rebuild only the tiles their changes touch.
    bool requested = false;
    std::vector<NavMeshBuildSource> requestedSources;
    std::vector<CarveVolume> requestedCarves;

    // A fresh mesh for `grid` (all tiles empty), a query and an empty crowd of `capacity` agents.
    bool Reset(const NavMeshBuildSettings& s, const TileGrid& g, int capacity);
    // A new, empty crowd (agents must be added again).
    bool ResetCrowd(int capacity);
    // Replaces tiles on the main thread; tiles without data are only removed, and tiles built the same
    // as the ones in place are left as they are. Returns what changed; a change takes a new generation.
    SwappedTiles ApplyTiles(std::vector<TileData>& tiles);
    void NewGeneration();
    int CrowdFilter(int areaMask);
    int TileCountInMesh() const;
};

bool SameSettings(const NavMeshBuildSettings& a, const NavMeshBuildSettings& b);

} // namespace rh::recast
