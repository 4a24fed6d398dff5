/*
 * Checks ray casts, sphere overlaps, world bounds and body forces against values worked out by
 * hand. The fixture adds a PhysicsSystem to a fresh engine. The collider tests then build shapes
 * in that engine's scene, largely through Make and Box, and question them through the static
 * Physics functions or the collider itself. Shape fields are changed after the component is
 * attached, so a query must see the values current at the time of the call. One test skips the
 * fixture to cover an engine that has no such system.
 */
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace rh {
namespace {

// Absolute tolerance. The largest distance compared is 29.5, where neighbouring floats are about
// 2e-6 apart, so rounding stays well below it.
constexpr float kTol = 1e-4f;
// std::sqrt need not be usable in constant expressions, hence const rather than constexpr.
const float kSqrt2 = std::sqrt(2.0f);

// Checks each axis with a non-fatal EXPECT, so one failure still reports the other two components.
void ExpectNear(Vector3 a, Vector3 b, float tol = kTol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// GoogleTest builds a new fixture object for each test, so no collider carries over from one test
// to the next.
class PhysicsTest : public ::testing::Test {
protected:
    // The unique_ptr hands the system to the engine; physics only borrows it and is valid as long
    // as engine is.
    PhysicsTest() : engine(EngineOptions{}) {
        physics = &engine.AddSystem(std::make_unique<PhysicsSystem>(engine));
    }

    // Creates a parentless object, so local position, angles in degrees and scale are also its
    // world values. Transform and layer are set before the collider is added, so it is attached in
    // its final pose. The returned pointer is borrowed, for tests that adjust the shape.
    template <class C>
    C* Make(const char* name, Vector3 position, Vector3 euler = {}, Vector3 scale = Vector3::one(),
            int layer = 0) {
        GameObject* o = engine.scene().CreateGameObject(name);
        o->transform().SetLocalPosition(position);
        o->transform().SetLocalEulerAngles(euler);
        o->transform().SetLocalScale(scale);
        o->SetLayer(layer);
        return o->AddComponent<C>();
    }
    // A default box is one unit wide: centred at z = 5 it shows its front face at z = 4.5.
    BoxCollider* Box(const char* name, Vector3 position, int layer = 0) {
        return Make<BoxCollider>(name, position, {}, Vector3::one(), layer);
    }

    Engine engine;
    PhysicsSystem* physics = nullptr;
};

// One ray with its expected answer. The distance is measured in world units along the normalized
// direction.
struct RayCase {
    const char* what;
    Ray ray;
    float distance;
    Vector3 normal;
};

TEST_F(PhysicsTest, BoxRotated45DegreesIsHitOnItsDiagonalFaces) {
    // A 2×2×2 box turned 45° about Y has the diamond |x| + |z| <= √2 as its footprint.
    Make<BoxCollider>("Diamond", {0, 0, 0}, {0, 45, 0})->size = Vector3(2, 2, 2);
    // Both side rays travel towards +x at positive z, so they meet the edge from (-√2, 0) to (0,
    // √2) in x and z, and this is its outward normal.
    const Vector3 face = Vector3(-1, 0, 1).Normalized();
    // At z = 0.5 the face lies at x = -(√2 - 0.5) ≈ -0.914, which is 4.086 from x = -5. At z = 1.2
    // it lies at x ≈ -0.214; the unrotated box ends at z = 1, so a cast ignoring the rotation
    // would miss. The top is at y = 1, 9 below the start.
    const RayCase cases[] = {
        {"through the middle of a face", {{-5, 0, 0.5f}, {1, 0, 0}}, 5.5f - kSqrt2, face},
        {"outside the unrotated footprint", {{-5, 0, 1.2f}, {1, 0, 0}}, 5.0f - (kSqrt2 - 1.2f), face},
        {"onto the top", {{0.3f, 10, 0.3f}, {0, -1, 0}}, 9.0f, {0, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto hit = Physics::Raycast(c.ray);
        // Fatal, because the lines below dereference the optional result.
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit->distance, c.distance, kTol);
        ExpectNear(hit->normal, c.normal);
        ExpectNear(hit->point, c.ray.origin + c.ray.direction.Normalized() * c.distance);
        EXPECT_EQ(hit->gameObject->name(), "Diamond");
    }
    // At z = 1.5 the ray passes outside the corner at √2 ≈ 1.414.
    EXPECT_FALSE(Physics::Raycast({{-5, 0, 1.5f}, {1, 0, 0}})) << "beyond the diamond's corner";
}

TEST_F(PhysicsTest, SphereTakesTheLargestScaleAxis) {
    Make<SphereCollider>("Ball", {0, 0, 10}, {}, {2, 1, 3}); // radius 0.5 × 3
    // The direction has length 2, yet the distance must come out as 10 - 1.5 = 8.5 world units;
    // counted in multiples of the direction it would be 4.25.
    auto hit = Physics::Raycast({{0, 0, 0}, {0, 0, 2}});     // direction need not be unit
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 8.5f, kTol);
    ExpectNear(hit->normal, {0, 0, -1});
    // The y scale is 1, so a ball stretched per axis would end at y = 0.5. With radius 1.5 on all
    // axes the ray at 1.4 hits and the one at 1.6 misses.
    EXPECT_FALSE(Physics::Raycast({{0, 1.6f, 0}, {0, 0, 1}}));
    EXPECT_TRUE(Physics::Raycast({{0, 1.4f, 0}, {0, 0, 1}}));
}

TEST_F(PhysicsTest, CapsuleIsHitOnItsSideAndItsRoundCaps) {
    auto* upright = Make<CapsuleCollider>("Upright", {0, 0, 5}); // Y axis, radius 0.5, height 2
    // Height includes both caps: 3 / 2 less the radius 0.5 puts their centres 1 from the middle
    // and the tip at y = 1.5.
    upright->height = 3.0f;                                      // caps centred at y = ±1
    // The tip gives 10 - 1.5 = 8.5. On the shoulder the half-thickness is √(0.5² - 0.3²) = 0.4, so
    // the distance is 5 - 0.4 = 4.6 and the normal is (0, 0.3, -0.4) / 0.5.
    const RayCase cases[] = {
        {"side", {{0, 0, 0}, {0, 0, 1}}, 4.5f, {0, 0, -1}},
        {"top of the cap", {{0, 10, 5}, {0, -1, 0}}, 8.5f, {0, 1, 0}},
        // 0.3 above the cap's centre the cap is 0.4 thick.
        {"shoulder of the cap", {{0, 1.3f, 0}, {0, 0, 1}}, 4.6f, {0, 0.6f, -0.8f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto hit = Physics::Raycast(c.ray);
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit->distance, c.distance, kTol);
        ExpectNear(hit->normal, c.normal);
    }
    EXPECT_FALSE(Physics::Raycast({{0, 1.55f, 0}, {0, 0, 1}})) << "above the cap, inside the box around it";

    // Leaves the second capsule as the only one that can answer the next ray.
    upright->SetEnabled(false);
    auto* lying = Make<CapsuleCollider>("Lying", {0, 0, 0}); // along Z from -2 to 2
    // direction picks the long axis by index: 2 is z here, and 0 is x in the bounds test below.
    lying->direction = 2;
    lying->height = 4.0f;
    // Again 0.3 from a cap's centre, so the surface is at y = 0.4 and the distance 5 - 0.4.
    auto hit = Physics::Raycast({{0, 5, 1.8f}, {0, -1, 0}}); // over the cap centred at z = 1.5
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 4.6f, kTol);
}

TEST_F(PhysicsTest, WorldBoundsFollowRotationAndLossyScale) {
    GameObject* parent = engine.scene().CreateGameObject("Parent");
    // The parent stretches along world x while the child is turned against it, so the exact
    // product would shear the box. The expected extents instead scale the child's own axes first
    // and turn them afterwards, which keeps it a true box.
    parent->transform().SetLocalScale({2, 1, 1});
    GameObject* child = engine.scene().CreateGameObject("Child", parent);
    child->transform().SetLocalPosition({1, 0, 0}); // world x = 2
    child->transform().SetLocalEulerAngles({0, 45, 0});
    auto* box = child->AddComponent<BoxCollider>();
    box->size = Vector3(2, 2, 2);
    // Half-axes (2, 0, 0) and (0, 0, 1) turned 45°: √2 + √½ on x and z.
    Bounds b = box->WorldBounds();
    ExpectNear(b.center, {2, 0, 0});
    ExpectNear(b.extents, {kSqrt2 + kSqrt2 / 2, 1, kSqrt2 + kSqrt2 / 2});

    // Scale along the capsule's axis lengthens it without thickening it: half of 3 × 2 is 3, while
    // the radius takes the y and z scale of 1.
    auto* capsule = Make<CapsuleCollider>("Capsule", {1, 2, 3}, {}, {2, 1, 1});
    capsule->direction = 0;
    capsule->height = 3.0f;
    ExpectNear(capsule->WorldBounds().extents, {3, 0.5f, 0.5f});

    // The largest scale, 4, applies to the radius on all three axes: 0.5 × 4 = 2.
    auto* sphere = Make<SphereCollider>("Sphere", {0, 0, 0}, {}, {1, 4, 2});
    ExpectNear(sphere->WorldBounds().extents, {2, 2, 2});
}

// A layer is one bit of the mask. The number -1541 used below is ~1540, and 1540 = 4 + 512 + 1024,
// so bits 2, 9 and 10 are clear.
TEST_F(PhysicsTest, LayerMasksSelectWhatIsHit) {
    Box("Near", {0, 0, 5}, 9);
    Box("Far", {0, 0, 10}, 0);
    const Ray ray{{0, 0, 0}, {0, 0, 1}};
    EXPECT_EQ(Physics::Raycast(ray)->gameObject->name(), "Near");
    // A masked-out box does not block the ray: the search goes on to the box behind it.
    EXPECT_EQ(Physics::Raycast(ray, kInfiniteDistance, ~LayerMask::Bit(9))->gameObject->name(), "Far");
    EXPECT_EQ(Physics::Raycast(ray, kInfiniteDistance, LayerMask::Bit(9))->gameObject->name(), "Near");
    EXPECT_FALSE(Physics::Raycast(ray, kInfiniteDistance, LayerMask::Bit(3)));

    // The tap mask: everything but layers 2, 9 and 10.
    for (int layer = 0; layer < 32; ++layer)
        EXPECT_EQ(InMask(-1541, layer), layer != 2 && layer != 9 && layer != 10) << layer;
    // Numbers outside 0 to 31 have no bit and shifting by them is undefined in C++, so they must
    // match nothing, even with a full mask.
    EXPECT_FALSE(InMask(LayerMask::Everything, 32));
    EXPECT_FALSE(InMask(LayerMask::Everything, -1));
}

TEST_F(PhysicsTest, MaxDistanceIsInclusive) {
    // 5.5 and the half-size 0.5 are exact in binary, so the limit can be tested at exactly 5.
    Box("Wall", {0, 0, 5.5f}); // front face at z = 5
    const Ray ray{{0, 0, 0}, {0, 0, 1}};
    EXPECT_FALSE(Physics::Raycast(ray, 4.99f));
    EXPECT_TRUE(Physics::Raycast(ray, 5.0f));
    EXPECT_FALSE(Physics::Raycast(ray, -1.0f));
    // Comparisons with NaN are false, so a test that merely rejects distance > limit would let
    // this one through.
    EXPECT_FALSE(Physics::Raycast(ray, std::nanf("")));
}

TEST_F(PhysicsTest, RaycastAllIsSortedAndSkipsWhatIsOffOrStartsAroundTheRay) {
    // Created out of order, so the sorted result cannot come from creation order.
    Box("C", {0, 0, 30});
    Box("A", {0, 0, 10});
    Box("Disabled", {0, 0, 15})->SetEnabled(false);
    Box("B", {0, 0, 20});
    GameObject* hidden = engine.scene().CreateGameObject("HiddenParent");
    GameObject* inactiveChild = engine.scene().CreateGameObject("Inactive", hidden);
    inactiveChild->transform().SetLocalPosition({0, 0, 25});
    inactiveChild->AddComponent<BoxCollider>();
    // Only the parent is switched off, and after the collider was added, so the query must
    // consider the whole chain of parents.
    hidden->SetActive(false);
    Box("Around", {0, 0, 0}); // the ray starts inside it

    auto hits = Physics::RaycastAll({{0, 0, 0}, {0, 0, 1}});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject->name(), "A");
    EXPECT_EQ(hits[1].gameObject->name(), "B");
    EXPECT_EQ(hits[2].gameObject->name(), "C");
    EXPECT_NEAR(hits[0].distance, 9.5f, kTol);
    EXPECT_NEAR(hits[2].distance, 29.5f, kTol);
    // The front faces are at 9.5, 19.5 and 29.5, so a limit of 20 keeps two.
    EXPECT_EQ(Physics::RaycastAll({{0, 0, 0}, {0, 0, 1}}, 20.0f).size(), 2u);
}

TEST_F(PhysicsTest, TriggersCanBeLeftOutOfAQuery) {
    // Triggers count by default, so this nearer box hides the solid one until the query leaves
    // triggers out.
    Box("Trigger", {0, 0, 5})->isTrigger = true;
    Box("Solid", {0, 0, 10});
    const Ray ray{{0, 0, 0}, {0, 0, 1}};
    EXPECT_EQ(Physics::Raycast(ray)->gameObject->name(), "Trigger");
    EXPECT_EQ(Physics::Raycast(ray, kInfiniteDistance, LayerMask::Everything, QueryTriggers::Ignore)
                  ->gameObject->name(),
              "Solid");
}

TEST_F(PhysicsTest, OverlapSphereFindsTouchingShapesOnly) {
    // Unrotated, the box would end at x = 0.5, a full 1.0 from the query centre, and radius 0.8
    // would miss it.
    Make<BoxCollider>("Diamond", {0, 0, 0}, {0, 45, 0}); // corner reaches x = √½
    Make<SphereCollider>("Ball", {3, 0, 0});             // reaches down to x = 2.5
    auto names = [](const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (auto* c : cs)
            out.push_back(c->gameObject().name());
        return out;
    };
    // The corner is 1.5 - √½ ≈ 0.793 from the centre, the ball 1.0.
    EXPECT_EQ(names(Physics::OverlapSphere({1.5f, 0, 0}, 0.8f)), std::vector<std::string>{"Diamond"});
    // The vectors are compared in order; creation order and nearness both put Diamond first.
    EXPECT_EQ(names(Physics::OverlapSphere({1.5f, 0, 0}, 1.01f)),
              (std::vector<std::string>{"Diamond", "Ball"}));
    EXPECT_TRUE(Physics::OverlapSphere({1.5f, 0, 0}, 0.78f).empty());
    // A sphere of radius zero is a point, and a point inside a shape counts as overlap, unlike a
    // ray that starts inside one.
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 0.0f)), std::vector<std::string>{"Diamond"})
        << "centre inside";
}

