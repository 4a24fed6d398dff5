#pragma once

namespace rh {

// Layer masks are 32-bit ints, one bit per layer 0..31 (so -1 is every layer, as authored data writes it).
namespace LayerMask {
inline constexpr int Everything = -1;
inline constexpr int Nothing = 0;
// The mask of one layer; 0 for a layer outside 0..31.
constexpr int Bit(int layer) {
    return layer >= 0 && layer < 32 ? static_cast<int>(1u << static_cast<unsigned>(layer)) : 0;
}
} // namespace LayerMask

constexpr bool InMask(int mask, int layer) {
    return (mask & LayerMask::Bit(layer)) != 0;
}

} // namespace rh
