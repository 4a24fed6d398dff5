/*
 * Drives the camera and the tap layer of a small JSON scene with made-up pointers and fixed
 * frames. CampScene builds the scene text, and LoadCamp loads it, cuts the event system off from
 * real input and keeps the camera. The gesture tests then send pointer events and run frames so
 * that pan and pinch can act on them, while the glide tests call Main and advance time. Most
 * camera results are judged by the ground point seen through a screen position. The last test
 * loads its own scene for the follow camera.
 */
#include "../core/GameFixture.h"

#include "camera_input/TapPanel.h"
#include "camera_input/ThirdPersonCamera.h"
#include "core/world/Main.h"
#include "economy/ILootContainer.h"
#include "platform/render/Camera.h"
#include "platform/ui/CameraGround.h"
#include "platform/ui/DragPanGesture.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PinchZoomGesture.h"
#include "tutorial/Tutorial.h"

namespace rh::test {
namespace {

// A camera 20 above the ground looking down at 60 degrees, a camera plane at its height, Main, and
// whatever the test adds.
std::string CampScene(const std::string& more = "", const std::string& cameraComponents = "") {
    // `more` is a list of objects without a leading comma, which is added here, while
    // `cameraComponents` has to bring its own. At height 20 and pitch 60 the line of sight meets
    // the ground 20 / tan 60, about 11.55, ahead of the camera: from z -10 that is z 1.55.
    return R"({"name": "Test", "objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 20, -10], "rotation": [60, 0, 0],
       "components": [{"type": "Camera"}, {"type": "DragPanGesture"},
                      {"type": "PinchZoomGesture", "minHeight": 8, "maxHeight": 40})" +
           cameraComponents + R"(]},
      {"name": "CameraPlane", "layer": 10, "position": [0, 20, 0],
       "components": [{"type": "BoxCollider", "size": [400, 0.001, 400]}]},
      {"name": "World", "components": [{"type": "Main", "mainCamera": "Main Camera"}]})" +
           (more.empty() ? "" : ", " + more) + "]}";
}

