/*
 * Pins down the conventions of the rotation and scalar helpers: the range and order of Euler
 * angles, the axes they turn, and the results at degenerate input. Rotations are compared by the
 * angle between them or by what they do to a vector, within a tolerance.
 */
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"

#include <gtest/gtest.h>

namespace rh {
namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(MathEuler, AnglesComeBackInZeroTo360) {
    struct Case {
        Vector3 in, out;
    };
    // Negative angles and whole turns must come back reduced: -30 as 330, and 735 as 15.
    const Case cases[] = {
        {{30, 45, 60}, {30, 45, 60}},   {{0, -90, 0}, {0, 270, 0}},       {{0, 0, 0}, {0, 0, 0}},
        {{-30, 0, 0}, {330, 0, 0}},     {{10, 200, 350}, {10, 200, 350}}, {{0, 360, 0}, {0, 0, 0}},
        {{0, 720 + 15, 0}, {0, 15, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
        // Goes to a quaternion and back, so rounding may turn an expected 0 into just under 360.
        Vector3 e = Quaternion::Euler(c.in).EulerAngles();
        // 360 and 0 are the same angle; fold 359.999.. onto 0 before comparing.
        for (float* v : {&e.x, &e.y, &e.z})
            if (*v > 359.99f)
                *v -= 360.0f;
        ExpectNear(e, c.out);
    }
}

TEST(MathEuler, OrderIsZThenXThenY) {
    // Applying Z first, then X, then Y equals composing the single-axis rotations as Y * X * Z.
    Quaternion q = Quaternion::Euler(20, 40, 60);
    // In a product the rightmost rotation acts first.
    Quaternion composed =
        Quaternion::Euler(0, 40, 0) * Quaternion::Euler(20, 0, 0) * Quaternion::Euler(0, 0, 60);
    EXPECT_NEAR(Quaternion::Angle(q, composed), 0, 1e-2);
    // Forward is +z: a yaw of 90 turns it to +x, and a pitch of 90 turns it down.
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), {1, 0, 0});
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), {0, -1, 0});
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right(), {0, 1, 0});
}

TEST(MathQuaternion, InverseAngleAxisSlerpAndLookRotation) {
    Quaternion q = Quaternion::Euler(12, 34, 56);
    EXPECT_NEAR(Quaternion::Angle(q * Quaternion::Inverse(q), Quaternion::identity()), 0, 1e-2);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::AngleAxis(90, {0, 1, 0}), Quaternion::Euler(0, 90, 0)), 0,
                1e-2);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 90, 0)), 90, 1e-2);
    Quaternion half = Quaternion::Slerp(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 0.5f);
    EXPECT_NEAR(half.EulerAngles().y, 45, 1e-2);
    // Rotating a unit vector gives a unit vector, so the direction must have length 1 to compare
    // equal.
    Vector3 dir = Vector3{1, 2, -3}.Normalized();
    ExpectNear(Quaternion::LookRotation(dir) * Vector3::forward(), dir);
    // A zero direction leaves forward unchanged.
    ExpectNear(Quaternion::LookRotation({0, 0, 0}) * Vector3::forward(), {0, 0, 1});
    EXPECT_EQ(Quaternion(0, 0, 0, 0).Normalized(), Quaternion::identity()) << "no NaN from a zero quaternion";
}

TEST(MathMathf, ApproximatelyAndRepeat) {
    // 1.0f + 1e-7f rounds to the next float above 1.
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    EXPECT_FLOAT_EQ(Mathf::Repeat(370.0f, 360.0f), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-10.0f, 360.0f), 350.0f);
    // An empty range gives 0, not a division by zero.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 2, 5), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    // A full step would reach 12; the result stops at the target.
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(9, 10, 3), 10);
}

} // namespace
} // namespace rh
