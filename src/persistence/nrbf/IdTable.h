#pragma once
#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace rh::nrbf {

// Object id -> record index. .NET numbers objects densely from 1 (value types negated), so ids up to a
// limit the stream's size sets go into two direct tables; anything larger a hostile file invents goes
// into a map, which keeps the tables from being blown up by one huge id.
class IdTable {
public:
    static constexpr std::uint32_t kMissing = 0xFFFFFFFFu;

    // Ids up to this magnitude go into the direct tables, which start with room for `expected`.
    void SetDenseLimit(std::size_t limit, std::size_t expected = 0) {
        denseLimit_ = limit;
        positive_.assign(std::min(expected, limit), kMissing);
        negative_.assign(std::min(expected, limit), kMissing);
    }
    // False when the id is already taken.
    bool Insert(std::int32_t id, std::uint32_t index);
    std::uint32_t Find(std::int32_t id) const;
    std::size_t size() const { return count_; }

private:
    std::vector<std::uint32_t>* Dense(std::int32_t id, std::uint32_t& slot);
    const std::vector<std::uint32_t>* Dense(std::int32_t id, std::uint32_t& slot) const;

    std::vector<std::uint32_t> positive_;
    std::vector<std::uint32_t> negative_;
    std::unordered_map<std::int32_t, std::uint32_t> sparse_;
    std::size_t count_ = 0;
    std::size_t denseLimit_ = 1 << 16;
};

} // namespace rh::nrbf
