#include "platform/services/Random.h"

#include <algorithm>
#include <chrono>
#include <random>

namespace rh {

std::uint64_t Random::UnpredictableSeed() {
    std::uint64_t seed =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    try {
        std::random_device device;
        seed ^= (static_cast<std::uint64_t>(device()) << 32) | device();
    } catch (...) {
        // No entropy source: the clock alone still differs from run to run.
    }
    return seed;
}

void Random::Seed(std::uint64_t seed, std::uint64_t stream) {
    // The reference PCG32 seeding, so the stream matches the published generator.
    state_ = 0;
    increment_ = (stream << 1u) | 1u;
    NextUInt32();
    state_ += seed;
    NextUInt32();
}

std::uint32_t Random::NextUInt32() {
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + increment_;
    const auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<std::uint32_t>(old >> 59u);
    return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

int Random::RangeInt(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive)
        return minInclusive;
    const auto range = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) -
                                                  static_cast<std::int64_t>(minInclusive));
    // Draws below `threshold` would favour the low residues; dropping them keeps every value equally likely.
    const std::uint32_t threshold = (0u - range) % range;
    std::uint32_t draw = NextUInt32();
    while (draw < threshold)
        draw = NextUInt32();
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + draw % range);
}

float Random::Value() {
    // 24 bits: every result is an exact float, and both 0 and 1 are reachable.
    return static_cast<float>(NextUInt32() >> 8u) / static_cast<float>(0xFFFFFFu);
}

float Random::RangeFloat(float minInclusive, float maxInclusive) {
    const double t = Value();
    // In double, so a span as wide as the whole float range does not overflow.
    const double v = minInclusive + (static_cast<double>(maxInclusive) - minInclusive) * t;
    const float lo = std::min(minInclusive, maxInclusive), hi = std::max(minInclusive, maxInclusive);
    return std::clamp(static_cast<float>(v), lo, hi);
}

std::string Random::NewGuid() {
    unsigned char bytes[16];
    for (int i = 0; i < 16; i += 4) {
        const std::uint32_t draw = NextUInt32();
        for (int b = 0; b < 4; ++b)
            bytes[i + b] = static_cast<unsigned char>(draw >> (8 * b));
    }
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0Fu) | 0x40u); // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3Fu) | 0x80u); // RFC 4122 variant
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text.push_back('-');
        text.push_back(hex[bytes[i] >> 4u]);
        text.push_back(hex[bytes[i] & 0x0Fu]);
    }
    return text;
}

} // namespace rh
