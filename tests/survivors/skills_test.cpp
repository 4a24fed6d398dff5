// The survivors' shared skills: what each level shortens or speeds up, and buying levels in the skills
// panel (its price, the medical centre's cap, the highest level, the tutorial's hold).
#include "../core/GameFixture.h"
#include "../tutorial/NamedSteps.h"

#include "core/world/Main.h"
#include "economy/AbstractStorage.h"
#include "platform/animation/Animator.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "sources/ClickablesContainersHandler.h"
#include "survivors/HumanCollector.h"
#include "survivors/HumanCraft.h"
#include "tutorial/Tutorial.h"
#include "ui/CollectorImprovePanelUI.h"
#include "ui/UI.h"

#include <string>

namespace rh::test {
namespace {

using Blocked = CollectorImprovePanelUI::Blocked;
// Checks, against a small built world, how the shared skill levels change survivors' work and when
// the skills panel lets a level be bought. The levels sit in one record on the skill building:
// tests write a level there, then read it back through a survivor's speed, a computed duration or
// a panel row. Buying runs through a row, which weighs the building, the medical centre, the
// pantry's food and the tutorial, and gives the reason it is blocked. The fixture loads the world
// anew for each test, so levels and food start from the same state.
constexpr auto kFood = ResourceType::food;

// The skill building at level 1 (ten skill levels to the full effect, 2 units a second more walking at
// the full effect, food 4 growing by a tenth a level), a medical centre at level 2, a pantry and the shipped
// skills panel; one survivor that stands still.
class Skills : public GameFixture {
protected:
    // The assets are written before the scene is loaded, because the scene's components refer to
    // them by name in SOData. Both skill parameters matter to the numbers below: levelCount 10
    // makes one level a tenth of the full effect, and maxMovementSpeed 2 makes it 0.2 units a
    // second of walking.
    void SetUp() override {
        GameFixture::SetUp();
        CopyShippedFolder("templates/ui");
        WriteContent("assets/Skills.json", R"({"type": "RequiredResourcesSO", "craftItem": "human",
            "itemsList": [{"collectablesItemCount": {"resourceType": "food", "count": 4}}],
            "craftParams": {"coef": 1.1},
            "additionalParamsList": [{"paramName": "levelCount", "value": "10"},
                                     {"paramName": "maxMovementSpeed", "value": "2"}]})");
        WriteContent("assets/Centre.json", R"({"type": "RequiredResourcesSO", "craftItem": "medicalCenter",
            "additionalParamsList": [{"paramName": "Name", "value": "medicalCenter"}]})");
        WriteContent("assets/Pantry.json",
                     R"({"type": "StorageSO", "craftItem": "foodStorage", "capacity": 100000})");
        Load(R"({"objects": [
            {"name": "Main", "components": [{"type": "Main", "craftFolder": "Craft"}]},
            )" +
             ServiceObjects("UI") +
             R"(,
            {"name": "Hub", "components": [{"type": "UI", "improveCollectorsPanel": "Canvas/SkillsPanel"}]},
            {"name": "Craft", "children": [
                {"name": "Skills", "components": [{"type": "HumanCraft", "SOData": "Skills", "level": 1}]},
                {"name": "Centre", "components": [{"type": "SimpleCraftItem", "SOData": "Centre", "level": 2}]},
                {"name": "Pantry", "components": [{"type": "SimpleStorage", "SOData": "Pantry", "level": 1,
                    "resourceTypeList": ["food"]}]}]},
            {"name": "Walker", "components": [{"type": "HumanCollector"}, {"type": "NavMeshAgent"},
                                              {"type": "Animator"}]},
            {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
                {"template": "ui/SkillsPanel", "name": "SkillsPanel"}]}
        ]})");
        // These lookups need the loaded scene, and the assertion stops a test early if the scene
        // lacks one of the pieces. The 1000 food is enough for the purchases the tests expect to
        // succeed, the dearest being looting from 49 to 50.
        main_ = engine_->scene().FindObjectOfType<Main>();
        skills_ = engine_->scene().FindByPath("Craft/Skills")->GetComponent<HumanCraft>();
        centre_ = engine_->scene().FindByPath("Craft/Centre")->GetComponent<ItemImprovement>();
        pantry_ = main_->GetStorageWithThisResource(kFood);
        hub_ = engine_->scene().FindObjectOfType<UI>();
        ASSERT_TRUE(skills_ && centre_ && pantry_ && hub_);
        Food(1000);
    }
    // Enters the same amount in the main ledger and in the pantry, so the camp's account and the
    // stock actually held agree when a price is checked or paid.
    void Food(float count) {
        main_->resourceLedger.Made(kFood, count);
        pantry_->ReceiveResource(kFood, count, false);
    }
    float FoodHeld() const { return pantry_->GetAlreadyCollectedResource(kFood); }
    // The panel opened as its hub button opens it, one frame run.
    void OpenPanel() {
        // The button is pressed only while the panel is hidden, so a second call leaves an open
        // panel open and just runs a frame.
        if (!hub_->improveCollectorsPanel->activeSelf())
            hub_->OnClickUpgradeBtn();
        engine_->Frame(1.0 / 60.0);
    }
    // Finds the row by the skill it raises, not by its place in the panel. The search includes
    // inactive objects, so a row is found even while the panel is hidden. With no match the test
    // is marked failed, and another row is returned only because a reference has to be.
    CollectorImprovePanelUI& Row(CollectAnimationType type) {
        for (auto* row : engine_->scene().FindObjectsOfType<CollectorImprovePanelUI>(true))
            if (row->animationType == type)
                return *row;
        ADD_FAILURE() << "no row for " << EnumName(type);
        return *engine_->scene().FindObjectOfType<CollectorImprovePanelUI>(true);
    }
    // An unset text gives a marker instead of a null access, so a comparison fails with a readable
    // value.
    static std::string Label(const Ref<Text>& t) { return t ? t->text : std::string("<none>"); }

    // Borrowed pointers into the scene the engine owns; they hold only as long as that scene is
    // loaded.
    Main* main_ = nullptr;
    HumanCraft* skills_ = nullptr;
    ItemImprovement* centre_ = nullptr;
    AbstractStorage* pantry_ = nullptr;
    UI* hub_ = nullptr;
};

