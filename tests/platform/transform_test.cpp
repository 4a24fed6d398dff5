/*
 * Checks how a child's world position, rotation and scale follow from its parent, and how world
 * values written to it are turned back into local ones. The hierarchy tests start from one turned
 * and scaled parent with a child, then write, convert or reparent and read both spaces again. The
 * other tests use unparented objects to fix the direction of forward, the sign of turns and the
 * range of reported angles. Comparisons allow a small error because the values pass through float
 * rotations.
 */
#include "platform/scene/GameObject.h"

#include <gtest/gtest.h>

#include <memory>

namespace rh {
namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// A detached hierarchy: parent at (1, 0, 0) turned 90° about Y and scaled 2, child at local (1, 0, 0).
struct Rig {
    std::unique_ptr<GameObject> root = std::make_unique<GameObject>("Root");
    GameObject* child = nullptr;
    Rig() {
        root->transform().SetLocalPosition({1, 0, 0});
        root->transform().SetLocalEulerAngles({0, 90, 0});
        root->transform().SetLocalScale({2, 2, 2});
        child = root->AddChild(std::make_unique<GameObject>("Child"));
        child->transform().SetLocalPosition({1, 0, 0});
    }
};

TEST(Transform, ChildWorldPoseComposesParentRotationScaleAndPosition) {
    Rig rig;
    Transform& t = rig.child->transform();
    // Turning +90° about Y takes +X to -Z.
    ExpectNear(t.position(), {1, 0, -2});
    ExpectNear(t.lossyScale(), {2, 2, 2});
    EXPECT_NEAR(t.eulerAngles().y, 90, 1e-3);
    // Setting a world position solves for the local one. The offset from the parent is (4, 1, 0);
    // undoing the 90° turn gives (0, 1, 4), and undoing the scale of 2 gives (0, 0.5, 2).
    t.SetPosition({5, 1, 0});
    ExpectNear(t.localPosition(), {0, 0.5f, 2});
    ExpectNear(t.position(), {5, 1, 0});
}

TEST(Transform, InverseTransformPointRoundTrips) {
    Rig rig;
    rig.child->transform().SetLocalEulerAngles({10, 20, 30});
    rig.child->transform().SetLocalScale({1, 3, 0.5f});
    auto* grand = rig.child->AddChild(std::make_unique<GameObject>("Grand"));
    grand->transform().SetLocalPosition({0, 2, -1});
    grand->transform().SetLocalEulerAngles({-45, 0, 5});
    for (Vector3 p : {Vector3{0, 0, 0}, Vector3{1, 2, 3}, Vector3{-7, 0.5f, 100}}) {
        Transform& t = grand->transform();
        // Both orders are tried, so neither conversion can hide an error in the other. The wider
        // tolerance leaves room for rounding at coordinates as large as 100.
        ExpectNear(t.TransformPoint(t.InverseTransformPoint(p)), p, 1e-3f);
        ExpectNear(t.InverseTransformPoint(t.TransformPoint(p)), p, 1e-3f);
    }
    ExpectNear(grand->transform().TransformPoint({0, 0, 0}), grand->transform().position());
    Vector3 d{0.3f, -0.2f, 0.9f};
    ExpectNear(grand->transform().InverseTransformDirection(grand->transform().TransformDirection(d)), d);
}

TEST(Transform, SetParentKeepsTheWorldPoseOrTheLocalPose) {
    for (bool worldStays : {true, false}) {
        SCOPED_TRACE(worldStays ? "world stays" : "local stays");
        Rig rig;
        auto other = std::make_unique<GameObject>("Other");
        GameObject* mover = rig.root->AddChild(std::move(other));
        mover->transform().SetPosition({3, 4, 5});
        mover->transform().SetRotation(Quaternion::Euler(0, 30, 0));
        Vector3 worldBefore = mover->transform().position();
        Vector3 localBefore = mover->transform().localPosition();
        mover->SetParent(rig.child, worldStays);
        EXPECT_EQ(mover->parent(), rig.child);
        if (worldStays) {
            ExpectNear(mover->transform().position(), worldBefore);
            EXPECT_NEAR(mover->transform().eulerAngles().y, 30, 1e-3);
            // The old parent and the new one both have world scale 2, so the mover's world scale
            // survives the move with its local scale still 1.
            ExpectNear(mover->transform().lossyScale(), {2, 2, 2}, 1e-4f);
        } else {
            ExpectNear(mover->transform().localPosition(), localBefore);
            // The unchanged local position is now read in the new parent's space, so the world
            // position has to move.
            ExpectNear(mover->transform().position(), rig.child->transform().TransformPoint(localBefore));
        }
    }
}

TEST(Transform, RotateInSelfSpaceTurnsAboutTheLocalAxes) {
    GameObject a("A"), b("B");
    for (GameObject* o : {&a, &b})
        o->transform().SetEulerAngles({0, 90, 0});
    ExpectNear(a.transform().forward(), {1, 0, 0});
    a.transform().Rotate({90, 0, 0}, Space::Self);  // pitch about the local X, which now points to -Z
    b.transform().Rotate({90, 0, 0}, Space::World); // about world X: the forward (+X) stays
    ExpectNear(a.transform().forward(), {0, -1, 0});
    ExpectNear(b.transform().forward(), {1, 0, 0});
    // Two units along the object's own forward, which now points down, so the world position
    // becomes (0, -2, 0).
    a.transform().Translate({0, 0, 2}, Space::Self);
    ExpectNear(a.transform().position(), {0, -2, 0});
}

TEST(Transform, LookAtPointsForwardAtTheTarget) {
    GameObject o("O");
    o.transform().SetPosition({1, 0, 1});
    o.transform().LookAt({1, 0, 5});
    ExpectNear(o.transform().forward(), {0, 0, 1});
    o.transform().LookAt({-3, 0, 1});
    ExpectNear(o.transform().forward(), {-1, 0, 0});
    // A turn to face -X is reported as 270, not as -90.
    EXPECT_NEAR(o.transform().eulerAngles().y, 270, 1e-3);
}

} // namespace
} // namespace rh
