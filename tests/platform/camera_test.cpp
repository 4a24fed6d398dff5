/*
 * Checks Camera's mapping between world, viewport and screen in both directions, for perspective
 * and orthographic views, and which camera Camera::Main picks. Screen points are in pixels from
 * the bottom left, with z as the depth along the view axis. The fixture makes cameras in a bare
 * engine, while the last test loads a whole scene from JSON and follows a tap from the main camera
 * through physics to the ground.
 */
#include "platform/PlatformTypes.h"
#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace rh {
namespace {

void ExpectNear(Vector3 a, Vector3 b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class CameraTest : public ::testing::Test {
protected:
    // No pixel size is set, so cameras start at 540 by 960 with the centre at (270, 480), which
    // the expected values rely on. The default tag makes a camera a candidate for Camera::Main.
    Camera* Make(Vector3 position, Vector3 euler, const char* tag = "MainCamera") {
        GameObject* o = engine.scene().CreateGameObject("Camera");
        o->SetTag(tag);
        o->transform().SetLocalPosition(position);
        o->transform().SetLocalEulerAngles(euler);
        return o->AddComponent<Camera>();
    }
    Engine engine{EngineOptions{}};
};

TEST_F(CameraTest, APointStraightAheadLandsAtTheScreenCentre) {
    Camera* cam = Make({3, 10, -2}, {30, 45, 0});
    // Any point on the view axis lands on the centre whatever the pose or projection, and its
    // distance of 7 comes back as z.
    Vector3 ahead = cam->transform().position() + cam->transform().forward() * 7.0f;
    ExpectNear(cam->WorldToScreenPoint(ahead), {270, 480, 7}, 1e-3f);
    cam->orthographic = true;
    ExpectNear(cam->WorldToScreenPoint(ahead), {270, 480, 7}, 1e-3f);
}

TEST_F(CameraTest, PerspectiveProjectsByFieldOfViewAndAspect) {
    Camera* cam = Make({0, 0, 0}, {0, 0, 0});
    cam->fieldOfView = 90.0f; // half height 1 at depth 1; half width 540/960
    struct Case {
        Vector3 world;
        Vector3 screen;
    };
    // In the first row the point is 1 up at depth 2, where the half height is 2: (1/2 + 1) * 480 =
    // 720. In the third, (0.5 / 0.5625 + 1) * 270 = 510.
    const Case cases[] = {
        {{0, 1, 2}, {270, 720, 2}},          // half-way up
        {{0, -2, 2}, {270, 0, 2}},           // bottom edge: y grows upwards
        {{1, 0, 2}, {510, 480, 2}},          // 0.5 / 0.5625 of the half width
        {{-0.5625f * 4, 0, 4}, {0, 480, 4}}, // left edge
    };
    for (const auto& c : cases)
        ExpectNear(cam->WorldToScreenPoint(c.world), c.screen, 1e-2f);

    cam->SetPixelSize(1080, 1920); // same aspect, twice the pixels
    // Pixel x and y double with the resolution; the depth does not change.
    ExpectNear(cam->WorldToScreenPoint({0, 1, 2}), {540, 1440, 2}, 1e-2f);
}

TEST_F(CameraTest, ScreenRaysGoBackThroughTheProjectedPoints) {
    Camera* cam = Make({-4, 12, 6}, {50, 160, 0});
    cam->fieldOfView = 40.0f;
    for (Vector3 screen : {Vector3(100, 800, 0), Vector3(270, 480, 0), Vector3(539, 1, 0)}) {
        Ray ray = cam->ScreenPointToRay(screen);
        EXPECT_NEAR(ray.direction.Magnitude(), 1.0f, 1e-5f);
        // A screen ray starts on the near clip plane, not at the camera, so its origin projects
        // back to the same pixel at that depth.
        Vector3 onNear = cam->WorldToScreenPoint(ray.origin);
        ExpectNear(onNear, {screen.x, screen.y, cam->nearClipPlane}, 1e-2f);
        Vector3 far = cam->WorldToScreenPoint(ray.GetPoint(25.0f));
        // Only the pixel is compared: for a point off the view axis, going 25 units along the ray
        // adds less than 25 to the depth.
        EXPECT_NEAR(far.x, screen.x, 2e-2f);
        EXPECT_NEAR(far.y, screen.y, 2e-2f);
        EXPECT_GT(far.z, onNear.z);
        // Here z is an input, the depth at which to place the point, so projecting the result must
        // return all three values.
        Vector3 world = cam->ScreenToWorldPoint({screen.x, screen.y, 9.0f});
        ExpectNear(cam->WorldToScreenPoint(world), {screen.x, screen.y, 9.0f}, 1e-2f);
    }
}

TEST_F(CameraTest, OrthographicKeepsSizeWithDepthAndCastsParallelRays) {
    Camera* cam = Make({0, 20, 0}, {90, 0, 0}); // looking down; screen up is world +z
    cam->orthographic = true;
    cam->orthographicSize = 5.0f;
    // x: 2 of a 5 × 0.5625 half width; y: 3 of a 5 half height.
    const float x = (2.0f / (5.0f * 0.5625f) + 1.0f) * 270.0f;
    // x works out to (2 / 2.8125 + 1) * 270 = 462 and y to (3/5 + 1) * 480 = 768. The depth is the
    // 20 units from the camera down to y = 0.
    ExpectNear(cam->WorldToScreenPoint({2, 0, 3}), {x, 768, 20}, 1e-2f);
    // 30 units further down, only the depth changes; a perspective view would also pull the point
    // towards the centre.
    ExpectNear(cam->WorldToScreenPoint({2, -30, 3}), {x, 768, 50}, 1e-2f);

    Ray ray = cam->ScreenPointToRay({x, 768, 0});
    ExpectNear(ray.direction, {0, -1, 0}, 1e-5f);
    ExpectNear(ray.origin, {2, 20 - cam->nearClipPlane, 3}, 1e-3f);
    // Viewport coordinates run from 0 to 1, so (0.5, 1) is the middle of the top edge: 5 units
    // towards +z, and 20 deep brings y to 0.
    ExpectNear(cam->ViewportToWorldPoint({0.5f, 1.0f, 20}), {0, 0, 5}, 1e-3f);
}

TEST_F(CameraTest, APointInTheCameraPlaneStaysFinite) {
    Camera* cam = Make({0, 0, 0}, {0, 0, 0});
    // The depth is 0 here, which a plain perspective divide would turn into infinity.
    Vector3 s = cam->WorldToScreenPoint({1, 1, 0});
    EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
    EXPECT_EQ(s.z, 0.0f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Make({0, 0, 0}, {}, "Untagged");
    Camera* disabled = Make({0, 0, 0}, {});
    disabled->SetEnabled(false);
    Camera* inactive = Make({0, 0, 0}, {});
    // An inactive object rules its camera out even though the component itself is still enabled.
    inactive->gameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* main = Make({0, 0, 0}, {});
    Make({0, 0, 0}, {}); // a later one does not take over
    EXPECT_EQ(Camera::Main(), main);
    // This camera was made before the current main one, so enabling it takes over at once: the
    // choice follows scene order, not the order of enabling.
    disabled->SetEnabled(true);
    EXPECT_EQ(Camera::Main(), disabled);
}

TEST(AuthoredPlatformScene, LoadsAndATapThroughTheMainCameraHitsTheGroundPlane) {
    // The component types must be registered before the load, as the JSON refers to them by name.
    RegisterPlatformComponents();
    Engine engine{EngineOptions{}};
    AddPlatformSystems(engine);
    const char* scene = R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 30, -10], "rotation": [60, 0, 0],
         "components": [{"type": "Camera", "fieldOfView": 40},
                        {"type": "AudioSource", "clip": "theme", "loop": true}]},
        {"name": "CameraPlane", "layer": 10,
         "components": [{"type": "BoxCollider", "size": [200, 0, 200]}]},
        {"name": "World", "components": [{"type": "NavMeshSurface", "collectObjects": "Children",
                                          "useGeometry": "PhysicsColliders"}],
         "children": [{"name": "Car", "components": [{"type": "NavMeshObstacle", "shape": "Capsule"},
                                                      {"type": "Outline", "outlineColor": [1, 1, 0, 0.5]},
                                                      {"type": "LineRenderer", "positions": [[0, 0, 0], [1, 0, 0]]},
                                                      {"type": "ParticleSystem", "emissionCount": 15},
                                                      {"type": "Rigidbody", "isKinematic": true},
                                                      {"type": "CapsuleCollider", "direction": 2},
                                                      {"type": "SphereCollider", "isTrigger": true},
                                                      {"type": "NavMeshAgent", "stoppingDistance": 0.5},
                                                      {"type": "Animator", "states": [{"name": "Idle"}]}]}]}]})";
    LoadResult r = engine.LoadSceneJson(Json::parse(scene), "test.json", "Test");
    ASSERT_TRUE(r.ok()) << r.errors.front();

    Camera* cam = Camera::Main();
    ASSERT_NE(cam, nullptr);
    // The mask admits only layer 10, the plane's, so the car's colliders cannot take the hit. The
    // distance to the plane is 30 / sin 60° = 34.6, well within the 100 allowed.
    auto hit = Physics::Raycast(cam->ScreenPointToRay({270, 480, 0}), 100.0f, LayerMask::Bit(10));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name(), "CameraPlane");
    // The view axis from (0, 30, -10) pitched 60° down meets y = 0 at z = -10 + 30 / tan 60°.
    ExpectNear(hit->point, {0, 0, -10 + 30 / std::tan(60 * Mathf::Deg2Rad)}, 1e-3f);
}

} // namespace
} // namespace rh
