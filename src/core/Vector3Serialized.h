#pragma once

namespace rh {

// A position or Euler rotation as written to the save file. A value: copied, never shared.
struct Vector3Serialized {
    float x = 0;
    float y = 0;
    float z = 0;

    constexpr Vector3Serialized() = default;
    constexpr Vector3Serialized(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr bool operator==(const Vector3Serialized&) const = default;

    template <class V> static void Fields(V& v) {
        v("x", &Vector3Serialized::x);
        v("y", &Vector3Serialized::y);
        v("z", &Vector3Serialized::z);
    }
};

} // namespace rh
