/*
 * A small matrix type that composes transforms and applies them to points; vectors are columns, so
 * in a product the right-hand matrix acts first.
 */
#pragma once
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <array>
#include <cmath>

namespace rh {

// Column-major 4x4 matrix as OpenGL reads it: m[column * 4 + row].
struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int col) { return m[static_cast<size_t>(col * 4 + row)]; }
    float at(int row, int col) const { return m[static_cast<size_t>(col * 4 + row)]; }

    Mat4 operator*(const Mat4& b) const {
        Mat4 r;
        // Builds into a separate result, so a matrix can be multiplied by itself or assigned back
        // to an operand.
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row) {
                float s = 0;
                for (int k = 0; k < 4; ++k)
                    s += at(row, k) * b.at(k, c);
                r.at(row, c) = s;
            }
        return r;
    }
    // Takes w as 1 and ignores the bottom row: translation applies, but there is no perspective
    // divide.
    Vector3 TransformPoint(Vector3 p) const {
        return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
                at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
                at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
    }

    // Translation * rotation * scale.
    static Mat4 TRS(Vector3 t, Quaternion q, Vector3 s) {
        Mat4 r;
        // The columns are the images of the scaled axes. With no rotation, scale 2 and t = (5, 0,
        // 0), the point (1, 0, 0) maps to (7, 0, 0).
        Vector3 cx = q * Vector3(s.x, 0, 0), cy = q * Vector3(0, s.y, 0), cz = q * Vector3(0, 0, s.z);
        r.m = {cx.x, cx.y, cx.z, 0, cy.x, cy.y, cy.z, 0, cz.x, cz.y, cz.z, 0, t.x, t.y, t.z, 1};
        return r;
    }
};

} // namespace rh
