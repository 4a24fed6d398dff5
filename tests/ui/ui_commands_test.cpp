/*
 * Drives a Runner through text commands and checks what they print and what they do to the live
 * scene. Each test starts from a fresh runner over a small scene written to a temporary directory.
 * A test passes a line to Run, then compares the captured output or error text, and where text is
 * not enough it reads button counters or the camera position straight from the scene. Commands
 * within a test share that scene, so later expectations build on earlier ones.
 */
#include "../TestTempDir.h"
#include "app/runner/Runner.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/services/ServiceLocator.h"
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace rh {
namespace {

// The runner in this process on a small scene: a camera over the ground, the tap layer, a hub panel with
// a button, a covered button, a disabled one and a hidden panel; tables for two languages.
class UiCommands : public ::testing::Test {
protected:
    void SetUp() override {
        content.Write("localisation/en.json", R"({"CRAFT": "CRAFT"})");
        content.Write("localisation/ru.json", R"({"CRAFT": "СОЗДАТЬ"})");
        // Expected coordinates follow from this layout. The hub spans the full width in the bottom
        // 100 units, so its centre is 270,50, and CraftBtn, offset by -150, sits at 120,50. Cover
        // comes after Covered among the siblings and is larger, 120x80 against 100x60, so it hides
        // that button completely. Changing sizes, offsets or sibling order changes the numbers and
        // text the tests expect.
        content.Write("scenes/Ui.json", R"({"name": "Ui", "objects": [
          {"name": "Main Camera", "tag": "MainCamera", "position": [0, 20, -10], "rotation": [60, 0, 0],
           "components": [{"type": "Camera"}, {"type": "DragPanGesture"}, {"type": "PinchZoomGesture"}]},
          {"name": "Ground", "components": [{"type": "BoxCollider", "center": [0, -0.05, 0], "size": [90, 0.1, 90]}]},
          {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
            {"name": "Tap", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
               "sizeDelta": [0, 0]}, {"type": "Image", "worldSurface": true}, {"type": "TapPanel"}]},
            {"name": "Hub", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0],
               "pivot": [0.5, 0], "sizeDelta": [0, 100]}, {"type": "Image", "sprite": "bar"}], "children": [
              {"name": "CraftBtn", "components": [{"type": "RectTransform", "anchoredPosition": [-150, 0],
                 "sizeDelta": [100, 60]}, {"type": "Image"}, {"type": "Button"}], "children": [
                {"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "CRAFT"},
                   {"type": "LocalizedText", "key": "CRAFT"}]}]},
              {"name": "Covered", "components": [{"type": "RectTransform", "sizeDelta": [100, 60]},
                 {"type": "Image"}, {"type": "Button"}]},
              {"name": "Cover", "components": [{"type": "RectTransform", "sizeDelta": [120, 80]}, {"type": "Image"}]},
              {"name": "Off", "components": [{"type": "RectTransform", "anchoredPosition": [150, 0],
                 "sizeDelta": [100, 60]}, {"type": "Image"}, {"type": "Button", "interactable": false}]}]},
            {"name": "Settings", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]})");
        RunOptions o;
        o.scene = "Ui";
        o.contentDir = content.path();
        o.dataDir = content / "data";
        runner = std::make_unique<Runner>(o);
        std::ostringstream err;
        // A fatal failure here makes gtest skip the test body, so no test runs commands on a
        // runner that did not start.
        ASSERT_TRUE(runner->Start(err)) << err.str();
    }
    // Destroys the runner before the fixture's members go, so the content directory outlives it.
    void TearDown() override { runner.reset(); }
    bool Run(const std::string& line) {
        // Both streams are emptied first, so tests can compare the whole text with the output of
        // the latest command alone.
        out.str("");
        err.str("");
        return runner->Execute(line, out, err);
    }
    Button* ButtonAt(const std::string& path) {
        // The path must exist, since the lookup result is dereferenced unchecked.
        return runner->engine().scene().FindByPath(path)->GetComponent<Button>();
    }
    Camera* Cam() { return Camera::MainIn(runner->engine().scene()); }

    test::TestTempDir content{"uicmd"};
    std::unique_ptr<Runner> runner;
    std::ostringstream out, err;
};

