// The loot panel on the first level, driven as a player would through the runner: a tap shows it, its
// open button sends survivors, an opened car floats what it holds, a drag is no tap, and the texts follow
// the language.
#include "LevelRunTest.h"
#include "platform/render/Camera.h"
#include "sources/SmallLootContainer.h"
#include "ui/UI.h"

#include <gtest/gtest.h>

namespace rh::test {
namespace {

// The panel is made from a prefab when a container is tapped, hence the "(Clone)" in its name.
// While it is closed there is no object at this path, so a null from Obj means closed.
constexpr const char* kPanel = "Canvas/TipsFolder/LootPanel(Clone)";

class LootScenarios : public LevelRunTest {
protected:
    // Takes the nearest of all survivors, since the test does not know which of them will be sent.
    // The distance is measured to the car's LootPoint rather than to its centre.
    float SurvivorDistanceToCar() {
        const Vector3 car = Obj("World/Wrecked Car/LootPoint")->transform().position();
        float nearest = 1e9f;
        for (GameObject* s : Obj("Collectors")->Children())
            nearest = std::min(nearest, (s->transform().position() - car).Magnitude());
        return nearest;
    }
    // Gives "x y" in whole pixels, the form the runner's screen commands take. It depends on where
    // the camera is at the moment of the call.
    std::string CarOnScreen() {
        const Vector3 p = Camera::MainIn(runner->engine().scene())
                              ->WorldToScreenPoint(Obj("World/Wrecked Car")->transform().position());
        return std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(p.y));
    }
};

TEST_F(LootScenarios, ATapShowsThePanelAndOpenSendsSurvivorsThere) {
    ASSERT_TRUE(Run("tap \"World/Wrecked Car\"")) << err.str();
    const std::string ui = DumpUi();
    EXPECT_NE(ui.find("Title  text \"Wrecked car\""), std::string::npos) << ui;
    // The line break and the indent are part of the match, so the text has to be on the line right
    // after the button's and one level below it.
    EXPECT_NE(ui.find("OpenBtn  image \"btn_open\"  button (interactable)\n        Text  text \"Open\""),
              std::string::npos)
        << ui;
    EXPECT_NE(ui.find("NoToolsNeeded"), std::string::npos) << "the car needs no tool";

    const float before = SurvivorDistanceToCar();
    ASSERT_TRUE(Run(std::string("click \"") + kPanel + "/OpenBtn\"")) << err.str();
    EXPECT_TRUE(Obj("World/Wrecked Car")->GetComponent<SmallLootContainer>()->IsInHackProcess());
    ASSERT_TRUE(Run("advance 2"));
    EXPECT_EQ(Obj(kPanel), nullptr) << "the panel closes on open";
    EXPECT_LT(SurvivorDistanceToCar(), before - 1) << "a survivor walks to the car";

    // Leaves time for the walk and for the opening itself; the floating panel with the contents is
    // expected only after that.
    ASSERT_TRUE(Run("advance 30"));
    EXPECT_TRUE(Obj("World/Wrecked Car")->GetComponent<SmallLootContainer>()->IsHacked());
    const std::string opened = DumpUi();
    EXPECT_NE(opened.find("ResourcePanel(Clone)"), std::string::npos) << opened;
    // Icon and count must stand on neighbouring lines, which ties the 10 to the parts and not to
    // some other resource.
    EXPECT_NE(opened.find("Icon  image \"icon_parts\"\n        Count  text \"10\""), std::string::npos)
        << opened;
}

TEST_F(LootScenarios, ATapOnTheScreenOpensThePanelButADragEndingThereDoesNot) {
    const std::string at = CarOnScreen();
    ASSERT_TRUE(Run("tap-screen " + at)) << err.str();
    EXPECT_NE(out.str().find("world World/Wrecked Car"), std::string::npos) << out.str();
    ASSERT_NE(Obj(kPanel), nullptr);
    // The panel has to be gone before the drag, or finding none afterwards would prove nothing.
    ASSERT_TRUE(Run(std::string("click \"") + kPanel + "/CloseBtn\"")) << err.str();
    ASSERT_TRUE(Run("advance 0.1"));
    ASSERT_EQ(Obj(kPanel), nullptr);

    // Ends on the very point where a tap has just opened the panel, so only the movement before
    // the release can make the difference.
    ASSERT_TRUE(Run("drag 540 1500 " + at)) << err.str();
    ASSERT_TRUE(Run("advance 0.1"));
    EXPECT_EQ(Obj(kPanel), nullptr) << "the drag's release is no tap";
}

TEST_F(LootScenarios, TheBackKeyClosesTheLootPanelFirstThenTheCraftList) {
    ASSERT_TRUE(Run("click \"Canvas/HubBar/CraftButton\"")) << err.str();
    ASSERT_TRUE(Run("tap \"World/Wrecked Car\"")) << err.str();
    ASSERT_NE(Obj(kPanel), nullptr);
    UI* ui = SharedService<UI>();
    ASSERT_NE(ui, nullptr);
    // The result tells whether there was a panel to close. One call closes one panel, so the craft
    // list opened earlier must still be there afterwards.
    EXPECT_TRUE(ui->CloseTopPanel());
    // The loot panel's object disappears only once the engine has run, whereas the craft panel is
    // merely deactivated and can be checked straight after its call.
    ASSERT_TRUE(Run("advance 0.1"));
    EXPECT_EQ(Obj(kPanel), nullptr);
    EXPECT_TRUE(Obj("Canvas/CraftPanel")->activeSelf());
    EXPECT_TRUE(ui->CloseTopPanel());
    EXPECT_FALSE(Obj("Canvas/CraftPanel")->activeSelf());
    EXPECT_FALSE(ui->CloseTopPanel()) << "nothing left to close: the back key may quit";
}

TEST_F(LootScenarios, SwitchingToRussianChangesThePanelsTexts) {
    ASSERT_TRUE(Run("tap \"World/Wrecked Car\""));
    // Switched while the panel is open, with no new tap, so the texts already on screen have to
    // change.
    ASSERT_TRUE(Run("language ru"));
    const std::string ui = DumpUi();
    EXPECT_NE(ui.find("Title  text \"Разбитая машина\""), std::string::npos) << ui;
    EXPECT_NE(ui.find("Text  text \"Открыть\""), std::string::npos) << ui;
    ASSERT_TRUE(Run("language en"));
    EXPECT_NE(DumpUi().find("Text  text \"Open\""), std::string::npos);
}

} // namespace
} // namespace rh::test
