/*
 * Drives an on-screen stick with simulated touches and checks both the knob on the canvas and the
 * values published through LeftRightStick::Shared(). Each step opens an input frame, feeds it one
 * touch event and runs one UI frame, so the checks after it see the effect of that event. The left
 * finger is measured against the ring, the right one by how far it moved.
 */
#include "../platform/UiTestKit.h"

#include "camera_input/CameraInputTypes.h"
#include "camera_input/LeftRightStick.h"
#include "platform/input/Input.h"

namespace rh::test {
namespace {

class StickTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Comes before the canvas is loaded, because its JSON names LeftRightStick as a component
        // type.
        RegisterCameraInputTypes();
        LoadCanvas(
            Element("Ring",
                    "\"anchorMin\": [0, 0], \"anchorMax\": [0, 0], \"anchoredPosition\": [200, 300], "
                    "\"sizeDelta\": [200, 200]",
                    R"({"type": "Image"})",
                    Element("Knob", "\"sizeDelta\": [40, 40]", R"({"type": "Image"})")),
            1.0f,
            R"({"name": "Sticks", "components": [{"type": "LeftRightStick", "stickLeftPointTr": "Canvas/Ring/Knob",
                       "stickLeftRingTr": "Canvas/Ring", "r": 100}]})");
        stick = Get<LeftRightStick>("Sticks");
    }
    // BeginFrame has to precede the feed, so that the touch belongs to the frame that Frames(1)
    // then processes.
    template <class Fn> void Step(Fn&& feed) {
        Input::Main().BeginFrame();
        feed(Input::Main());
        Frames(1);
    }
    LeftRightStick* stick = nullptr;
};

TEST_F(StickTest, TheLeftStickFollowsAFingerInItsZoneWithinItsRadiusAndResetsWhenItLifts) {
    EXPECT_FLOAT_EQ(stick->stickWidth, 360.0f);
    // 1920 - 345.6 = 1574.4: fingers at height 300 are below this limit, one at 1700 is above it.
    EXPECT_NEAR(stick->stickUpMargin, 1920.0f - 0.18f * 1920.0f, 1e-3f);
    Step([](Input& in) { in.TouchDown(0, {150, 300}); });
    EXPECT_EQ(stick->touchPoint, Vector2(150, 300));
    // Measured from the ring's centre at x 200, not from where the finger landed: (250 - 200) /
    // 100 = 0.5. From the landing point at 150 it would be 1.
    Step([](Input& in) { in.TouchMove(0, {250, 300}); });
    EXPECT_NEAR(LeftRightStick::Shared().remapedLeftTouchDiff.x, 0.5f, 1e-4f);
    EXPECT_NEAR(LeftRightStick::Shared().remapedLeftTouchDiff.y, 0.0f, 1e-4f);
    Step([](Input& in) { in.TouchMove(0, {200, 0}); }); // 300 below the ring: pulled back onto it
    EXPECT_NEAR(LeftRightStick::Shared().remapedLeftTouchDiff.y, -1.0f, 1e-4f);
    EXPECT_NEAR(LeftRightStick::Shared().remapedLeftTouchDiff.x, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(stick->dist, 100.0f);
    EXPECT_NEAR(Rt("Canvas/Ring/Knob")->anchoredPosition.y, -100.0f, 1e-3f);
    Step([](Input& in) { in.TouchUp(0, {200, 0}); });
    EXPECT_EQ(LeftRightStick::Shared().remapedLeftTouchDiff, Vector2());
    EXPECT_EQ(LeftRightStick::Shared().i1, -1);
    EXPECT_EQ(Rt("Canvas/Ring/Knob")->anchoredPosition, Vector2());
}

TEST_F(StickTest, AFingerNearTheTopOfTheScreenDoesNotDriveTheStick) {
    Step([](Input& in) { in.TouchDown(0, {150, 1700}); });
    // The same 100 to the right as a finger inside the zone makes; only the height differs, so a
    // reading here would mean the zone was ignored.
    Step([](Input& in) { in.TouchMove(0, {250, 1700}); });
    EXPECT_EQ(LeftRightStick::Shared().i1, -1);
    EXPECT_EQ(LeftRightStick::Shared().remapedLeftTouchDiff, Vector2());
    EXPECT_EQ(Rt("Canvas/Ring/Knob")->anchoredPosition, Vector2());
}

TEST_F(StickTest, TheRightFingerGivesItsMovementEachFrame) {
    Step([](Input& in) { in.TouchDown(3, {1000, 900}); });
    // The movement is in plain screen units, not divided by a radius: (980 - 1000, 930 - 900) =
    // (-20, 30).
    Step([](Input& in) { in.TouchMove(3, {980, 930}); });
    EXPECT_EQ(LeftRightStick::Shared().deltaPositonRight, Vector2(-20, 30));
    Step([](Input& in) { in.TouchUp(3, {980, 930}); });
    EXPECT_EQ(LeftRightStick::Shared().deltaPositonRight, Vector2());
    EXPECT_EQ(LeftRightStick::Shared().i2, -1);
}

} // namespace
} // namespace rh::test
