/*
 * Plain two-float vector arithmetic, by value; the compound operators, Distance and Lerp are built
 * on the basic operators, so a change there reaches them too.
 */
#pragma once
#include <cmath>

namespace rh {

struct Vector2 {
    float x = 0, y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    Vector2& operator*=(float s) { return *this = *this * s; }
    // Exact comparison: components that differ only by rounding make the vectors unequal.
    constexpr bool operator==(const Vector2&) const = default;

    float Magnitude() const { return std::sqrt(x * x + y * y); }
    // Avoids the square root, so compare it with a squared limit: (3, 4) gives 25, against 5 * 5.
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        // Clamping keeps the result from overshooting: from (0, 0) to (10, 20), 0.25 gives (2.5,
        // 5) and 3 gives (10, 20).
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return a + (b - a) * t;
    }
};

inline constexpr Vector2 operator*(float s, Vector2 v) {
    return v * s;
}

} // namespace rh
