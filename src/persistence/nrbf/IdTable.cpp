/*
 * Maps signed object ids to record indexes through two direct tables, one per sign, with a hash
 * map behind them for ids at or above the dense limit. Insert and Find both split an id into sign
 * and magnitude, look in the direct table first and fall back to the map. kMissing marks a free
 * slot, so it cannot be stored as an index.
 */
#include "persistence/nrbf/IdTable.h"

#include <algorithm>

namespace rh::nrbf {

namespace {
// Widening to 64 bits before negating keeps the lowest int32 valid: -2147483648 gives 2147483648.
std::uint32_t Magnitude(std::int32_t id) {
    return id < 0 ? static_cast<std::uint32_t>(-(static_cast<std::int64_t>(id)))
                  : static_cast<std::uint32_t>(id);
}
} // namespace

std::vector<std::uint32_t>* IdTable::Dense(std::int32_t id, std::uint32_t& slot) {
    slot = Magnitude(id);
    return id < 0 ? &negative_ : &positive_;
}

const std::vector<std::uint32_t>* IdTable::Dense(std::int32_t id, std::uint32_t& slot) const {
    slot = Magnitude(id);
    return id < 0 ? &negative_ : &positive_;
}

bool IdTable::Insert(std::int32_t id, std::uint32_t index) {
    std::uint32_t slot;
    auto* table = Dense(id, slot);
    if (slot < table->size() && (*table)[slot] != kMissing)
        return false;
    if (!sparse_.empty() && sparse_.count(id))
        return false;
    // Growth at least doubles the table but stops at the limit, which still leaves room since slot
    // is below it: slot 100 in a table of 80 grows it to 160.
    if (slot < denseLimit_) {
        if (slot >= table->size())
            table->resize(std::min(std::max<std::size_t>(slot + 1, table->size() * 2), denseLimit_),
                          kMissing);
        (*table)[slot] = index;
    } else {
        sparse_.emplace(id, index);
    }
    ++count_;
    return true;
}

std::uint32_t IdTable::Find(std::int32_t id) const {
    std::uint32_t slot;
    const auto* table = Dense(id, slot);
    if (slot < table->size() && (*table)[slot] != kMissing)
        return (*table)[slot];
    if (sparse_.empty())
        return kMissing;
    auto it = sparse_.find(id);
    return it == sparse_.end() ? kMissing : it->second;
}

} // namespace rh::nrbf
