/*
 * Turns plain build sources into Detour tiles. SolidFromSource and CarveFromBox make world-space
 * shapes, MakeGrid cuts the bounds into tiles, TilesTouching picks the tiles a region affects, and
 * BuildTile runs the Recast steps for one tile: fill voxels, filter, erode, carve, then regions,
 * contours, polygons and tile data. Voxel and border sizes come from the same small helpers
 * throughout, which keeps the grid, the tile choice and the build in step. No state is kept
 * between calls.
 */
#include "platform/navigation/recast/TileBuild.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>

namespace rh::recast {

// dtCreateNavMeshData allocates through Detour's allocator, so its buffer has to go back through
// dtFree and not delete.
void DetourFree::operator()(unsigned char* p) const {
    dtFree(p);
}

// Numbers move up by one because Recast keeps 0 for RC_NULL_AREA: area 0 is stored as 1 and area 2
// as 3. Area 1 and negative numbers become 0, and large ones stop at RC_WALKABLE_AREA, 63.
unsigned char RecastArea(int area) {
    if (area == 1 || area < 0)
        return RC_NULL_AREA;
    return static_cast<unsigned char>(std::min(area + 1, static_cast<int>(RC_WALKABLE_AREA)));
}

// Undoes the shift of RecastArea before picking the bit: stored area 3 gives 2, hence flag 4.
// Detour flags have 16 bits, so areas from 15 up share the top one and a mask can't tell them
// apart.
unsigned short AreaFlags(int recastArea) {
    const int area = std::clamp(recastArea - 1, 0, 15);
    return static_cast<unsigned short>(1u << static_cast<unsigned>(area));
}

unsigned short FilterFlags(int areaMask) {
    return static_cast<unsigned short>(static_cast<unsigned>(areaMask) & 0xffffu);
}

namespace {

Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

float CellSize(const NavMeshBuildSettings& s) {
    return std::max(s.voxelSize, 0.01f);
}

// Rounded up so that erosion keeps at least the agent's radius: 0.5 at voxel size 0.15 is 3.33, so
// 4 cells.
int WalkableRadius(const NavMeshBuildSettings& s) {
    return static_cast<int>(std::ceil(std::max(s.agentRadius, 0.0f) / CellSize(s)));
}

template <class T, void (*Free)(T*)> struct RcDeleter {
    void operator()(T* p) const { Free(p); }
};
template <class T, void (*Free)(T*)> using RcPtr = std::unique_ptr<T, RcDeleter<T, Free>>;

// The solid's extent along the vertical line through (x, z): bottom, top and the top's normal.
bool VerticalExtent(const SolidShape& s, float x, float z, float& bottom, float& top, float& topNormalY) {
    // The rays start one unit beyond the bounds, so they begin outside the solid. A box from 0 to
    // 3 is hit from 4 at distance 1, giving top 3, and from -1 at distance 1, giving bottom 0.
    const float above = s.bounds.max().y + 1.0f, below = s.bounds.min().y - 1.0f;
    const Vector3 from(x, above, z), up(x, below, z);
    std::optional<ShapeHit> down, rise;
    switch (s.shape) {
    case NavMeshBuildSourceShape::Box:
        down = IntersectRay(from, Vector3::down(), s.box);
        rise = IntersectRay(up, Vector3::up(), s.box);
        break;
    case NavMeshBuildSourceShape::Sphere:
        down = IntersectRay(from, Vector3::down(), s.sphere);
        rise = IntersectRay(up, Vector3::up(), s.sphere);
        break;
    case NavMeshBuildSourceShape::Capsule:
        down = IntersectRay(from, Vector3::down(), s.capsule);
        rise = IntersectRay(up, Vector3::up(), s.capsule);
        break;
    default:
        return false;
    }
    if (!down || !rise)
        return false;
    top = above - down->distance;
    bottom = below + rise->distance;
    topNormalY = down->normal.y;
    return top >= bottom;
}

// Solids are filled from bottom to top, never just their surfaces: the ground under a building is
// covered by the building, so nothing walkable stays inside a closed box.
void FillSolid(rcContext* ctx, rcHeightfield& hf, const SolidShape& s, float walkableCos, int climbCells) {
    const float cs = hf.cs, ch = hf.ch;
    const Vector3 mn = s.bounds.min(), mx = s.bounds.max();
    const int x0 = std::max(0, static_cast<int>(std::floor((mn.x - hf.bmin[0]) / cs)));
    const int x1 = std::min(hf.width - 1, static_cast<int>(std::floor((mx.x - hf.bmin[0]) / cs)));
    const int z0 = std::max(0, static_cast<int>(std::floor((mn.z - hf.bmin[2]) / cs)));
    const int z1 = std::min(hf.height - 1, static_cast<int>(std::floor((mx.z - hf.bmin[2]) / cs)));
    const unsigned char area = RecastArea(s.area);
    const float maxHeight = hf.bmax[1] - hf.bmin[1];
    auto addColumn = [&](int x, int z, float bottom, float top, float ny) {
        bottom -= hf.bmin[1];
        top -= hf.bmin[1];
        if (top < 0.0f || bottom > maxHeight)
            return;
        // Rounds outward to whole voxels: with ch 0.125, heights 0.3 to 0.7 give 2 and 6. The lo +
        // 1 below gives a flat solid one voxel of thickness.
        const int lo = std::clamp(static_cast<int>(std::floor(bottom / ch)), 0, RC_SPAN_MAX_HEIGHT);
        const int hi = std::clamp(static_cast<int>(std::ceil(top / ch)), lo + 1, RC_SPAN_MAX_HEIGHT);
        // Steep tops are added as unwalkable rather than skipped, since they still block. Where
        // spans merge with tops within climbCells, Recast keeps the higher area number, so a
        // walkable area wins over RC_NULL_AREA.
        rcAddSpan(ctx, hf, x, z, static_cast<unsigned short>(lo), static_cast<unsigned short>(hi),
                  ny >= walkableCos ? area : RC_NULL_AREA, climbCells);
    };
    if (s.shape == NavMeshBuildSourceShape::Box) {
        // Most colliders are boxes standing upright (turned about the vertical at most): every column
        // inside the footprint then spans the same heights, so no ray is needed per voxel column.
        const Vector3 up = s.box.rotation * Vector3::up();
        if (up.y >= 1.0f - 1e-6f) {
            const Vector3 ax = s.box.rotation * Vector3::right();
            const Vector3 az = s.box.rotation * Vector3::forward();
            const Vector3 h = s.box.halfExtents;
            const float bottom = s.box.center.y - h.y, top = s.box.center.y + h.y;
            for (int z = z0; z <= z1; ++z) {
                const float dz = hf.bmin[2] + (static_cast<float>(z) + 0.5f) * cs - s.box.center.z;
                for (int x = x0; x <= x1; ++x) {
                    const float dx = hf.bmin[0] + (static_cast<float>(x) + 0.5f) * cs - s.box.center.x;
                    if (std::fabs(dx * ax.x + dz * ax.z) > h.x || std::fabs(dx * az.x + dz * az.z) > h.z)
                        continue;
                    addColumn(x, z, bottom, top, up.y);
                }
            }
            return;
        }
    }
    for (int z = z0; z <= z1; ++z) {
        const float wz = hf.bmin[2] + (static_cast<float>(z) + 0.5f) * cs;
        for (int x = x0; x <= x1; ++x) {
            const float wx = hf.bmin[0] + (static_cast<float>(x) + 0.5f) * cs;
            float bottom = 0, top = 0, ny = 0;
            if (VerticalExtent(s, wx, wz, bottom, top, ny))
                addColumn(x, z, bottom, top, ny);
        }
    }
}

void Carve(rcContext* ctx, rcCompactHeightfield& chf, const CarveVolume& c, float grow) {
    // The footprint of the upright box, grown by the agent radius: erosion has already run.
    const Vector3 h = c.box.halfExtents;
    const Vector3 ax = c.box.rotation * Vector3(h.x + grow, 0, 0);
    const Vector3 az = c.box.rotation * Vector3(0, 0, h.z + grow);
    const Vector3 corners[4] = {c.box.center - ax - az, c.box.center + ax - az, c.box.center + ax + az,
                                c.box.center - ax + az};
    float verts[12];
    // Recast wants the polygon's points counter-clockwise seen from above; either order covers the same
    // cells for a convex footprint, so only the winding of a mirrored rotation is corrected.
    const bool flip = Vector3::Cross(ax, az).y > 0.0f;
    for (int i = 0; i < 4; ++i) {
        const Vector3& p = corners[flip ? 3 - i : i];
        verts[i * 3 + 0] = p.x;
        verts[i * 3 + 1] = p.y;
        verts[i * 3 + 2] = p.z;
    }
    rcMarkConvexPolyArea(ctx, verts, 4, c.bounds.min().y - grow, c.bounds.max().y, RC_NULL_AREA, chf);
}

} // namespace

// On false, shape and area are already written but the bounds are not, so the caller has to drop
// `out`.
bool SolidFromSource(const NavMeshBuildSource& src, SolidShape& out) {
    out.shape = src.shape;
    out.area = src.area;
    const Vector3 scale = Abs(src.scale);
    switch (src.shape) {
    case NavMeshBuildSourceShape::Box:
        out.box = {src.position, src.rotation, Vector3::Scale(Abs(src.size), scale) * 0.5f};
        out.bounds = AxisAlignedBounds(out.box);
        return true;
    case NavMeshBuildSourceShape::Sphere:
        out.sphere = {src.position, std::fabs(src.size.x) * 0.5f * std::max({scale.x, scale.y, scale.z})};
        out.bounds = AxisAlignedBounds(out.sphere);
        return true;
    case NavMeshBuildSourceShape::Capsule: {
        const float r = std::fabs(src.size.x) * 0.5f * std::max(scale.x, scale.z);
        // Half the length of the core segment, without the caps: diameter 1 and length 2 give r
        // 0.5 and half 0.5. A length below the diameter gives 0, which is a sphere.
        const float half = std::max(std::fabs(src.size.y) * scale.y * 0.5f - r, 0.0f);
        const Vector3 axis = src.rotation * Vector3::up();
        out.capsule = {src.position - axis * half, src.position + axis * half, r};
        out.bounds = AxisAlignedBounds(out.capsule);
        return true;
    }
    default:
        return false;
    }
}

CarveVolume CarveFromBox(const OrientedBox& box) {
    return {box, AxisAlignedBounds(box)};
}

float CellHeight(const NavMeshBuildSettings& s) {
    return CellSize(s) * 0.5f;
}

// Erosion also eats inward from the edge of the voxel field, so the border has to be wider than
// the radius to keep that out of the tile proper. Radius 1 at voxel size 0.25 gives 4 + 3 = 7.
int BorderCells(const NavMeshBuildSettings& s) {
    return WalkableRadius(s) + 3;
}

TileGrid MakeGrid(const NavMeshBuildSettings& s, const Bounds& bounds) {
    TileGrid g;
    const float cs = CellSize(s);
    g.tileCells = std::clamp(s.tileSize, 16, 1024);
    // Tile bits and polygon bits share 22 bits of a reference; keep at least 2^10 polygons per tile.
    for (;;) {
        g.tileWorld = static_cast<float>(g.tileCells) * cs;
        // For example, 1600 by 1600 units with 64 cells of 0.25 gives tiles of 16 and a 100 by 100
        // grid, above 4096, so the cells double to 128 and 50 by 50 fits. Bounds without width
        // still get one tile.
        g.tilesX = std::max(1, static_cast<int>(std::ceil(bounds.size().x / g.tileWorld)));
        g.tilesZ = std::max(1, static_cast<int>(std::ceil(bounds.size().z / g.tileWorld)));
        if (g.TileCount() <= (1 << 12) || g.tileCells >= 1024)
            break;
        g.tileCells *= 2;
    }
    g.originX = bounds.min().x;
    g.originZ = bounds.min().z;
    g.minY = bounds.min().y;
    g.maxY = std::max(bounds.max().y, bounds.min().y + s.agentHeight);
    return g;
}

void TilesTouching(const TileGrid& g, const NavMeshBuildSettings& s, const Bounds& b, std::vector<int>& out) {
    const float border = static_cast<float>(BorderCells(s)) * CellSize(s);
    const int x0 = std::max(0, static_cast<int>(std::floor((b.min().x - border - g.originX) / g.tileWorld)));
    const int x1 =
        std::min(g.tilesX - 1, static_cast<int>(std::floor((b.max().x + border - g.originX) / g.tileWorld)));
    const int z0 = std::max(0, static_cast<int>(std::floor((b.min().z - border - g.originZ) / g.tileWorld)));
    const int z1 =
        std::min(g.tilesZ - 1, static_cast<int>(std::floor((b.max().z + border - g.originZ) / g.tileWorld)));
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x)
            out.push_back(x + z * g.tilesX);
}