class CameraGestureTest : public GameFixture {
protected:
    // Has to come first in a test, since `events` and `cam` are null until then. With readInput
    // off, the pointers the test sends are the ones the gestures see.
    Engine& LoadCamp(const std::string& more = "") {
        Engine& e = Load(CampScene(more));
        events = EventSystem::Of(e);
        events->readInput = false;
        cam = Camera::MainIn(e.scene());
        return e;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine_->Frame(1.0 / 60.0);
    }
    // A pointer dragged over frames, as a finger moves.
    void DragOverFrames(int pointer, Vector2 from, Vector2 to, int steps) {
        // A frame runs after each event, so that gestures working per frame see every position.
        // Step i puts the pointer i/steps of the way along: 5 steps from y 300 to 600 give 360,
        // 420, 480, 540 and 600. The last move is already at `to`, so the release adds no travel.
        events->PointerDown(pointer, from);
        Frames(1);
        for (int i = 1; i <= steps; ++i) {
            events->PointerMove(pointer,
                                from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            Frames(1);
        }
        events->PointerUp(pointer, to);
        Frames(1);
    }
    bool GesturesOn() {
        return cam->GetComponent<DragPanGesture>()->enabled() &&
               cam->GetComponent<PinchZoomGesture>()->enabled();
    }
    Main& main() { return *SharedService<Main>(); }

    // Both belong to the loaded engine and are not owned here.
    EventSystem* events = nullptr;
    Camera* cam = nullptr;
};

TEST_F(CameraGestureTest, AGlideMovesTheCameraSidewaysOverThePointAndEndsOnce) {
    LoadCamp();
    int ended = 0;
    main().OnCameraEndAlign.Add([&] { ++ended; });
    // The camera has to stop short of the target, not above it: with the sight line meeting the
    // ground 11.55 ahead, it ends near x 5, z -6.55, still at height 20.
    const Vector3 target{5, 0, 5};
    ASSERT_TRUE(main().AlignCameraOnTarget(target, true, true));
    EXPECT_FALSE(GesturesOn()) << "the player's gestures wait for the glide";
    engine_->Advance(0.5);
    EXPECT_FLOAT_EQ(cam->transform().position().y, 20.0f) << "never up or down";
    EXPECT_EQ(ended, 0);
    // Together with the first half second this makes 1.1 seconds, by which the glide must be over.
    engine_->Advance(0.6);
    const Vector3 p = cam->transform().position();
    EXPECT_FLOAT_EQ(p.y, 20.0f);
    EXPECT_NEAR(p.x, 5.0f, 1e-3f);
    // The camera's line of sight now meets the target.
    auto ground = GroundUnder(*cam, {cam->pixelWidth() * 0.5f, cam->pixelHeight() * 0.5f}, 0.0f);
    ASSERT_TRUE(ground);
    EXPECT_NEAR(ground->x, target.x, 1e-2f);
    EXPECT_NEAR(ground->z, target.z, 1e-2f);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(GesturesOn());

    // No callback is added for this second glide, so a count that rose to 2 would mean the first
    // one had been kept.
    ASSERT_TRUE(main().AlignCameraOnTarget({0, 0, 0}, true, true));
    engine_->Advance(1.2);
    EXPECT_EQ(ended, 1) << "the end callbacks run once and are cleared";
}

TEST_F(CameraGestureTest, WithNoCameraPlaneToMeetThereIsNoGlideAndWhatWaitsForItRunsAtOnce) {
    LoadCamp();
    engine_->scene().FindByPath("CameraPlane")->SetActive(false);
    const Vector3 before = cam->transform().position();
    int crafts = 0;
    main().OnCameraEndAlign.Add([&] { ++crafts; }); // the craft entry's follow-up
    // The callback has to run inside this call: the count is checked with no frame in between. A
    // caller waiting for the glide's end would otherwise wait for good.
    EXPECT_FALSE(main().AlignCameraOnTarget({5, 0, 5}, true, true));
    EXPECT_EQ(crafts, 1);
    EXPECT_TRUE(GesturesOn());

    int arrived = 0;
    // The form that takes its own callback must behave the same way: it returns false and has
    // already called back.
    EXPECT_FALSE(main().AlignCameraOnTarget({5, 0, 5}, true, [&] { ++arrived; }));
    EXPECT_EQ(arrived, 1);
    // Longer than a whole glide, to show that the camera does not set off late and that neither
    // callback runs a second time.
    engine_->Advance(1.5);
    EXPECT_EQ(cam->transform().position(), before);
    EXPECT_EQ(crafts, 1);
    EXPECT_EQ(arrived, 1);
}

TEST_F(CameraGestureTest, ASecondGlideReplacesTheFirstAndGivesTheGesturesBackAtItsEnd) {
    LoadCamp();
    int arrived = 0;
    ASSERT_TRUE(main().AlignCameraOnTarget({5, 0, 5}, true, false));
    engine_->Advance(0.5);
    ASSERT_TRUE(main().AlignCameraOnTarget({-5, 0, 0}, false, [&] { ++arrived; }));
    // This is 1.2 seconds after the first glide began, when that one would have ended by itself.
    // Gestures that are still off show that its end was dropped and did not switch them on in the
    // middle of the second glide.
    engine_->Advance(0.7);
    EXPECT_FALSE(GesturesOn());
    EXPECT_EQ(arrived, 0);
    // The second glide is now 1.1 seconds old, counted from its own start and not from the first
    // one's.
    engine_->Advance(0.4);
    EXPECT_NEAR(cam->transform().position().x, -5.0f, 1e-3f);
    EXPECT_EQ(arrived, 1);
    EXPECT_TRUE(GesturesOn());
}

TEST_F(CameraGestureTest, DraggingTheWorldKeepsTheGroundUnderTheFinger) {
    LoadCamp();
    const Vector2 from{270, 300}, to{200, 520};
    // The ground point is taken before the drag and compared with the one under the finger
    // afterwards. This tests the grip itself, without working out how far the camera should
    // travel.
    const Vector3 grabbed = *GroundUnder(*cam, from, 0.0f);
    DragOverFrames(0, from, to, 5);
    const Vector3 under = *GroundUnder(*cam, to, 0.0f);
    EXPECT_NEAR(under.x, grabbed.x, 1e-3f);
    EXPECT_NEAR(under.z, grabbed.z, 1e-3f);
    EXPECT_FLOAT_EQ(cam->transform().position().y, 20.0f);
}

TEST_F(CameraGestureTest, PanStopsAtItsLimitsAndNotAtAllWhenSwitchedOffOrPressedOnUi) {
    // The tap layer fills the screen and is marked as world surface, and the bar is a plain image
    // over its lowest 100 units. A press at y 50 therefore lands on the bar and one at y 300 on
    // the world.
    LoadCamp(R"({"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
       "children": [
         {"name": "Tap", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
            "sizeDelta": [0, 0]}, {"type": "Image", "worldSurface": true}, {"type": "TapPanel"}]},
         {"name": "Bar", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0],
            "pivot": [0.5, 0], "sizeDelta": [0, 100]}, {"type": "Image"}]}]})");
    auto* pan = cam->GetComponent<DragPanGesture>();
    const Vector3 start = cam->transform().position();

    // The drag leaves the bar and ends over the world, and still must not pan: where the press
    // began decides.
    DragOverFrames(0, {270, 50}, {270, 600}, 5); // pressed on the bar
    EXPECT_EQ(cam->transform().position(), start);

    pan->SetEnabled(false);
    DragOverFrames(0, {270, 300}, {270, 600}, 5);
    EXPECT_EQ(cam->transform().position(), start);

    pan->SetEnabled(true);
    pan->useLimits = true;
    // The pairs are x and z, as the checks below read them. The camera starts at x 0, z -10,
    // inside both ranges, so the limits alone do not move it.
    pan->minPosition = {-1, -12};
    pan->maxPosition = {1, -9};
    DragOverFrames(0, {100, 300}, {500, 900}, 5); // on the world surface: pans
    const Vector3 p = cam->transform().position();
    // Without this check a drag that did nothing would also pass the range checks.
    EXPECT_NE(p, start);
    EXPECT_GE(p.x, -1.0f);
    EXPECT_LE(p.x, 1.0f);
    EXPECT_GE(p.z, -12.0f);
    EXPECT_LE(p.z, -9.0f);
}