TEST_F(UiCommands, ClickPressesThroughTheEventSystemAndSaysWhyAPressDidNothing) {
    int crafts = 0;
    // The handlers capture locals by reference while the runner lives until TearDown, so nothing
    // may press these buttons after the test body ends.
    ButtonAt("Canvas/Hub/CraftBtn")->OnClicked.Add([&] { ++crafts; });
    int covered = 0;
    ButtonAt("Canvas/Hub/Covered")->OnClicked.Add([&] { ++covered; });

    EXPECT_TRUE(Run("click Canvas/Hub/CraftBtn")) << err.str();
    EXPECT_EQ(crafts, 1);
    EXPECT_EQ(out.str(), "click Canvas/Hub/CraftBtn at 120,50\n");

    EXPECT_FALSE(Run("click Canvas/Hub/Covered"));
    EXPECT_EQ(covered, 0);
    // The refusal names both the point tried and the object in the way.
    EXPECT_NE(err.str().find("covered at 270,50 by \"Canvas/Hub/Cover\""), std::string::npos) << err.str();

    EXPECT_FALSE(Run("click Canvas/Hub/Off"));
    EXPECT_NE(err.str().find("not interactable"), std::string::npos) << err.str();
    EXPECT_FALSE(Run("click Canvas/Settings"));
    EXPECT_NE(err.str().find("not shown"), std::string::npos) << err.str();
    EXPECT_FALSE(Run("click Canvas/Nowhere"));
    EXPECT_FALSE(Run("click"));
}

TEST_F(UiCommands, TapScreenReachesTheUiFirstElseTheWorld) {
    int crafts = 0;
    ButtonAt("Canvas/Hub/CraftBtn")->OnClicked.Add([&] { ++crafts; });
    EXPECT_TRUE(Run("tap-screen 120 50")) << err.str();
    EXPECT_EQ(out.str(), "tap-screen 120,50: UI Canvas/Hub/CraftBtn\n");
    EXPECT_EQ(crafts, 1);
    // At y 500 the point is above the 100-unit hub, so only the full-screen Tap image lies there,
    // and the tap goes through it to the ground.
    EXPECT_TRUE(Run("tap-screen 270 500")) << err.str();
    EXPECT_EQ(out.str(), "tap-screen 270,500: world Ground (through Canvas/Tap)\n");
    EXPECT_FALSE(Run("tap-screen 270"));
}

TEST_F(UiCommands, DragPansAndZoomPinchesTheCameraAsFingersWould) {
    const float z = Cam()->transform().position().z;
    EXPECT_TRUE(Run("drag 270 300 270 600 6")) << err.str();
    EXPECT_LT(Cam()->transform().position().z, z) << "dragging the ground up pulls the camera back";
    EXPECT_NE(out.str().find("camera moved 0, -"), std::string::npos) << out.str();

    EXPECT_TRUE(Run("zoom 2")) << err.str();
    // Zooming by 2 halves the height, 20 to 10; the preceding drag left the height at 20.
    EXPECT_NEAR(Cam()->transform().position().y, 10.0f, 1e-3f);
    EXPECT_EQ(out.str(), "zoom 2: camera height 20 -> 10\n");

    // A drag that starts on the hub is the UI's, not the camera's.
    const Vector3 at = Cam()->transform().position();
    // The command still succeeds although the camera stays put.
    EXPECT_TRUE(Run("drag 270 50 270 600"));
    EXPECT_EQ(Cam()->transform().position(), at);
    EXPECT_FALSE(Run("zoom 0"));
    EXPECT_FALSE(Run("drag 1 2 3"));
}

TEST_F(UiCommands, DumpUiListsTheShownPanelsAndLanguageRelocalisesThem) {
    EXPECT_TRUE(Run("dump ui"));
    // The exact match also proves that the inactive Settings panel is left out.
    EXPECT_EQ(out.str(), "Canvas\n"
                         "  Tap  image\n"
                         "  Hub  image \"bar\"\n"
                         "    CraftBtn  image  button (interactable)\n"
                         "      Label  text \"CRAFT\"\n"
                         "    Covered  image  button (interactable)\n"
                         "    Cover  image\n"
                         "    Off  image  button (not interactable)\n");
    EXPECT_TRUE(Run("language ru"));
    EXPECT_EQ(out.str(), "language ru\n");
    EXPECT_TRUE(Run("dump ui"));
    EXPECT_NE(out.str().find("Label  text \"СОЗДАТЬ\""), std::string::npos) << out.str();
    EXPECT_FALSE(Run("language xx"));
    // Without an argument the command reports the current language, which shows that the rejected
    // "xx" left Russian in place.
    EXPECT_TRUE(Run("language"));
    EXPECT_EQ(out.str(), "language ru\n");
}

} // namespace
} // namespace rh