// Durations follow base x (1 - level / 10), then a floor that depends on the kind of work: 0.1 s
// for looting and opening, 0 for assembly and expeditions. Walking adds 2 x level / 10 to 3.5 and
// stops growing at level 10.
TEST_F(Skills, EachSkillShortensOrSpeedsUpItsWork) {
    auto* walker = engine_->scene().FindByPath("Walker")->GetComponent<HumanCollector>();
    auto* handler = engine_->scene().FindObjectOfType<ClickablesContainersHandler>();
    ASSERT_TRUE(walker && handler);
    // k = 10 levels to the full effect.
    struct Case {
        const char* what;
        CollectAnimationType skill;
        int level;
        float base;
        float expected;
    };
    // Worked rows: assembly at level 4 is 20 x 0.6 = 12; looting at level 9 would be 0.8 x 0.1 =
    // 0.08 and is lifted to 0.1; the crowbar at level 12 would be 10 x -0.2 = -2 and also ends at
    // 0.1. Walking at level 30 gains the same 2 as at level 10. The base is unused for walking.
    const Case cases[] = {
        {"walking speed", CollectAnimationType::Movement, 5, 0, 3.5f + 1.0f},
        {"walking speed past the levels", CollectAnimationType::Movement, 30, 0, 3.5f + 2.0f},
        {"assembly time", CollectAnimationType::Craft, 4, 20, 12},
        {"assembly time past the levels", CollectAnimationType::Craft, 15, 20, 0},
        {"looting time", CollectAnimationType::Looting, 5, 0.8f, 0.4f},
        {"looting time floor", CollectAnimationType::Looting, 9, 0.8f, 0.1f},
        {"crowbar opening", CollectAnimationType::CrowbarWorking, 3, 10, 7},
        {"crowbar opening floor", CollectAnimationType::CrowbarWorking, 12, 10, 0.1f},
        {"shovel opening", CollectAnimationType::ShovelWorking, 2, 5, 4},
        {"picklock opening", CollectAnimationType::PicklockWorking, 5, 6, 3},
        {"canister opening", CollectAnimationType::CanisterWorking, 1, 10, 9},
        {"expedition time", CollectAnimationType::Expedition, 5, 100, 50},
        // Past the levels the rule would give -20 s: an expedition then takes no time at all.
        {"expedition time past the levels", CollectAnimationType::Expedition, 12, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The whole record is cleared first, so the skill under test is the only one raised and a
        // result that read another skill's level would show up as wrong.
        skills_->collectorCraftData = {};
        *skills_->collectorCraftData.SkillField(c.skill) = c.level;
        float got = 0;
        switch (c.skill) {
        case CollectAnimationType::Movement:
            walker->SetAnimationSpeed(CollectAnimationType::Movement);
            got = walker->agent->speed;
            // The animation gains the same amount as the walk, from a base of 1 instead of 3.5,
            // hence the difference of 2.5. At level 5 the agent moves at 4.5 and the animator
            // plays at 2.
            EXPECT_FLOAT_EQ(walker->animator->speed, got - 2.5f) << "animation speed 1 + the same share";
            walker->SetAnimationSpeed(CollectAnimationType::PickUp);
            EXPECT_FLOAT_EQ(walker->agent->speed, got) << "picking up speeds up with walking";
            break;
        case CollectAnimationType::Craft:
            got = walker->GetCraftTime(c.base);
            break;
        case CollectAnimationType::Expedition:
            got = skills_->ShortenedExpeditionTime(c.base);
            break;
        default:
            // The remaining cases, looting and the opening tools, share one calculation that picks
            // the level by the skill passed in.
            got = handler->CalculateTime(c.base, c.skill);
        }
        // An absolute tolerance, since shares such as 1 - 3 / 10 are not exact in floats and some
        // expected values are 0.
        EXPECT_NEAR(got, c.expected, 1e-5f);
    }
    // Other work counts as one walking level, whatever the skill holds.
    skills_->collectorCraftData = {};
    skills_->collectorCraftData.movementLevel = 7;
    walker->SetAnimationSpeed(CollectAnimationType::CrowbarWorking);
    // One level is worth 2 / 10 = 0.2, giving 3.7; had the walking level 7 been used, the speed
    // would be 4.9.
    EXPECT_FLOAT_EQ(walker->agent->speed, 3.5f + 0.2f);
}

// The price is 4 x 1.1^level, rounded up, taken at the level held before the purchase. Level 2
// costs 4.84, so 5; level 3 costs 5.324, so 6. Charging after raising the level would take 6 here.
TEST_F(Skills, RaisingPaysThePriceOfTheOldLevel) {
    skills_->collectorCraftData.craftLevel = 2;
    int completions = 0;
    // Counts the building's completion signal, which a purchase must send exactly once although
    // the building's own level does not change.
    skills_->OnAssemblingComplete.Add(skills_->RefAs<HumanCraft>(), [&] { ++completions; });
    OpenPanel();
    CollectorImprovePanelUI& row = Row(CollectAnimationType::Craft);
    ASSERT_EQ(row.CalculateBtnEnable(), Blocked::none);
    EXPECT_EQ(Label(row.resource1Count), "5") << "4.84 rounded up: the price of level 2";
    EXPECT_EQ(Label(row.levelText), "2");
    row.OnCraftBtnPressed();
    EXPECT_FLOAT_EQ(FoodHeld(), 1000 - 5) << "the price of level 2, not of level 3 (6)";
    EXPECT_EQ(skills_->collectorCraftData.craftLevel, 3);
    // After the purchase these two fields tell which skill was raised and its new level, apart
    // from the building's own level.
    EXPECT_EQ(skills_->currentTypeLevel, 3);
    EXPECT_EQ(skills_->currentActionType, CollectAnimationType::Craft);
    EXPECT_EQ(skills_->level, 1) << "the building's own level stays";
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Label(row.levelText), "3");
    EXPECT_EQ(Label(row.resource1Count), "6");
    // Every other skill is untouched.
    CollectorCraftData expected;
    expected.craftLevel = 3;
    EXPECT_EQ(skills_->collectorCraftData, expected);
}