TEST(PhysicsWithoutSystem, QueriesAnswerNoHits) {
    Engine engine{EngineOptions{}};
    engine.scene().CreateGameObject("Wall")->AddComponent<BoxCollider>();
    // With a system this ray would hit the wall 4.5 away, so the empty answers come from the
    // missing system. Earlier tests may have destroyed theirs, and the static functions must not
    // hold on to it.
    const Ray ray{{0, 0, -5}, {0, 0, 1}};
    EXPECT_FALSE(Physics::Raycast(ray));
    EXPECT_TRUE(Physics::RaycastAll(ray).empty());
    EXPECT_TRUE(Physics::OverlapSphere({}, 10.0f).empty());
}

TEST_F(PhysicsTest, ForcesFollowTheirModeAndKinematicBodiesIgnoreThem) {
    auto* body = engine.scene().CreateGameObject("Crate")->AddComponent<Rigidbody>();
    // Mass 2 separates the modes: the impulse gives 4 / 2 = 2, while a velocity change ignores
    // mass and adds 1 in full.
    body->mass = 2.0f;
    body->AddForce({4, 0, 0}, ForceMode::Impulse);
    ExpectNear(body->velocity, {2, 0, 0});
    body->AddForce({0, 1, 0}, ForceMode::VelocityChange);
    ExpectNear(body->velocity, {2, 1, 0});
    // These two modes leave velocity alone and add up as pending force. Acceleration is multiplied
    // by mass: 6 + 1 × 2 = 8.
    body->AddForce({0, 0, 6});
    body->AddForce({0, 0, 1}, ForceMode::Acceleration);
    ExpectNear(body->pendingForce(), {0, 0, 8});

    body->transform().SetLocalEulerAngles({0, 90, 0});
    body->velocity = {};
    body->AddRelativeForce({0, 0, 2}, ForceMode::VelocityChange); // local forward is world +x
    ExpectNear(body->velocity, {2, 0, 0});

    // The velocity from the previous step must survive; were the impulse applied, x would become 2
    // + 100 / 2 = 52.
    body->isKinematic = true;
    body->AddForce({100, 0, 0}, ForceMode::Impulse);
    ExpectNear(body->velocity, {2, 0, 0});

    body->isKinematic = false;
    // A plain division by this mass would make the velocity infinite; the test asks only for a
    // finite result.
    body->mass = 0.0f;
    body->AddForce({1, 0, 0}, ForceMode::Impulse);
    EXPECT_TRUE(std::isfinite(body->velocity.x));
}

} // namespace
} // namespace rh
