// The first level's lesson from a fresh camp, played through the runner with `tutorial`, `click`,
// `tap` and `open` only, as a script (or a player) would.
#include "../ui/FirstLevelTest.h"

#include <nlohmann/json.hpp>

namespace rh::test {
namespace {

class FirstLesson : public FirstLevelTest {
protected:
    bool KeepsTheLesson() const override { return true; }
    nlohmann::json Lesson() {
        EXPECT_TRUE(Run("tutorial")) << err.str();
        return nlohmann::json::parse(out.str());
    }
    std::string Tag() {
        const auto j = Lesson();
        return j.contains("tag") ? j["tag"].get<std::string>() : "(over)";
    }
    bool Shown(const std::string& path) {
        GameObject* o = Obj(path);
        return o && o->activeInHierarchy();
    }
    // Presses what the step points at on the screen, then lets a few frames pass.
    void PressTarget() {
        const auto j = Lesson();
        ASSERT_TRUE(j["pointsAt"].is_string()) << j.dump();
        ASSERT_TRUE(Run("click \"" + j["pointsAt"].get<std::string>() + "\"")) << err.str() << j.dump();
        ASSERT_TRUE(Run("advance 0.3"));
    }
    // Lets the camp work until the lesson leaves the step tagged `tag`, at most `seconds`.
    void WaitPast(const std::string& tag, double seconds) {
        for (double t = 0; t < seconds && Tag() == tag; t += 5)
            ASSERT_TRUE(Run("advance 5"));
        ASSERT_NE(Tag(), tag) << "still waiting after " << seconds << " s: " << Lesson().dump();
    }
};

TEST_F(FirstLesson, AFreshCampPlaysTheLessonThroughWithTheRunnersCommands) {
    ASSERT_TRUE(Run("advance 0.2"));
    auto j = Lesson();
    EXPECT_EQ(j["step"], 0);
    EXPECT_EQ(j["steps"], 14);
    EXPECT_EQ(j["kind"], "ShowTipPopup");
    EXPECT_NE(j["tipText"].get<std::string>().find("Welcome to the camp"), std::string::npos) << j.dump();
    EXPECT_FALSE(Shown("Canvas/HubBar/CraftButton")) << "the craft button waits for its step";
    EXPECT_FALSE(Shown("Canvas/HubBar/ExpeditionButton"));
    PressTarget();

    // The storage fills while a note says so; the workbench can be paid for then.
    EXPECT_EQ(Tag(), "storageFills");
    EXPECT_EQ(Lesson()["waitsFor"], "15 buildingMaterial in storage");
    EXPECT_FALSE(Shown("Canvas/HubBar/CraftButton"));
    WaitPast("storageFills", 600);

    // The jump goes on (no workbench yet) to the tip on the craft button, which shows the button.
    ASSERT_TRUE(Run("advance 0.3"));
    j = Lesson();
    EXPECT_EQ(j["tag"], "tutorial_8074");
    EXPECT_EQ(j["kind"], "ShowTip");
    EXPECT_TRUE(Shown("Canvas/HubBar/CraftButton"));
    EXPECT_TRUE(Shown("Canvas/TipsFolder/TutorialMask")) << "the screen is dimmed";
    EXPECT_EQ(j["pointsAt"], "Canvas/TipsFolder/CraftButton") << "the copy above the cover";
    EXPECT_FALSE(Run("click Canvas/HubBar/SkillsButton")) << "the cover takes presses meant for the rest";
    PressTarget();
    j = Lesson();
    EXPECT_EQ(j["tag"], "firstCraft");
    EXPECT_EQ(j["kind"], "ShowTipForCraftBtn");
    EXPECT_TRUE(Shown("Canvas/CraftPanel"));
    EXPECT_EQ(j["tipText"], "Build the workbench.");

    // A save on the craft entry's tip resumes at the craft button's: the list is closed after a load.
    ASSERT_TRUE(Run("save")) << err.str();
    ASSERT_TRUE(Run("load")) << err.str();
    ASSERT_TRUE(Run("advance 0.3"));
    EXPECT_EQ(Tag(), "tutorial_8074");
    EXPECT_FALSE(Shown("Canvas/CraftPanel"));
    EXPECT_TRUE(Shown("Canvas/HubBar/CraftButton"));
    PressTarget();
    ASSERT_EQ(Tag(), "firstCraft");

    // In Russian the tip reads the Russian table.
    ASSERT_TRUE(Run("language ru"));
    ASSERT_TRUE(Run("advance 0.1"));
    EXPECT_EQ(Lesson()["tipText"], "Постройте верстак.");
    ASSERT_TRUE(Run("language en"));
    PressTarget();
    EXPECT_EQ(Tag(), "firstCraftDone");
    EXPECT_FALSE(Shown("Canvas/TipsFolder/TutorialMask"));
    WaitPast("firstCraftDone", 400);

    j = Lesson();
    EXPECT_EQ(j["tag"], "firstContainer");
    EXPECT_EQ(j["pointsAt"], "World/Wrecked Car");
    EXPECT_TRUE(j["screen"].is_array()) << "the pointer stands on the car";
    ASSERT_TRUE(Run("tap \"World/Wrecked Car\"")) << err.str();
    ASSERT_TRUE(Run("advance 0.1"));
    EXPECT_EQ(Tag(), "firstContainerOpened");
    ASSERT_TRUE(Run("open \"World/Wrecked Car\"")) << err.str();
    WaitPast("firstContainerOpened", 400);
    if (Tag() == "upgradeStock")
        WaitPast("upgradeStock", 600);
    ASSERT_TRUE(Run("advance 0.3"));

    // The first upgrade: the same two tips, for the material yard.
    EXPECT_EQ(Tag(), "upgradeCraftList");
    PressTarget();
    EXPECT_EQ(Tag(), "firstUpgrade");
    PressTarget();
    EXPECT_EQ(Tag(), "firstUpgradeDone");
    EXPECT_FALSE(Shown("Canvas/HubBar/ExpeditionButton"));
    WaitPast("firstUpgradeDone", 600);

    EXPECT_EQ(Tag(), "tutorial_9909");
    ASSERT_TRUE(Run("advance 0.1"));
    EXPECT_TRUE(Shown("Canvas/HubBar/ExpeditionButton")) << "shown from its step on";
    PressTarget();
    j = Lesson();
    EXPECT_EQ(j["step"], 14);
    EXPECT_FALSE(j["active"]);

    // A player who finished it never sees it again.
    ASSERT_TRUE(Run("save"));
    ASSERT_TRUE(Run("load"));
    ASSERT_TRUE(Run("advance 0.5"));
    EXPECT_FALSE(Lesson()["active"]);
    EXPECT_EQ(Obj("Canvas/TipsFolder/Popup"), nullptr);
}

} // namespace
} // namespace rh::test

namespace rh::test {
namespace {

TEST_F(FirstLesson, TheAutoplayBotPlaysTheLessonThroughBeforeItPlaysFreely) {
    ASSERT_TRUE(Run("autoplay 80")) << err.str();
    const std::string moves = out.str();
    const size_t lastLesson = moves.rfind("bot: lesson:");
    ASSERT_NE(lastLesson, std::string::npos) << moves;
    EXPECT_NE(moves.find("bot: lesson: tap \"World/Wrecked Car\""), std::string::npos) << moves;
    // The first move of free play, whichever policy makes it: any bot line that is not a lesson answer.
    size_t firstFree = std::string::npos;
    for (size_t at = moves.find("bot: "); at != std::string::npos; at = moves.find("bot: ", at + 1))
        if (moves.compare(at, 12, "bot: lesson:") != 0) {
            firstFree = at;
            break;
        }
    ASSERT_NE(firstFree, std::string::npos) << moves;
    EXPECT_GT(firstFree, lastLesson) << "free play waits for the lesson's end";
    EXPECT_FALSE(Lesson()["active"]) << moves;
    EXPECT_EQ(Lesson()["step"], 14);
}

} // namespace
} // namespace rh::test
