/*
 * Checks that a WorldAnchoredPanel keeps its pivot at the projected screen point of a world object
 * plus an offset. The fixture loads a camera, a crate and a panel tied to the crate; the tests
 * move or destroy these, run frames, and compare the panel's pivot with a projection worked out
 * separately. Further tests cover a lost target, a panel created between frames and one held
 * inside the screen edges.
 */
#include "UiTestKit.h"

#include "platform/render/Camera.h"
#include "platform/ui/WorldAnchoredPanel.h"

namespace rh::test {
namespace {

class UiWorldAnchor : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        LoadCanvas(
            Element("Panel", "\"sizeDelta\": [160, 60]",
                    R"({"type": "Image"}, {"type": "WorldAnchoredPanel", "target": "Crate",
                           "screenOffset": [0, 200]})"),
            0.5f,
            R"({"name": "Main Camera", "tag": "MainCamera", "position": [0, 20, -10], "rotation": [60, 0, 0],
                       "components": [{"type": "Camera"}]},
                      {"name": "Crate", "position": [3, 0, 4]})");
        cam = Camera::MainIn(scene());
        // The camera has to project onto the same 1080 x 1920 pixels as the canvas, or its points
        // could not be compared with the panel's pivot.
        cam->SetPixelSize(1080, 1920);
        panel = Rt("Canvas/Panel");
        // Runs a frame so that the panel is placed with the pixel size just set before a test
        // reads it.
        Frames(1);
    }
    // Where the panel's pivot should be: the crate's projection, 200 canvas units (100 pixels) higher.
    Vector2 Expected() {
        // Uses the camera and the crate as they stand at the time of the call, so it has to be
        // called after they are moved, and it cannot be used once the crate is destroyed.
        const Vector3 s = cam->WorldToScreenPoint(At("Crate")->transform().position());
        return {s.x, s.y + 100.0f};
    }
    Camera* cam = nullptr;
    RectTransform* panel = nullptr;
};

TEST_F(UiWorldAnchor, APanelStandsOverItsTargetAndFollowsTheCameraAndTheTarget) {
    EXPECT_NEAR(panel->ScreenPivot().x, Expected().x, 1e-2f);
    EXPECT_NEAR(panel->ScreenPivot().y, Expected().y, 1e-2f);
    const Vector2 first = panel->ScreenPivot();

    cam->transform().SetPosition({-4, 25, -12});
    Frames(1);
    EXPECT_NEAR(panel->ScreenPivot().x, Expected().x, 1e-2f);
    EXPECT_NEAR(panel->ScreenPivot().y, Expected().y, 1e-2f);
    // Shows that the camera move really shifted the panel; the two comparisons above would also
    // hold if the projection had hardly changed.
    EXPECT_GT(Vector2::Distance(first, panel->ScreenPivot()), 10.0f);

    At("Crate")->transform().SetPosition({-2, 1, 6});
    Frames(1);
    EXPECT_NEAR(panel->ScreenPivot().x, Expected().x, 1e-2f);
    EXPECT_NEAR(panel->ScreenPivot().y, Expected().y, 1e-2f);
    // Hit testing sees the panel where it is drawn.
    EXPECT_EQ(events->Raycast(panel->ScreenCenter()), Get<Image>("Canvas/Panel"));
}

TEST_F(UiWorldAnchor, APanelWhoseTargetIsGoneStaysWhereItLastStood) {
    const Vector2 last = panel->ScreenPivot();
    scene().Destroy(At("Crate"));
    Frames(1);
    // The camera moves only after the crate is gone, so a panel still following the old position
    // would show a changed pivot.
    cam->transform().SetPosition({-4, 25, -12});
    Frames(2);
    EXPECT_EQ(panel->ScreenPivot(), last);
}

TEST_F(UiWorldAnchor, APanelMadeInTheMiddleOfAFrameIsPlacedInThatFrame) {
    GameObject* extra = scene().CreateGameObject("Extra", At("Canvas"));
    auto* rt = extra->AddComponent<RectTransform>();
    auto* anchor = extra->AddComponent<WorldAnchoredPanel>();
    anchor->SetTarget(At("Crate"), {0, 200});
    // No frame runs after SetTarget, so the call itself must have placed the panel. The offset
    // equals that of the loaded panel, which lets Expected() serve here too.
    EXPECT_NEAR(rt->ScreenPivot().x, Expected().x, 1e-2f);
    EXPECT_NEAR(rt->ScreenPivot().y, Expected().y, 1e-2f);
}

TEST_F(UiWorldAnchor, APanelKeptOnScreenSlidesInsideAtTheEdgesOnly) {
    auto* anchor = Get<WorldAnchoredPanel>("Canvas/Panel");
    anchor->keepOnScreen = true;
    struct Case {
        const char* where;
        Vector3 crate;
    };
    // The crate well inside, past the left and right edges, and below the bottom.
    const Case cases[] = {
        {"inside", {3, 0, 4}}, {"left", {-40, 0, 4}}, {"right", {40, 0, 4}}, {"below", {0, 0, -30}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        At("Crate")->transform().SetPosition(c.crate);
        Frames(1);
        // At canvas scale 0.5 the panel is 80 x 30 pixels, and this whole rectangle has to fit on
        // the screen, not just its pivot.
        const Rect r = panel->screenRect();
        EXPECT_GE(r.x, -1e-3f);
        EXPECT_LE(r.xMax(), 1080 + 1e-3f);
        EXPECT_GE(r.y, -1e-3f);
        EXPECT_LE(r.yMax(), 1920 + 1e-3f);
        // Only a target well inside leaves the pivot exactly on the projection; at an edge the
        // panel has to leave that point to stay visible.
        if (std::string(c.where) == "inside") {
            EXPECT_NEAR(panel->ScreenPivot().x, Expected().x, 1e-2f);
            EXPECT_NEAR(panel->ScreenPivot().y, Expected().y, 1e-2f);
        }
    }
}

} // namespace
} // namespace rh::test