TEST_F(CameraGestureTest, PinchingZoomsByTheFingersRatioWithinTheHeightLimits) {
    LoadCamp();
    // The fingers lie at equal distances on both sides of x 270, so their midpoint stays put and
    // just the spread changes. The frame between press and move lets the gesture take in the
    // starting spread.
    auto pinch = [&](float fromHalf, float toHalf) {
        events->PointerDown(1, {270 - fromHalf, 480});
        events->PointerDown(2, {270 + fromHalf, 480});
        Frames(1);
        events->PointerMove(1, {270 - toHalf, 480});
        events->PointerMove(2, {270 + toHalf, 480});
        Frames(1);
        events->PointerUp(1, {270 - toHalf, 480});
        events->PointerUp(2, {270 + toHalf, 480});
        Frames(1);
    };
    const Vector3 look = *GroundUnder(*cam, {270, 480}, 0.0f);
    pinch(50, 100); // twice as far apart: half the distance
    EXPECT_NEAR(cam->transform().position().y, 10.0f, 1e-3f);
    const Vector3 still = *GroundUnder(*cam, {270, 480}, 0.0f);
    EXPECT_NEAR(still.z, look.z, 1e-3f) << "zooming keeps the point looked at";
    // A ratio of 50/200 would bring the height from 10 to 2.5, so the lower limit of 8 holds. The
    // next pinch asks for 8 * 200/10 = 160 and is stopped at 40.
    pinch(50, 200);
    EXPECT_NEAR(cam->transform().position().y, 8.0f, 1e-3f) << "the nearest limit";
    pinch(200, 10);
    EXPECT_NEAR(cam->transform().position().y, 40.0f, 1e-3f) << "the farthest limit";

    cam->GetComponent<PinchZoomGesture>()->SetEnabled(false);
    // This pinch would halve the height to 20 if it counted, so a height still at 40 shows that
    // the gesture was off.
    pinch(50, 100);
    EXPECT_NEAR(cam->transform().position().y, 40.0f, 1e-3f);
}

