// The hint on a skill row of the shipped first level's skills panel, played with the runner's `click`:
// a lesson of three steps (the tip on the hub's skills button, the hint on the walking row, a wait) is
// put on the level's tutorial once the shipped lesson has ended.
#include "LessonTest.h"

#include "core/world/Main.h"
#include "economy/AbstractStorage.h"
#include "platform/scene/Scene.h"
#include "survivors/HumanCraft.h"
#include "tutorial/blocks/TutorialTipBlocks.h"
#include "tutorial/blocks/TutorialWaitBlocks.h"
#include "ui/UI.h"

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

namespace rh::test {
namespace {

// Plays its own three steps on the shipped level, so the real panel, rows and purchase are at
// work. The last step is a wait that keeps the lesson active after the hint has ended.
class UpgradeTip : public LessonTest {
protected:
    void SetUp() override {
        LessonTest::SetUp();
        Main* world = runner->engine().scene().FindObjectOfType<Main>();
        // Puts the camp in a state in which the walking skill can be bought, by setting the levels
        // directly instead of building.
        Comp<ItemImprovement>("Craft/MedicalCenter")->level = 1;
        Comp<ItemImprovement>("Craft/SurvivorSkills")->level = 1;
        // The ledger and the storage are told of the same 50 food, so that the two agree when the
        // purchase takes from it.
        world->resourceLedger.Made(ResourceType::food, 50);
        world->GetStorageWithThisResource(ResourceType::food)->ReceiveResource(ResourceType::food, 50, false);

        Tutorial& t = *SharedService<Tutorial>();
        GameObject& host = t.gameObject();
        // The tip and pointer prefabs are borrowed from a hint of the shipped lesson, so nothing
        // has to be written for the test.
        const auto* shipped = Comp<ShowTipForCraftBtnTutorial>("Services/Tutorial/CraftEntryTip");
        ASSERT_NE(shipped, nullptr);
        const Ref<GameObject> mask = Obj("Canvas/TipsFolder/TutorialMask")->ref();

        // The blocks are added to the tutorial's own object and are reached through the references
        // in the step list.
        auto* button = host.AddComponent<ShowTipTutorial>();
        ShowTipDataTutorial onButton;
        onButton.id = 1001;
        onButton.tag = "skillsButton";
        onButton.tipPrefab = shipped->tipPrefab;
        onButton.tipText = "Open the skills.";
        onButton.tipTarget = Obj("Canvas/HubBar/SkillsButton")->ref();
        onButton.applyMaskPanel = true;
        onButton.tutorialMaskPanel = mask;
        button->dataList.push_back(onButton);

        // This kind keeps the mask, the folders and the prefabs on the block, while the screen tip
        // above has its mask and prefab in the part.
        auto* row = host.AddComponent<ShowTipForUpgradeBtnTutorial>();
        row->buttonsFolder = Obj("Canvas/SkillsPanel/Window/ScrollView/Content")->ref();
        row->tutorialMaskPanel = mask;
        row->tipsFolder = Obj("Canvas/TipsFolder")->ref();
        row->pointerPrefab = shipped->pointerPrefab;
        row->tipPrefab = shipped->tipPrefab;
        ShowTipForUpgradeBtnDataTutorial onRow;
        onRow.id = 1002;
        // Copied into the part here, so a derived fixture has to change rowTag before this SetUp
        // runs.
        onRow.tag = rowTag;
        // The row is chosen by the kind of skill and not by a path to its button.
        onRow.tipTarget = CollectAnimationType::Movement;
        onRow.applyMask = true;
        onRow.tipText = "Walk faster.";
        row->dataList.push_back(onRow);

        auto* after = host.AddComponent<DelayForSignalByTagTutorial>();
        DelayForSignalByTagDataTutorial wait;
        wait.id = 1003;
        wait.tag = "after";
        after->dataList.push_back(wait);

        // Replaces the shipped steps. Each id must match a part already put in its block's
        // dataList, or the step could not be played.
        t.stepDatasList = {{button->RefAs<AbstractTutorialBlock>(), 1001},
                           {row->RefAs<AbstractTutorialBlock>(), 1002},
                           {after->RefAs<AbstractTutorialBlock>(), 1003}};
        // The shipped lesson has ended, so the tutorial is set back to step 0 before its activity
        // is worked out again.
        t.StartStep(0);
        t.SetTutorialActivity();
        // Leaves time for the first tip, which shows a moment after its step starts.
        ASSERT_TRUE(Run("advance 0.3"));
        Run("events"); // what the start and the shipped lesson's end sent
    }
    HumanCraft& Skills() { return *Comp<HumanCraft>("Craft/SurvivorSkills"); }
    // The hub ends a step of this name when the skills panel closes, as the first level's lesson wants.
    std::string rowTag = "persMovementUpgrade";
};

// Gives the row's step a name that the hub does not know, so that closing the panel does not count
// as its end.
class OtherUpgradeTip : public UpgradeTip {
protected:
    void SetUp() override {
        rowTag = "walkFaster";
        UpgradeTip::SetUp();
    }
};

TEST_F(UpgradeTip, TheHintOnASkillRowEndsWhenItsButtonIsPressedAndClosesThePanel) {
    // Presses the copy of the skills button, which opens the panel and ends step 0.
    PressTarget();
    auto j = Lesson();
    ASSERT_EQ(j["kind"], "ShowTipForUpgradeBtn") << j.dump();
    EXPECT_TRUE(Shown("Canvas/SkillsPanel"));
    EXPECT_TRUE(Shown("Canvas/TipsFolder/TutorialMask"));
    EXPECT_EQ(j["waitsFor"], "the button of the Movement skill row");
    EXPECT_EQ(j["pointsAt"], "Canvas/TipsFolder/UpgradeButton") << "the copy above the cover";
    EXPECT_EQ(j["tipText"], "Walk faster.");
    // The panel is closed after a load, so the row's hint alone would have nothing to point at.
    EXPECT_EQ(SharedService<Tutorial>()->StepToResume(1), 0) << "a save here resumes on the button's tip";
    EXPECT_FALSE(Run("click Canvas/SkillsPanel/Window/ScrollView/Content/CraftRow/UpgradeButton"))
        << "the cover takes presses meant for the other rows";
    EXPECT_EQ(Skills().collectorCraftData.movementLevel, 0);

    PressTarget();
    // The press lands on the copy but has to reach the row's real button. The level was 0 just
    // before, so the refused click on the other row bought nothing here.
    EXPECT_EQ(Skills().collectorCraftData.movementLevel, 1) << "the copy's press buys the skill";
    j = Lesson();
    EXPECT_EQ(j["tag"], "after");
    EXPECT_FALSE(Shown("Canvas/SkillsPanel")) << "the purchase closes the panel";
    EXPECT_FALSE(Shown("Canvas/TipsFolder/TutorialMask"));
    EXPECT_EQ(Obj("Canvas/TipsFolder/UpgradeButton"), nullptr);

    // The purchase is reported as the skill it raised, and the two steps as done.
    ASSERT_TRUE(Run("events")) << err.str();
    // The runner prints one JSON object per line.
    std::vector<nlohmann::json> events;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);)
        events.push_back(nlohmann::json::parse(line));
    std::vector<std::string> steps;
    // Counted, because a press passed on from the copy to the real button must not report the
    // purchase twice.
    int upgrades = 0;
    for (const auto& e : events) {
        if (e["name"] == "tutorial")
            steps.push_back(e["params"]["step"]);
        if (e["name"] == "structure_upgrade") {
            ++upgrades;
            EXPECT_EQ(e["params"]["upgrade_category"], "people");
            EXPECT_EQ(e["params"]["upgrade_name"], "movement");
            EXPECT_EQ(e["params"]["upgrade_level"], "1");
            EXPECT_EQ(e["params"]["structure_number"], 0);
        }
    }
    EXPECT_EQ(upgrades, 1) << out.str();
    // The numbers count from 1, so these are steps 0 and 1. What was sent during SetUp has been
    // read there already and does not appear.
    EXPECT_EQ(steps, (std::vector<std::string>{"1_1", "2_2"})) << out.str();
}