// The cap is five times the centre's level: at centre level 2 a skill can go from 9 to 10, but not
// from 10 to 11. Raising the centre to 3 moves the cap to 15 and frees the row again.
TEST_F(Skills, MedicalCentreOpensFiveLevelsPerLevel) {
    OpenPanel();
    CollectorImprovePanelUI& row = Row(CollectAnimationType::Movement);
    GameObject* mask = row.maskPanel.Get();
    ASSERT_NE(mask, nullptr);
    skills_->collectorCraftData.movementLevel = 9;
    EXPECT_EQ(row.CalculateBtnEnable(), Blocked::none) << "level 2 allows raising to 10";
    row.OnCraftBtnPressed();
    EXPECT_EQ(skills_->collectorCraftData.movementLevel, 10);
    const float held = FoodHeld();
    // The check also brings the row up to date: mask, texts and button are read right after it,
    // with no frame run in between.
    EXPECT_EQ(row.CalculateBtnEnable(), Blocked::medicalCenter);
    EXPECT_TRUE(mask->activeSelf());
    // The mask names the centre level that would lift the block, one above the present 2.
    EXPECT_EQ(Label(row.maskPanelLevelText), "lv:3");
    EXPECT_EQ(Label(row.maskNeedResourceText), "medicalCenter") << "the asset's name, untranslated here";
    EXPECT_FALSE(row.craftBtn->IsInteractable());
    // The handler is called directly, past the disabled button, so the refusal has to come from
    // the handler itself.
    row.OnCraftBtnPressed();
    EXPECT_EQ(skills_->collectorCraftData.movementLevel, 10) << "a press on a blocked row buys nothing";
    EXPECT_FLOAT_EQ(FoodHeld(), held);
    centre_->level = 3;
    EXPECT_EQ(row.CalculateBtnEnable(), Blocked::none);
    EXPECT_FALSE(mask->activeSelf());
    EXPECT_TRUE(row.craftBtn->IsInteractable());
}

