/*
 * Files items under the cells their bounds reach and keeps that filing current as they move or
 * leave. Place turns bounds into a cell range or marks the item large; Link and Unlink then add or
 * drop the id in those cells, so items_ must hold the range an item was linked with until it is
 * unlinked. Queries share one set of stamps, so a query must finish before the next begins on the
 * same grid.
 */
#include "platform/physics/UniformGrid.h"

namespace rh {

UniformGrid::UniformGrid(float cellSize, int maxCellsPerItem)
    : cellSize_(cellSize > 1e-3f ? cellSize : 1e-3f), inverseCell_(1.0f / cellSize_),
      maxCellsPerItem_(std::max(maxCellsPerItem, 1)) {}

UniformGrid::Item UniformGrid::Place(const Bounds& b) const {
    Item item;
    item.present = true;
    const Vector3 mn = b.min(), mx = b.max();
    // Floor rather than a plain cast, which rounds towards zero: with cells of 4, x = -1 gives
    // -0.25 and belongs to cell -1, not 0.
    const double fx0 = std::floor(static_cast<double>(mn.x) * inverseCell_);
    const double fz0 = std::floor(static_cast<double>(mn.z) * inverseCell_);
    const double fx1 = std::floor(static_cast<double>(mx.x) * inverseCell_);
    const double fz1 = std::floor(static_cast<double>(mx.z) * inverseCell_);
    // Non-finite or far-flung bounds would overflow the cell indices: such items are simply tested by
    // every query.
    constexpr double kLimit = 1 << 28;
    // Written as a negation so that NaN, which fails each comparison, lands here too. The cell
    // count stays in double because the product could pass the range of int. With a limit of 64, 8
    // by 8 cells are listed and 9 by 8 make the item large.
    if (!(std::fabs(fx0) < kLimit && std::fabs(fz0) < kLimit && std::fabs(fx1) < kLimit &&
          std::fabs(fz1) < kLimit) ||
        (fx1 - fx0 + 1) * (fz1 - fz0 + 1) > maxCellsPerItem_) {
        item.large = true;
        return item;
    }
    item.x0 = static_cast<int>(fx0);
    item.z0 = static_cast<int>(fz0);
    item.x1 = static_cast<int>(fx1);
    item.z1 = static_cast<int>(fz1);
    return item;
}

void UniformGrid::Link(std::uint32_t id, const Item& item, const Bounds& b) {
    if (item.large) {
        large_.push_back(id);
        return;
    }
    // Read before the x and z range is widened below: while that range is empty the heights are
    // only starting zeros, which must not be merged in.
    const bool first = maxX_ < minX_;
    minY_ = first ? b.min().y : std::min(minY_, b.min().y);
    maxY_ = first ? b.max().y : std::max(maxY_, b.max().y);
    for (int x = item.x0; x <= item.x1; ++x)
        for (int z = item.z0; z <= item.z1; ++z)
            cells_[Key(x, z)].push_back(id);
    if (maxX_ < minX_) {
        minX_ = item.x0;
        minZ_ = item.z0;
        maxX_ = item.x1;
        maxZ_ = item.z1;
    } else {
        minX_ = std::min(minX_, item.x0);
        minZ_ = std::min(minZ_, item.z0);
        maxX_ = std::max(maxX_, item.x1);
        maxZ_ = std::max(maxZ_, item.z1);
    }
}

void UniformGrid::Unlink(std::uint32_t id, const Item& item) {
    if (item.large) {
        std::erase(large_, id);
        return;
    }
    for (int x = item.x0; x <= item.x1; ++x)
        for (int z = item.z0; z <= item.z1; ++z) {
            auto it = cells_.find(Key(x, z));
            if (it == cells_.end())
                continue;
            auto& ids = it->second;
            if (auto pos = std::find(ids.begin(), ids.end(), id); pos != ids.end()) {
                *pos = ids.back(); // order inside a cell does not matter
                ids.pop_back();
            }
            if (ids.empty())
                cells_.erase(it);
        }
}

void UniformGrid::Insert(std::uint32_t id, const Bounds& b) {
    if (id >= items_.size()) {
        items_.resize(id + 1);
        stamps_.resize(id + 1, 0);
    }
    if (items_[id].present)
        Unlink(id, items_[id]);
    items_[id] = Place(b);
    Link(id, items_[id], b);
}

void UniformGrid::Update(std::uint32_t id, const Bounds& b) {
    if (!Contains(id)) {
        Insert(id, b);
        return;
    }
    Item next = Place(b);
    const Item& cur = items_[id];
    if (next.large == cur.large &&
        (next.large || (next.x0 == cur.x0 && next.z0 == cur.z0 && next.x1 == cur.x1 && next.z1 == cur.z1)))
        return;
    // cur refers to the stored item, so its old cells are cleared before the new range overwrites
    // it.
    Unlink(id, cur);
    items_[id] = next;
    Link(id, next, b);
}

void UniformGrid::Remove(std::uint32_t id) {
    if (!Contains(id))
        return;
    Unlink(id, items_[id]);
    items_[id] = Item{};
}

void UniformGrid::BeginQuery() const {
    // Items start with stamp 0, so 0 must not become the number of a query.
    if (++stamp_ == 0) { // wrapped: forget every old stamp
        std::fill(stamps_.begin(), stamps_.end(), 0);
        stamp_ = 1;
    }
}

bool UniformGrid::Visiting(std::uint32_t id) const {
    if (stamps_[id] == stamp_)
        return false;
    stamps_[id] = stamp_;
    return true;
}

} // namespace rh
