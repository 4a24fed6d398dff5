/*
 * Builds rotations from angles, an axis or a direction, reads them back as angles, and blends and
 * compares them. Euler and EulerAngles are a pair: both assume the order qy * qx * qz, so a change
 * to one must be matched in the other. A quaternion and its negation are the same rotation, which
 * is why Slerp and Angle look at the sign of the dot product.
 */
#include "platform/math/Quaternion.h"

#include "platform/math/Mathf.h"

#include <cmath>

namespace rh {

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    // Quaternions hold half angles, so a 90 degree yaw gives sin 45 in y and cos 45 in w.
    const float hx = xDeg * Mathf::Deg2Rad * 0.5f, hy = yDeg * Mathf::Deg2Rad * 0.5f,
                hz = zDeg * Mathf::Deg2Rad * 0.5f;
    const float cx = std::cos(hx), sx = std::sin(hx);
    const float cy = std::cos(hy), sy = std::sin(hy);
    const float cz = std::cos(hz), sz = std::sin(hz);
    // q = qy * qx * qz
    return {cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz, cy * cx * sz - sy * sx * cz,
            cy * cx * cz + sy * sx * sz};
}

Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
    Vector3 n = axis.Normalized();
    float h = deg * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quaternion Quaternion::Normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    // A near-zero length has no usable direction; identity avoids the division.
    if (m < 1e-12f)
        return identity();
    return {x / m, y / m, z / m, w / m};
}

static float WrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    // fmod keeps the sign, so -90 becomes 270. A tiny negative such as -0.000001 rounds to exactly
    // 360 after the addition, and the second check turns that into 0.
    if (d < 0)
        d += 360.0f;
    if (d >= 360.0f)
        d -= 360.0f;
    return d;
}

Vector3 Quaternion::EulerAngles() const {
    Quaternion q = Normalized();
    float sinX = 2.0f * (q.w * q.x - q.y * q.z);
    float ex, ey, ez;
    // With X at plus or minus 90 degrees, Y and Z turn about the same axis and can't be told
    // apart. Z is set to 0 and Y takes the whole turn: Euler(90, 30, 10) reads back as (90, 20,
    // 0).
    if (std::fabs(sinX) >= 0.99999f) {
        ex = std::copysign(Mathf::PI / 2.0f, sinX);
        ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
        ez = 0.0f;
    } else {
        ex = std::asin(sinX);
        ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
        ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
    }
    return {WrapDegrees(ex * Mathf::Rad2Deg), WrapDegrees(ey * Mathf::Rad2Deg),
            WrapDegrees(ez * Mathf::Rad2Deg)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() == 0.0f)
        return identity();
    Vector3 r = Vector3::Cross(up, f).Normalized();
    // Forward is parallel to up, so the cross product vanishes and a fixed right axis stands in.
    if (r.SqrMagnitude() == 0.0f)
        r = Vector3::right();
    Vector3 u = Vector3::Cross(f, r);
    // Columns r, u, f form the rotation matrix.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch divides by a component that is large enough. Facing (0, 0, -1), the trace is -1
    // and w is 0, so the m11 branch runs with s = 4 and gives (0, 1, 0, 0), a half turn.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    float d = Dot(a, b);
    // Negating b keeps its rotation but takes the shorter arc.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Close rotations would divide by a sine near zero, so they are blended linearly and
    // renormalised.
    if (d > 0.9995f) {
        Quaternion r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                     a.w + (b.w - a.w) * t};
        return r.Normalized();
    }
    float theta = std::acos(d);
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    float d = std::fabs(Dot(a.Normalized(), b.Normalized()));
    // The dot is the cosine of half the angle, hence the doubling. Rounding can push it above 1,
    // where acos gives NaN.
    return 2.0f * std::acos(d > 1.0f ? 1.0f : d) * Mathf::Rad2Deg;
}

} // namespace rh
