#pragma once
#include <cstdint>
#include <string>

namespace rh {

// Seeded random numbers: a PCG32 generator (64-bit state, 32-bit output) with every mapping to ranges
// done here, so one seed gives the same numbers on every platform and standard library. Not shared
// between threads; the game draws from the main thread.
class Random {
public:
    static constexpr std::uint64_t DefaultStream = 0xda3e39cb94b95bdbULL;

    explicit Random(std::uint64_t seed = 0, std::uint64_t stream = DefaultStream) { Seed(seed, stream); }

    // The current engine context's generator (defined with EngineContext): an engine's is seeded from its
    // seed (--seed), a thread without an engine gets one seeded unpredictably.
    static Random& Global();
    // A seed that differs from run to run: the clock mixed with the system's entropy source.
    static std::uint64_t UnpredictableSeed();

    void Seed(std::uint64_t seed, std::uint64_t stream = DefaultStream);

    std::uint32_t NextUInt32();
    // In [minInclusive, maxExclusive), uniformly; minInclusive when maxExclusive <= minInclusive.
    int RangeInt(int minInclusive, int maxExclusive);
    // In [minInclusive, maxInclusive]; the bounds may come in either order.
    float RangeFloat(float minInclusive, float maxInclusive);
    // In [0, 1], both ends included.
    float Value();
    // A version-4 GUID drawn from this generator: "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx", lowercase,
    // y one of 8, 9, a, b.
    std::string NewGuid();

private:
    std::uint64_t state_ = 0;
    std::uint64_t increment_ = 0;
};

} // namespace rh