TEST_F(Skills, NoSkillRisesPastFifty) {
    // Centre level 20 would allow skills up to 100, so the only limit left to meet is the fixed
    // highest level of 50. The last step, from 49, costs 4 x 1.1^49, about 427 food, which the
    // starting 1000 covers.
    centre_->level = 20;
    OpenPanel();
    CollectorImprovePanelUI& row = Row(CollectAnimationType::Looting);
    skills_->collectorCraftData.lootingLevel = 49;
    EXPECT_EQ(row.CalculateBtnEnable(), Blocked::none);
    row.OnCraftBtnPressed();
    EXPECT_EQ(skills_->collectorCraftData.lootingLevel, 50);
    const float held = FoodHeld();
    EXPECT_EQ(row.CalculateBtnEnable(), Blocked::maxLevel);
    // At the highest level there is no next price, and the row shows 0.
    EXPECT_EQ(Label(row.resource1Count), "0");
    EXPECT_FALSE(row.craftBtn->IsInteractable());
    row.OnCraftBtnPressed();
    EXPECT_EQ(skills_->collectorCraftData.lootingLevel, 50);
    EXPECT_FLOAT_EQ(FoodHeld(), held);
}

TEST_F(Skills, WithoutTheFoodOrTheBuildingNothingIsBought) {
    OpenPanel();
    CollectorImprovePanelUI& row = Row(CollectAnimationType::Expedition);
    // Leaves exactly 8 food, one less than the rounded price of 9. Level 8 is still below the
    // centre's cap of 10, so food is the sole reason for the block.
    pantry_->SpendResource(kFood, FoodHeld() - 8);
    skills_->collectorCraftData.expeditionLevel = 8; // 4 x 1.1^8 = 8.6: 9 food
    EXPECT_EQ(row.CalculateBtnEnable(), Blocked::food);
    EXPECT_EQ(Label(row.resource1Count), "9");
    row.OnCraftBtnPressed();
    EXPECT_EQ(skills_->collectorCraftData.expeditionLevel, 8);
    EXPECT_FLOAT_EQ(FoodHeld(), 8);
    // The rows need the skill building built.
    skills_->collectorCraftData.expeditionLevel = 0;
    // Level 0 stands for a building not yet built. The skill was put back to 0 first, where the
    // price is 4 and the 8 food left would cover it, so only the missing building can block the
    // row.
    skills_->level = 0;
    EXPECT_EQ(row.CalculateBtnEnable(), Blocked::prerequisite);
    skills_->level = 1;
    EXPECT_EQ(row.CalculateBtnEnable(), Blocked::none);
}