// A container that counts the player's taps.
class TapCounter : public Component, public ILootContainer {
public:
    // This count is all the class records. The fixed answers below describe a container that is
    // enabled, visible, not yet hacked and in need of a tap, so its state gives no reason to turn
    // one down.
    int taps = 0;
    void CreateOpenContainerTask() override {}
    void OnPlayerTapObject() override { ++taps; }
    bool IsHacked() const override { return false; }
    void SetHackedState(bool) override {}
    bool IsContainerEnable() const override { return true; }
    void SetEnableState(bool, ILootContainer*) override {}
    std::vector<ProduceResource> GetLootItems() const override { return {}; }
    Transform& GetTransform() override { return transform(); }
    bool IsVisible() const override { return true; }
    void SetVisible(bool) override {}
    IScriptableObjectData* GetSOData() override { return nullptr; }
    CollectAnimationType GetOpenTypeAnim() const override { return CollectAnimationType{}; }
    Timer* GetUnlockTimer() override { return nullptr; }
    GameObject* GetOpenPoint() override { return nullptr; }
    void SetCraftFillerUI(ICraftFiller*) override {}
    bool IsNeedTap() const override { return true; }
    bool IsInHackProcess() const override { return false; }
    std::vector<SoundType> GetSoundTypes() const override { return {}; }
    float GetRemainResourceCount(ResourceType) override { return 0; }
};

TEST_F(CameraGestureTest, ATapOpensWhatItHitsThroughPassingLayersAndADragEndingOnItDoesNot) {
    // The mist box stands between camera and crate: the ray to the crate passes y 3 at about z
    // -1.3, inside the box's range of -2.5 to -0.5. If layer 9 stopped rays, the tap would end
    // there.
    LoadCamp(R"({"name": "Crate", "position": [0, 0.5, 0], "components": [{"type": "BoxCollider"}]},
       {"name": "Mist", "layer": 9, "position": [0, 3, -1.5], "components": [{"type": "BoxCollider", "size": [6, 2, 2]}]},
       {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
         {"name": "Tap", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
            "sizeDelta": [0, 0]}, {"type": "Image", "worldSurface": true}, {"type": "TapPanel"}]}]})");
    // Added in code, so the test gets a typed pointer to count on and the scene text need not name
    // the class.
    auto* crate = engine_->scene().FindByPath("Crate")->AddComponent<TapCounter>();
    const Vector3 s = cam->WorldToScreenPoint({0, 0.5f, 0});
    const Vector2 at{s.x, s.y};

    // Press and release come with no frame between them, so the tap has to be handled by the
    // events themselves.
    events->PointerDown(0, at);
    events->PointerUp(0, at);
    EXPECT_EQ(crate->taps, 1) << "layer 9 lets the ray through";
    EXPECT_FALSE(events->IsPointerOverGameObject(0)) << "the tap layer is the world, not UI";

    // Begins 120 pixels below the crate's spot and comes up to it in four steps, with the same
    // pointer as the tap.
    DragOverFrames(0, at + Vector2(0, -120), at, 4);
    EXPECT_EQ(crate->taps, 1) << "a drag that ends on the crate is a pan, not a tap";
    EXPECT_EQ(TapPanel::TapWorld({5, 5}), nullptr) << "the sky";
}

