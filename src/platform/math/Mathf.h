/*
 * Small float helpers for clamping, blending, rounding, wrapping and comparing, built on one
 * another and free of state.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <limits>

namespace rh::Mathf {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// The smallest positive float the platform keeps (denormals included), as the game's approximate test uses
// it.
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

// If lo is above hi, the result is hi, because the upper limit is applied last.
inline float Clamp(float v, float lo, float hi) {
    return std::min(std::max(v, lo), hi);
}
inline float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
inline int Clamp(int v, int lo, int hi) {
    return std::min(std::max(v, lo), hi);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float InverseLerp(float a, float b, float v) {
    // An empty range gives 0 instead of dividing by zero. Reversed ranges work: from 20 to 10, the
    // value 15 gives 0.5.
    return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}
inline int CeilToInt(float v) {
    return static_cast<int>(std::ceil(v));
}
// Rounds down below zero too: -1.5 gives -2, where a plain cast would give -1.
inline int FloorToInt(float v) {
    return static_cast<int>(std::floor(v));
}
// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
inline int RoundToInt(float v) {
    return static_cast<int>(std::nearbyint(v));
}
// Zero counts as positive; the result is never 0.
inline float Sign(float v) {
    return v >= 0.0f ? 1.0f : -1.0f;
}
inline float Repeat(float t, float length) {
    // Wraps negatives upward: t -1 with length 3 gives 2. The clamp catches rounding that lands
    // just outside; length must not be 0.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

// |a - b| < max(1e-6 * max(|a|, |b|), 8 * Epsilon): the game's one rule for "approximately equal".
inline bool Approximately(float a, float b) {
    // The fixed floor lets two zeros compare equal, since the test is strict and the relative part
    // would be 0.
    return std::fabs(b - a) < std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

inline float MoveTowards(float current, float target, float maxDelta) {
    // Landing exactly on the target prevents overshoot: from 9 towards 10 by 3 gives 10, from 0
    // gives 3.
    if (std::fabs(target - current) <= maxDelta)
        return target;
    return current + Sign(target - current) * maxDelta;
}

} // namespace rh::Mathf