// Each early return hands back the tile's x and z with null data and size 0, for a failed step as
// well as for a tile without anything to walk on.
TileData BuildTile(const BuildInput& in, int tx, int tz) {
    TileData result;
    result.x = tx;
    result.z = tz;
    const NavMeshBuildSettings& s = in.settings;
    const TileGrid& g = in.grid;
    const float cs = CellSize(s), ch = CellHeight(s);
    const int border = BorderCells(s);
    // Height rounds up and climb rounds down, so both err on the strict side: at ch 0.125, height
    // 2 gives 16 and climb 0.4 gives 3.
    const int walkableHeight = static_cast<int>(std::ceil(s.agentHeight / ch));
    const int walkableClimb = static_cast<int>(std::floor(s.agentClimb / ch));
    const int walkableRadius = WalkableRadius(s);

    float tmin[3] = {g.originX + static_cast<float>(tx) * g.tileWorld, g.minY,
                     g.originZ + static_cast<float>(tz) * g.tileWorld};
    float tmax[3] = {tmin[0] + g.tileWorld, g.maxY, tmin[2] + g.tileWorld};
    float bmin[3] = {tmin[0] - static_cast<float>(border) * cs, tmin[1],
                     tmin[2] - static_cast<float>(border) * cs};
    float bmax[3] = {tmax[0] + static_cast<float>(border) * cs, tmax[1],
                     tmax[2] + static_cast<float>(border) * cs};
    const Bounds reach =
        Bounds::FromMinMax({bmin[0], bmin[1] - 1.0f, bmin[2]}, {bmax[0], bmax[1] + 1.0f, bmax[2]});
    const int size = g.tileCells + border * 2;

    // Timers and logging off; the library still needs a context to call.
    rcContext context(false);
    rcContext* ctx = &context;
    RcPtr<rcHeightfield, rcFreeHeightField> hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(ctx, *hf, size, size, bmin, bmax, cs, ch))
        return result;
    // The small allowance lets a slope exactly at the limit pass despite rounding; at limit 0 the
    // threshold is 0.9999 and a flat top with normal 1 still counts.
    const float walkableCos = std::cos(std::clamp(s.agentSlope, 0.0f, 90.0f) * 3.14159265f / 180.0f) - 1e-4f;
    bool any = false;
    for (const SolidShape& solid : in.solids)
        if (solid.bounds.Intersects(reach)) {
            FillSolid(ctx, *hf, solid, walkableCos, walkableClimb);
            any = true;
        }
    if (!any)
        return result;

    // This filter can make low steps walkable again, so it runs before the two that remove ledges
    // and spots without headroom.
    rcFilterLowHangingWalkableObstacles(ctx, walkableClimb, *hf);
    rcFilterLedgeSpans(ctx, walkableHeight, walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(ctx, walkableHeight, *hf);

    RcPtr<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(ctx, walkableHeight, walkableClimb, *hf, *chf))
        return result;
    hf.reset();
    if (!rcErodeWalkableArea(ctx, walkableRadius, *chf))
        return result;
    // Carving follows erosion; the other way round, the hole would be widened by the radius twice.
    for (const CarveVolume& c : in.carves)
        if (c.bounds.Intersects(reach))
            Carve(ctx, *chf, c, s.agentRadius);

    const int minRegion = static_cast<int>(std::max(s.minRegionArea, 0.0f) / (cs * cs));
    // Layer regions need no distance field, unlike rcBuildRegions. The border cells are kept out
    // of the tile's regions, and minRegion is in cells: area 2 at voxel size 0.25 is 32.
    if (!rcBuildLayerRegions(ctx, *chf, border, minRegion))
        return result;
    RcPtr<rcContourSet, rcFreeContourSet> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(ctx, *chf, 1.3f, static_cast<int>(12.0f / cs), *cset))
        return result;
    if (cset->nconts == 0)
        return result;
    RcPtr<rcPolyMesh, rcFreePolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(ctx, *cset, DT_VERTS_PER_POLYGON, *pmesh) || pmesh->npolys == 0)
        return result;
    RcPtr<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(ctx, *pmesh, *chf, cs * 12.0f, ch * 2.0f, *dmesh))
        return result;
    // Polygons store 16-bit vertex indices, with 0xffff reserved for an unused slot.
    if (pmesh->nverts >= 0xffff)
        return result;

    // Recast leaves the flags at 0, and a Detour filter passes a polygon just when it shares a
    // flag with the include mask, so without this step no query would find anything.
    for (int i = 0; i < pmesh->npolys; ++i)
        pmesh->flags[i] = pmesh->areas[i] == RC_NULL_AREA ? 0 : AreaFlags(pmesh->areas[i]);

    dtNavMeshCreateParams p{};
    p.verts = pmesh->verts;
    p.vertCount = pmesh->nverts;
    p.polys = pmesh->polys;
    p.polyAreas = pmesh->areas;
    p.polyFlags = pmesh->flags;
    p.polyCount = pmesh->npolys;
    p.nvp = pmesh->nvp;
    p.detailMeshes = dmesh->meshes;
    p.detailVerts = dmesh->verts;
    p.detailVertsCount = dmesh->nverts;
    p.detailTris = dmesh->tris;
    p.detailTriCount = dmesh->ntris;
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentClimb;
    p.tileX = tx;
    p.tileY = tz;
    p.tileLayer = 0;
    // rcBuildContours has already taken the border off these bounds, so they are the tile's own.
    rcVcopy(p.bmin, pmesh->bmin);
    rcVcopy(p.bmax, pmesh->bmax);
    p.cs = cs;
    p.ch = ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&p, &data, &dataSize))
        return result;
    result.data.reset(data);
    result.size = dataSize;
    return result;
}

} // namespace rh::recast