TEST_F(CameraGestureTest, ATapRunsEveryReactionOfWhatItHitsAndTellsTheTutorial) {
    // One object gets three reasons to react: its tag, the container added below and the tutorial
    // step that waits for tapTheTruck. The train panel starts inactive, so finding it active
    // proves that the tap opened it.
    LoadCamp(R"({"name": "Truck", "tag": "TruckTrain", "position": [0, 0.5, 0],
                 "components": [{"type": "BoxCollider"}]},
       {"name": "Services", "children": [
         {"name": "UI", "components": [{"type": "UI", "truckTrainCraftPanel": "Canvas/TrainPanel"}]},
         {"name": "Tutorial", "components": [{"type": "Tutorial", "stepDatasList": [
            {"tutorialBlock": "Services/Tutorial", "id": 1001}, {"tutorialBlock": "Services/Tutorial", "id": 1002}]},
           {"type": "DelayForSignalByTagTutorial", "dataList": [{"id": 1001, "tag": "tapTheTruck"},
                                                                {"id": 1002, "tag": "done"}]}]}]},
       {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
         {"name": "TrainPanel", "active": false, "components": [{"type": "RectTransform"}]}]})");
    auto* truck = engine_->scene().FindByPath("Truck")->AddComponent<TapCounter>();
    Tutorial* tutorial = SharedService<Tutorial>();
    ASSERT_NE(tutorial, nullptr);
    tutorial->SetTutorialActivity();
    std::vector<std::string> goals;
    // Added after the tutorial is switched on, so a goal announced by that call itself is not
    // recorded. A missing object is written as "-", which makes a wrong or extra announcement show
    // up in the comparison.
    tutorial->OnSetGoalObject.Add([&](int, GameObject* o) { goals.push_back(o ? o->name() : "-"); });

    const Vector3 s = cam->WorldToScreenPoint({0, 0.5f, 0});
    ASSERT_NE(TapPanel::TapWorld({s.x, s.y}), nullptr);
    EXPECT_EQ(truck->taps, 1) << "the container reaction";
    EXPECT_TRUE(engine_->scene().FindByPath("Canvas/TrainPanel")->activeSelf()) << "and the train's";
    EXPECT_EQ(goals, std::vector<std::string>{"Truck"});
}

TEST_F(CameraGestureTest, AFollowCameraWithALockedHeightKeepsItWhileTheTargetClimbs) {
    Load(R"({"name": "Test", "objects": [
      {"name": "Hero", "position": [0, 0, 0]},
      {"name": "Rig", "components": [{"type": "ThirdPersonCamera", "target": "Hero", "lockYAxis": true,
         "m_MoveSpeed": 60}],
       "children": [{"name": "Pivot", "children": [{"name": "Cam", "position": [0, 2, -6],
         "components": [{"type": "Camera"}]}]}]}]})");
    GameObject* hero = engine_->scene().FindByPath("Hero");
    GameObject* rig = engine_->scene().FindByPath("Rig");
    auto* tpc = rig->GetComponent<ThirdPersonCamera>();
    // The scene text sets neither field, so the component has to find its camera and pivot among
    // the rig's children.
    EXPECT_EQ(tpc->m_Cam.Get(), engine_->scene().FindByPath("Rig/Pivot/Cam"));
    EXPECT_EQ(tpc->m_Pivot.Get(), engine_->scene().FindByPath("Rig/Pivot"));
    // The last round has i = 29, which puts the hero at x 2.9 and y 14.5. A speed of 60 over a
    // frame of 1/60 second makes a full step, so the rig must reach 2.9 with no lag while its own
    // height stays 0.
    for (int i = 0; i < 30; ++i) {
        hero->transform().SetPosition({static_cast<float>(i) * 0.1f, static_cast<float>(i) * 0.5f, 1});
        engine_->Frame(1.0 / 60.0);
    }
    EXPECT_FLOAT_EQ(rig->transform().position().y, 0.0f);
    EXPECT_NEAR(rig->transform().position().x, 2.9f, 1e-3f)
        << "a move speed of 60 reaches the goal each frame";
    EXPECT_NEAR(rig->transform().position().z, 1.0f, 1e-3f);
}

} // namespace
} // namespace rh::test
