#pragma once
#include "platform/math/Bounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

namespace rh {

// The broad phase: a uniform grid of square columns over the ground plane (x, z), each listing the items
// whose bounds reach into it. The camp is flat, so columns beat a 3D grid: a downward ray visits one
// cell. Items spanning too many cells (the terrain, the camera plane) live in a short list every query
// tests. Items are small integer ids; queries report each id once.
//
// Not thread-safe: queries stamp the items they visit.
class UniformGrid {
public:
    explicit UniformGrid(float cellSize = 4.0f, int maxCellsPerItem = 64);

    float cellSize() const { return cellSize_; }
    void Insert(std::uint32_t id, const Bounds& bounds);
    // Cheap when the item stays in the same cells.
    void Update(std::uint32_t id, const Bounds& bounds);
    void Remove(std::uint32_t id);
    bool Contains(std::uint32_t id) const { return id < items_.size() && items_[id].present; }

    // The items whose cells the segment origin + t·dir, t in [0, maxDistance], crosses, in order along
    // it (the large items first). After each cell, `stop(tExit)` may end the walk: every item reached
    // before `tExit` along the ray has been visited by then.
    template <class Visit, class Stop>
    void VisitRay(Vector3 origin, Vector3 unitDirection, float maxDistance, Visit&& visit, Stop&& stop) const;
    // The items whose cells meet `bounds`.
    template <class Visit> void VisitBounds(const Bounds& bounds, Visit&& visit) const;

private:
    struct Item {
        int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
        bool large = false;
        bool present = false;
    };
    static std::uint64_t Key(int x, int z) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) |
               static_cast<std::uint32_t>(z);
    }
    Item Place(const Bounds& b) const;
    void Link(std::uint32_t id, const Item& item, const Bounds& bounds);
    void Unlink(std::uint32_t id, const Item& item);
    bool Visiting(std::uint32_t id) const; // false when already visited by this query
    void BeginQuery() const;
    const std::vector<std::uint32_t>* Cell(int x, int z) const {
        auto it = cells_.find(Key(x, z));
        return it == cells_.end() ? nullptr : &it->second;
    }

    float cellSize_;
    float inverseCell_;
    int maxCellsPerItem_;
    std::vector<Item> items_;
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> cells_;
    std::vector<std::uint32_t> large_;
    // The cells that hold anything: rays are clipped to them. Grows only, which stays correct.
    int minX_ = 0, minZ_ = 0, maxX_ = -1, maxZ_ = -1;
    float minY_ = 0.0f, maxY_ = 0.0f; // and to the heights they span
    mutable std::vector<std::uint32_t> stamps_;
    mutable std::uint32_t stamp_ = 0;
};

template <class Visit, class Stop>
void UniformGrid::VisitRay(Vector3 o, Vector3 d, float maxDistance, Visit&& visit, Stop&& stop) const {
    BeginQuery();
    for (std::uint32_t id : large_)
        if (Visiting(id))
            visit(id);
    if (maxX_ < minX_ || !(maxDistance >= 0.0f))
        return;

    // Clip the segment to the occupied columns and heights (a slab test): a tap ray from the camera walks
    // only the cells it crosses low enough to meet anything.
    const float lo[3] = {minX_ * cellSize_, minZ_ * cellSize_, minY_};
    const float hi[3] = {(maxX_ + 1) * cellSize_, (maxZ_ + 1) * cellSize_, maxY_};
    const float p[3] = {o.x, o.z, o.y}, v[3] = {d.x, d.z, d.y};
    float t0 = 0.0f, t1 = maxDistance;
    for (int a = 0; a < 3; ++a) {
        if (!std::isfinite(p[a]))
            return;
        if (std::fabs(v[a]) < 1e-12f) {
            if (p[a] < lo[a] || p[a] > hi[a])
                return;
            continue;
        }
        float ta = (lo[a] - p[a]) / v[a], tb = (hi[a] - p[a]) / v[a];
        t0 = std::max(t0, std::min(ta, tb));
        t1 = std::min(t1, std::max(ta, tb));
    }
    if (t0 > t1)
        return;

    // Walk the columns (Amanatides and Woo) from t0 to t1.
    const float sx = o.x + d.x * t0, sz = o.z + d.z * t0;
    int x = std::clamp(static_cast<int>(std::floor(sx * inverseCell_)), minX_, maxX_);
    int z = std::clamp(static_cast<int>(std::floor(sz * inverseCell_)), minZ_, maxZ_);
    const int stepX = d.x > 0 ? 1 : -1, stepZ = d.z > 0 ? 1 : -1;
    const float inf = std::numeric_limits<float>::infinity();
    const float dtX = std::fabs(d.x) < 1e-12f ? inf : cellSize_ / std::fabs(d.x);
    const float dtZ = std::fabs(d.z) < 1e-12f ? inf : cellSize_ / std::fabs(d.z);
    float nextX = dtX == inf
                      ? inf
                      : t0 + ((stepX > 0 ? (x + 1) * cellSize_ - sx : sx - x * cellSize_) / std::fabs(d.x));
    float nextZ = dtZ == inf
                      ? inf
                      : t0 + ((stepZ > 0 ? (z + 1) * cellSize_ - sz : sz - z * cellSize_) / std::fabs(d.z));
    for (int guard = (maxX_ - minX_) + (maxZ_ - minZ_) + 3; guard > 0; --guard) {
        if (const auto* cell = Cell(x, z))
            for (std::uint32_t id : *cell)
                if (Visiting(id))
                    visit(id);
        float tExit = std::min({nextX, nextZ, t1});
        if (tExit >= t1 || stop(tExit))
            return;
        if (nextX <= nextZ) {
            x += stepX;
            nextX += dtX;
        } else {
            z += stepZ;
            nextZ += dtZ;
        }
        if (x < minX_ || x > maxX_ || z < minZ_ || z > maxZ_)
            return;
    }
}

template <class Visit> void UniformGrid::VisitBounds(const Bounds& b, Visit&& visit) const {
    BeginQuery();
    for (std::uint32_t id : large_)
        if (Visiting(id))
            visit(id);
    Item range = Place(b);
    if (range.large) {
        // A huge query: every item, through the cells that exist.
        for (const auto& [key, ids] : cells_)
            for (std::uint32_t id : ids)
                if (Visiting(id))
                    visit(id);
        return;
    }
    const int x0 = std::max(range.x0, minX_), x1 = std::min(range.x1, maxX_);
    const int z0 = std::max(range.z0, minZ_), z1 = std::min(range.z1, maxZ_);
    for (int x = x0; x <= x1; ++x)
        for (int z = z0; z <= z1; ++z)
            if (const auto* cell = Cell(x, z))
                for (std::uint32_t id : *cell)
                    if (Visiting(id))
                        visit(id);
}

} // namespace rh