// Under this tag the closed panel sends the lesson from step 1 back to step 0 instead of on to the
// wait.
TEST_F(OtherUpgradeTip, ClosingThePanelWithoutThePurchasePlaysTheSkillsButtonsTipAgain) {
    PressTarget();
    ASSERT_EQ(Lesson()["kind"], "ShowTipForUpgradeBtn");
    // The back key closes the top panel, cover or not.
    SharedService<UI>()->ShowHidePanel(Obj("Canvas/SkillsPanel"));
    ASSERT_TRUE(Run("advance 0.3"));
    auto j = Lesson();
    EXPECT_EQ(j["tag"], "skillsButton");
    EXPECT_EQ(j["pointsAt"], "Canvas/TipsFolder/SkillsButton") << j.dump();
    EXPECT_EQ(Obj("Canvas/TipsFolder/UpgradeButton"), nullptr) << "the row's hint is gone";
    EXPECT_EQ(Skills().collectorCraftData.movementLevel, 0);
    // The replayed tip must work like the first time, opening the panel and leading to the hint on
    // the row.
    PressTarget();
    EXPECT_EQ(Lesson()["kind"], "ShowTipForUpgradeBtn") << "and the row's hint follows once more";
}

// Differs from the test above only in the row's tag: with the name the hub knows, closing the
// panel leads on to the wait although no skill was bought.
TEST_F(UpgradeTip, ClosingThePanelOnTheWalkingUpgradeStepEndsIt) {
    PressTarget();
    ASSERT_EQ(Lesson()["kind"], "ShowTipForUpgradeBtn");
    SharedService<UI>()->ShowHidePanel(Obj("Canvas/SkillsPanel"));
    ASSERT_TRUE(Run("advance 0.3"));
    EXPECT_EQ(Lesson()["tag"], "after");
    EXPECT_FALSE(Shown("Canvas/TipsFolder/TutorialMask")) << "nothing is left covering the screen";
}

} // namespace
} // namespace rh::test