// The hold lasts through the step named persMovementUpgrade, which sits at index 1 here, and ends
// at the step after it. Walking is free already at step 0.
TEST_F(Skills, TutorialHoldsAllButWalkingUntilItsSkillStep) {
    Tutorial* t = engine_->scene().FindObjectOfType<Tutorial>();
    ASSERT_NE(t, nullptr);
    UseNamedSteps(*t, {"start", "persMovementUpgrade", "after"});
    t->isTutorialActive = true;
    OpenPanel();
    struct Case {
        int step;
        CollectAnimationType skill;
        Blocked expected;
    };
    const Case cases[] = {
        {0, CollectAnimationType::Movement, Blocked::none},
        {0, CollectAnimationType::Craft, Blocked::tutorial},
        {1, CollectAnimationType::Craft, Blocked::tutorial}, // the skill step itself still holds
        {1, CollectAnimationType::Expedition, Blocked::tutorial},
        {2, CollectAnimationType::Craft, Blocked::none},
    };
    for (const Case& c : cases) {
        // The step is set directly, so no signals have to be sent to move the tutorial along.
        t->step = c.step;
        EXPECT_EQ(Row(c.skill).CalculateBtnEnable(), c.expected)
            << "step " << c.step << " " << EnumName(c.skill);
    }
    t->step = 0;
    EXPECT_EQ(Row(CollectAnimationType::Craft).CalculateBtnEnable(), Blocked::tutorial);
    EXPECT_EQ(Label(Row(CollectAnimationType::Craft).resource1Count), "0");
    // Still at step 0, so this shows that the hold depends on the tutorial being active and not on
    // the step number alone.
    t->isTutorialActive = false;
    EXPECT_EQ(Row(CollectAnimationType::Craft).CalculateBtnEnable(), Blocked::none);
}

TEST_F(Skills, ClosingThePanelReportsEveryRowsNextPrice) {
    skills_->collectorCraftData.movementLevel = 1;
    OpenPanel();
    // The panel is open at this point, so the toggle closes it, and closing is what fills the
    // hub's list with one entry per skill.
    hub_->ShowHidePanel(hub_->improveCollectorsPanel.Get());
    ASSERT_EQ(hub_->requaredFoodList.size(), std::size(CollectorCraftData::kSkills));
    for (const CollectorsUpgradeNeedResources& entry : hub_->requaredFoodList) {
        EXPECT_EQ(entry.needCraftResource, ResourceType::human);
        // Walking at level 1 costs 4 x 1.1 = 4.4, rounded up to 5; the skills left at level 0 cost
        // the plain 4.
        EXPECT_FLOAT_EQ(entry.needFood, entry.level == 1 ? 5.0f : 4.0f);
    }
}

} // namespace
} // namespace rh::test
