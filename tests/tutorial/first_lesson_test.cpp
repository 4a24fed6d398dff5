// The first level's lesson from a fresh camp, played through the runner with `tutorial`, `click` and
// `tap` only (and `advance` while the camp works), as a script (or a player) would.
#include "LessonTest.h"
#include "sources/ClickablesContainersHandler.h"

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

namespace rh::test {
namespace {

class FirstLesson : public LessonTest {
protected:
    bool KeepsTheLesson() const override { return true; }
    // The path of the open button of the loot panel on the screen; empty without one.
    std::string LootPanelOpenButton() {
        auto* handler = SharedService<ClickablesContainersHandler>();
        GameObject* panel = handler ? handler->lootContainerPanel.Get() : nullptr;
        std::vector<GameObject*> todo;
        if (panel)
            todo.push_back(panel);
        while (!todo.empty()) {
            GameObject* o = todo.back();
            todo.pop_back();
            if (o->name() == "OpenBtn")
                return o->Path();
            for (GameObject* c : o->Children())
                todo.push_back(c);
        }
        return {};
    }
    // The `step` of every "tutorial" event sent since the last call.
    std::vector<std::string> StepEvents() {
        EXPECT_TRUE(Run("events")) << err.str();
        std::vector<std::string> steps;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);)
            if (const auto e = nlohmann::json::parse(line); e["name"] == "tutorial") {
                EXPECT_EQ(e["params"]["stepNumber"], std::stoi(e["params"]["step"].get<std::string>()));
                EXPECT_EQ(e["params"]["location_name"], "Scene_0");
                steps.push_back(e["params"]["step"]);
            }
        return steps;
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
    EXPECT_EQ(j["steps"], 17);
    EXPECT_EQ(j["kind"], "ShowTipPopup");
    EXPECT_NE(j["tipText"].get<std::string>().find("Welcome to the camp"), std::string::npos) << j.dump();
    EXPECT_FALSE(Shown("Canvas/HubBar/CraftButton")) << "the craft button waits for its step";
    EXPECT_FALSE(Shown("Canvas/HubBar/ExpeditionButton"));
    EXPECT_TRUE(StepEvents().empty()) << "nothing is done yet";
    PressTarget();
    EXPECT_EQ(StepEvents(), std::vector<std::string>{"1_1"}) << "each step done is reported, from 1";

    // The storage fills while a note says so; the workbench can be paid for then.
    EXPECT_EQ(Tag(), "storageFills");
    EXPECT_EQ(Lesson()["waitsFor"], "15 buildingMaterial in storage");
    EXPECT_FALSE(Shown("Canvas/HubBar/CraftButton"));
    WaitPast("storageFills", 600);

    // The jump goes on (no workbench yet) to the tip on the craft button, which shows the button.
    ASSERT_TRUE(Run("advance 0.3"));
    EXPECT_EQ(StepEvents(), (std::vector<std::string>{"2_2", "3_3"}));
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
    // The loot panel the tap opened: its open button sends the survivors.
    const std::string openButton = LootPanelOpenButton();
    ASSERT_FALSE(openButton.empty()) << "the tap shows the car's loot panel";
    ASSERT_TRUE(Run("click \"" + openButton + "\"")) << err.str();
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

    // Where the escape train is: the camera glides over it, a pointer stands on it, a tap opens its
    // panel and a tip points at the panel's close button.
    EXPECT_FALSE(Shown("Canvas/TrainPanelMini")) << "the small train panel waits for its step";
    if (Tag() == "seeTheTrain")
        WaitPast("seeTheTrain", 5);
    const auto done = StepEvents();
    ASSERT_GE(done.size(), 2u);
    EXPECT_EQ(done.back(), "14_14") << "the glide over the train was a step of its own";
    j = Lesson();
    EXPECT_EQ(j["tag"], "tapTheTrain");
    EXPECT_EQ(j["pointsAt"], "Craft/Train/TrainHeadTruck");
    ASSERT_TRUE(j["screen"].is_array()) << "the glide brought the train on the screen: " << j.dump();
    EXPECT_NEAR(j["screen"][0].get<int>(), 270, 40) << "in the middle of the screen";
    EXPECT_NEAR(j["screen"][1].get<int>(), 480, 40);
    EXPECT_EQ(j["tipText"], "This is the escape train. Tap it to see what it needs.");
    ASSERT_TRUE(Run("tap Craft/Train/TrainHeadTruck")) << err.str();
    ASSERT_TRUE(Run("advance 0.3"));
    EXPECT_TRUE(Shown("Canvas/TrainPanel"));
    j = Lesson();
    EXPECT_EQ(j["tag"], "playerCloseTrainCraftPanel");
    EXPECT_EQ(j["pointsAt"], "Canvas/TrainPanel/Window/CloseButton");
    PressTarget();
    EXPECT_FALSE(Shown("Canvas/TrainPanel"));

    EXPECT_EQ(Tag(), "tutorial_9909");
    ASSERT_TRUE(Run("advance 0.1"));
    EXPECT_TRUE(Shown("Canvas/HubBar/ExpeditionButton")) << "shown from its step on";
    PressTarget();
    j = Lesson();
    EXPECT_EQ(j["step"], 17);
    EXPECT_FALSE(j["active"]);
    EXPECT_TRUE(Shown("Canvas/TrainPanelMini")) << "shown from its step on";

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
    EXPECT_EQ(Lesson()["step"], 17);
}

} // namespace
} // namespace rh::test
