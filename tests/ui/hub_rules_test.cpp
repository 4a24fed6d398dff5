/*
 * Builds a small camp from JSON composed at run time and checks the hub's craft list, cost
 * ranking, badges, tutorial gates and progress panels against it. The fixture writes assets and a
 * panel template, loads a scene that refers to them by name, and runs one frame before a test body
 * starts. Tests then set levels, stock, the craft under way or the tutorial step directly on live
 * objects and read back labels, active flags and lists. Some results are there as soon as a call
 * returns, while others need a frame, so the places where frames are run are part of what is
 * checked.
 */
#include "../core/GameFixture.h"

#include "../tutorial/NamedSteps.h"
#include "core/world/Main.h"
#include "economy/AbstractStorage.h"
#include "economy/ItemImprovement.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tutorial/Tutorial.h"
#include "ui/CraftFillerUI.h"
#include "ui/CraftItemUI.h"
#include "ui/CraftPanelUI.h"
#include "ui/CraftTaskPanelUI.h"
#include "ui/FindNewResourcePanelUI.h"
#include "ui/UI.h"

#include <string>
#include <vector>

namespace rh::test {
namespace {

// A tiny camp with the hub wired to small panels: a tool with level models 1 to 3, a hut with none, a
// shed that needs the tool at level 2 for its level 3, the train's head truck, the craft list with an
// entry each, and a storage of building material.
class HubRules : public GameFixture {
protected:
    // The order matters: the assets and the template are written before Load, because the scene
    // refers to them by name through SOData and craftPanelPrefab.
    void SetUp() override {
        GameFixture::SetUp();
        // The text in `more` is spliced in right after the additionalParamsList array, so it must
        // be empty or begin with a comma. The closing brace is added here and must not be part of
        // it.
        auto asset = [&](const std::string& name, const std::string& type, const std::string& more) {
            WriteContent("assets/" + name + ".json",
                         R"({"type": "RequiredResourcesSO", "craftItem": ")" + type +
                             R"(", "craftParams": {"coef": 2, "craftTime": 5},
                "additionalParamsList": [{"paramName": "Name", "value": ")" +
                             name + R"("}, {"paramName": "Description", "value": ")" + name + R"( text"}])" +
                             more + "}");
        };
        // A base price of 5 building material, shared by all four craftable items. With equal
        // bases, a difference between two prices can only come from the level or the item, not
        // from the asset's list.
        const std::string wood5 =
            R"(, "itemsList": [{"collectablesItemCount": {"resourceType": "buildingMaterial", "count": 5}}])";
        asset("Tool", "workbench", wood5);
        asset("Hut", "backPack", wood5);
        // forCraftLevel is the level being built, not the one the item has: the requirement
        // applies while Shed stands at level 2 and its next craft would give level 3.
        asset("Shed", "foodStorage",
              wood5 + R"(, "needOtherResourceList": [{"forCraftLevel": 3, "needResource": "workbench",
                        "needResourceLevel": 2}])");
        asset("Truck", "trainHeadTruck", wood5);
        // Both panel fields name children of the template itself, unlike the entries below, which
        // use paths from the scene root. There are no bars or counts here, so a test that reads
        // them builds its own panel.
        WriteContent(
            "templates/ui/Progress.json",
            R"({"components": [{"type": "RectTransform"}, {"type": "CraftPanelUI", "timerPanel": "Timer",
                         "itemsPanel": "Items"}], "children": [
                         {"name": "Timer", "components": [{"type": "RectTransform"}]},
                         {"name": "Items", "components": [{"type": "RectTransform"}]}]})");
        // The capacity equals the largest amount the tests stock, 1000.
        WriteContent("assets/Yard.json", R"({"type": "StorageSO", "craftItem": "buildingMaterialStorage",
            "capacity": 1000, "craftParams": {"coef": 1}})");
        // The object's name is also its SOData, so an item needs an asset of the same name.
        // Without children the key is left out altogether, which gives an item with no level
        // models.
        auto item = [](const std::string& name, const std::string& children = "") {
            return R"({"name": ")" + name + R"(", "components": [{"type": "SimpleCraftItem", "SOData": ")" +
                   name + R"("}])" + (children.empty() ? "" : R"(, "children": [)" + children + "]") + "}";
        };
        // The references are full paths under Canvas/CraftPanel, so an entry works only as a
        // direct child of that panel and under the name given here. Renaming or moving one means
        // changing every path in it.
        auto entry = [](const std::string& name, const std::string& type) {
            return R"({"name": ")" + name + R"(", "components": [{"type": "RectTransform"},
                {"type": "CraftTaskPanelUI", "craftResourceType": ")" +
                   type + R"(", "headerText": "Canvas/CraftPanel/)" + name + R"(/Header",
                 "craftUpgradeText": "Canvas/CraftPanel/)" +
                   name + R"(/Button/Label", "levelText": "Canvas/CraftPanel/)" + name + R"(/Level",
                 "maskPanel": "Canvas/CraftPanel/)" +
                   name + R"(/Mask", "maskPanelLevelText": "Canvas/CraftPanel/)" + name + R"(/Mask/Level",
                 "resource1Count": "Canvas/CraftPanel/)" +
                   name + R"(/Wood/Count", "craftBtn": "Canvas/CraftPanel/)" + name + R"(/Button"}],
              "children": [
                {"name": "Header", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
                {"name": "Level", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
                {"name": "Wood", "components": [{"type": "RectTransform"}], "children": [
                  {"name": "Count", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
                {"name": "Button", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}],
                 "children": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
                {"name": "Mask", "active": false, "components": [{"type": "RectTransform"}], "children": [
                  {"name": "Level", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]})";
        };
        // As with the assets, `more` must start with a comma when it is not empty. The Panels
        // folder is made with this helper too, although it serves only as a parent for floating
        // panels.
        auto element = [](const std::string& name, bool active = true, const std::string& more = "") {
            return R"({"name": ")" + name + R"(", "active": )" + (active ? "true" : "false") +
                   R"(, "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}])" +
                   more + "}";
        };
        // CraftPanel starts inactive, so the first Toggle of a test opens the list. TrainPanel,
        // TrainMini and the ready badge also start hidden, which means a test that expects one of
        // them to show sees a real change.
        Load(R"({"objects": [
          {"name": "Main Camera", "tag": "MainCamera", "position": [0, 20, -10], "rotation": [60, 0, 0],
           "components": [{"type": "Camera"}]},
          {"name": "Main", "components": [{"type": "Main", "craftFolder": "Craft", "mainCamera": "Main Camera"}]},
          )" +
             ServiceObjects("UI") +
             R"(,
          {"name": "Hub", "components": [{"type": "UI", "craftPanel": "Canvas/CraftPanel",
            "truckTrainCraftPanel": "Canvas/TrainPanel", "truckTrainCraftPanelMini": "Canvas/TrainMini",
            "trainTruck": "Craft/Truck", "craftBtn": "Canvas/CraftBtn", "expeditionBtn": "Canvas/ExpeditionBtn",
            "dynamiteIcon": "Canvas/Dynamite", "nextCraftItemReadyIcon": "Canvas/CraftBtn/Badge",
            "gamePanelsFolder": "Canvas/Panels", "craftPanelPrefab": "ui/Progress"}]},
          {"name": "Craft", "children": [
            {"name": "Yard", "components": [{"type": "SimpleStorage", "SOData": "Yard", "level": 1,
              "resourceTypeList": ["buildingMaterial"]}]},
            )" +
             item("Tool", R"({"name": "Level 1"}, {"name": "Level 2"}, {"name": "Level 3"})") + "," +
             item("Hut") + "," + item("Shed") + "," + item("Truck") + R"(]},
          {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
            {"name": "CraftPanel", "active": false, "components": [{"type": "RectTransform"}], "children": [
              )" +
             entry("ToolEntry", "workbench") + "," + entry("HutEntry", "backPack") + "," +
             entry("ShedEntry", "foodStorage") + R"(]},
            )" +
             element("CraftBtn", true, R"(, "children": [{"name": "Badge", "active": false,
                  "components": [{"type": "RectTransform"}]}])") +
             "," + element("ExpeditionBtn") + "," + element("Dynamite") + "," + element("TrainPanel", false) +
             "," + element("TrainMini", false) + "," + element("Panels") + R"(]}]})");
        Frames(1);
    }
    // Time moves in fixed steps of 1/60 s: 10 frames are about 0.17 s, enough for a delay of 0.1
    // s, and 70 frames are about 1.17 s, enough for a glide of 1 s.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine_->Frame(1.0 / 60.0);
    }
    // Finds inactive objects as well and gives null for a path that does not exist, which is how
    // tests see that a panel has been destroyed. Comp dereferences the result, so its path must
    // exist.
    GameObject* Obj(const std::string& path) { return engine_->scene().FindByPath(path); }
    template <class T> T* Comp(const std::string& path) { return Obj(path)->GetComponent<T>(); }
    ItemImprovement* Item(const std::string& name) { return Comp<ItemImprovement>("Craft/" + name); }
    std::string Label(const std::string& path) { return Comp<Text>(path)->text; }
    UI& hub() { return *SharedService<UI>(); }
    Tutorial& tutorial() { return *SharedService<Tutorial>(); }
    // Building material is the one resource the yard accepts and the one every price in this camp
    // asks for, so a single amount decides what is affordable.
    void Stock(float wood) {
        GiveStock(*Comp<AbstractStorage>("Craft/Yard"), ResourceType::buildingMaterial, wood);
    }
    // The same call opens and closes the list, so calls must be paired. Closing matters in itself:
    // that is when the entries report their costs to the hub.
    void Toggle() { hub().ShowHidePanel(hub().craftPanel.Get()); }
};

// The ample stock rules out price as a reason for a locked button, so what is left to decide it is
// the item's level.
TEST_F(HubRules, AnEntryShowsCraftOrUpgradeAndTheLastLevelLocksItsButton) {
    Stock(1000);
    struct Case {
        const char* entry;
        const char* item;
        int level;
        const char* button;
        const char* levelLabel;
        bool interactable;
    };
    const Case cases[] = {
        {"HutEntry", "Hut", 0, "CRAFT", "", true},
        {"HutEntry", "Hut", 1, "UPGRADE", "lv:1", true},
        {"HutEntry", "Hut", 6, "UPGRADE", "lv:6", true}, // no level models: never at its last level
        {"ToolEntry", "Tool", 2, "UPGRADE", "lv:2", true},
        {"ToolEntry", "Tool", 3, "UPGRADE", "lv:3", false}, // models 1 to 3: level 3 is the last
    };
    // The level is written while the list is closed, then opening it and running a frame brings
    // the entry up to date. The second Toggle closes the list again; without it the next case
    // would start by closing instead of opening.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + " at " + std::to_string(c.level));
        Item(c.item)->level = c.level;
        Toggle();
        Frames(1);
        const std::string at = std::string("Canvas/CraftPanel/") + c.entry;
        EXPECT_EQ(Label(at + "/Button/Label"), c.button);
        EXPECT_EQ(Label(at + "/Level"), c.levelLabel);
        EXPECT_EQ(Comp<Button>(at + "/Button")->IsInteractable(), c.interactable);
        Toggle();
    }
    // Once the item exists, the button takes the upgrade colours.
    auto* entry = Comp<CraftTaskPanelUI>("Canvas/CraftPanel/HutEntry");
    // Hut still has level 6 from the third case here, since the later cases change only Tool.
    EXPECT_EQ(entry->craftBtn->colors.normalColor, entry->btnUpgradeColor);
    EXPECT_EQ(entry->craftBtn->colors.pressedColor, entry->btnUpgradePressedColor);
}

// Shed at level 2 would be crafted to level 3, which asks for the tool at level 2, and Tool is one
// short at level 1. The stock keeps the price from being the cause of the locked button.
TEST_F(HubRules, AnUnmetPrerequisiteShowsTheMaskAndNamesTheRequiredItem) {
    Stock(1000);
    Item("Shed")->level = 2;
    Item("Tool")->level = 1;
    Toggle();
    Frames(1);
    EXPECT_TRUE(Obj("Canvas/CraftPanel/ShedEntry/Mask")->activeSelf());
    EXPECT_EQ(Label("Canvas/CraftPanel/ShedEntry/Mask/Level"), "lv:2");
    EXPECT_EQ(Label("Canvas/CraftPanel/ShedEntry/Button/Label"), "Need: workbench 2");
    EXPECT_FALSE(Comp<Button>("Canvas/CraftPanel/ShedEntry/Button")->IsInteractable());

    // The plain craft button says the same without the blank.
    GameObject* plain = engine_->scene().CreateGameObject("Plain", Obj("Canvas"));
    // The fields are wired after the component is added, so nothing could be written to the label
    // when it was created.
    auto* label = plain->AddComponent<Text>();
    auto* button = plain->AddComponent<Button>();
    auto* craft = plain->AddComponent<CraftItemUI>();
    craft->resourceType = ResourceType::foodStorage;
    craft->btnText = RefTo(label);
    craft->button = RefTo(button);
    // Switching the object off and on makes the component work out its text again, now with its
    // label and button in place. No frame is needed before reading the result.
    plain->SetActive(false);
    plain->SetActive(true);
    EXPECT_EQ(label->text, "Need: workbench2");
    EXPECT_FALSE(button->IsInteractable());

    // The plain button is switched off and on once more after the level changes, so that its text
    // is worked out from the new level.
    Item("Tool")->level = 2;
    plain->SetActive(false);
    plain->SetActive(true);
    EXPECT_EQ(label->text, "Craft");
    EXPECT_TRUE(button->IsInteractable());
}

TEST_F(HubRules, TheCostReportedForTheItemUnderWayIsThatOfTheLevelAfter) {
    Stock(1000);
    Toggle(); // open
    // Set between opening and closing, so that the report made on closing already sees Hut as the
    // item under way.
    hub().craftItem = Item("Hut")->RefAs<ItemImprovement>();
    Toggle(); // close: the entries report
    // No price is negative, so an entry that never reported keeps -1 and fails the comparisons
    // below.
    float hut = -1, tool = -1;
    for (const CraftItemNeedResources& r : hub().requaredResourcesList) {
        ASSERT_FALSE(r.list.empty());
        if (r.craftItemResource == ResourceType::backPack)
            hut = r.list.front().count;
        if (r.craftItemResource == ResourceType::workbench)
            tool = r.list.front().count;
    }
    Main& m = *SharedService<Main>();
    // Both items stand at level 0. Hut is priced from level 1, as if its running craft were done,
    // while Tool is priced from its actual level 0.
    EXPECT_EQ(hut, m.GetCraftPrice(ResourceType::buildingMaterial, Item("Hut")->GetSOData(), 1, Item("Hut")));
    EXPECT_EQ(tool,
              m.GetCraftPrice(ResourceType::buildingMaterial, Item("Tool")->GetSOData(), 0, Item("Tool")));
    // Guards the two checks above: if the price did not depend on the level, they would pass
    // without proving which level was used.
    EXPECT_NE(hut, tool);
}

TEST_F(HubRules, TheRankingSkipsUnmetAndEmptyEntriesAndKeepsTheReportingOrderOfEqualCosts) {
    // Each cost becomes a separate line of building material, so several numbers make a row with
    // several price lines. An empty `needs` still gives a valid pointer to an empty list, not a
    // null one.
    auto row = [](ResourceType item, std::vector<float> costs, std::vector<NeedOtherResource> needs = {}) {
        CraftItemNeedResources r;
        for (float c : costs)
            r.list.push_back({ResourceType::buildingMaterial, c});
        r.needOtherResourcesList = std::make_shared<std::vector<NeedOtherResource>>(needs);
        r.craftItemResource = item;
        return r;
    };
    Item("Tool")->level = 1;
    // With Tool at level 1, bedroom's need for level 2 fails and generator's need for level 1 is
    // met. The expected order is shovel at 5, kpp and generator at 10 as reported, then farm at
    // 30. The extra 99 does not move kpp: ranked by its sum of 109 it would come after farm.
    hub().requaredResourcesList = {
        row(ResourceType::farm, {30}),
        row(ResourceType::garage, {}), // an empty cost list cannot be ranked
        row(ResourceType::bedroom, {10}, {{2, ResourceType::workbench, 2}}), // needs the tool at 2
        row(ResourceType::kpp, {10, 99}),
        row(ResourceType::generator, {10}, {{2, ResourceType::workbench, 1}}),
        row(ResourceType::shovel, {5}),
    };
    // The ranking is read from the separate Temp list; the reported rows are its input.
    hub().SortRequaredResourcesList();
    std::vector<ResourceType> ranked;
    for (const auto& r : hub().requaredResourcesListTemp)
        ranked.push_back(r.craftItemResource);
    EXPECT_EQ(ranked, (std::vector<ResourceType>{ResourceType::shovel, ResourceType::kpp,
                                                 ResourceType::generator, ResourceType::farm}));
}

TEST_F(HubRules, TheReadyBadgeNeedsTheWholeCheapestCostAndNoCraftRunning) {
    // Opening and closing once makes the entries report their costs, without which there would be
    // nothing to rank.
    Toggle();
    Toggle();
    Frames(10); // the ranking runs 0.1 s after the list closes
    EXPECT_FALSE(Obj("Canvas/CraftBtn/Badge")->activeSelf()) << "nothing is affordable";
    // 5 is exactly the price of a first craft here. The badge follows the stock on the next frame,
    // without the list being opened again.
    Stock(5);
    Frames(1);
    EXPECT_TRUE(Obj("Canvas/CraftBtn/Badge")->activeSelf());
    // The stock is unchanged, so the running craft alone must put out the badge and lock the
    // button. OnItemCrafted then releases the hub, and the button comes back a frame later.
    hub().craftItem = Item("Tool")->RefAs<ItemImprovement>();
    Frames(1);
    EXPECT_FALSE(Obj("Canvas/CraftBtn/Badge")->activeSelf());
    EXPECT_FALSE(hub().craftBtn->IsInteractable());
    hub().OnItemCrafted(Item("Tool"));
    Frames(1);
    EXPECT_TRUE(hub().craftBtn->IsInteractable());
}

TEST_F(HubRules, EachMedicalCentreLevelOpensFiveSkillLevels) {
    // The hub reaches the centre through this reference, so any item whose level can be set will
    // do.
    hub().mediccenter = Item("Hut")->RefAs<ItemImprovement>();
    struct Case {
        int centre, skill;
        bool ranked;
    };
    // The cases fit the rule skill < 5 * centre: centre 1 opens skills 0 to 4 and refuses 5,
    // centre 2 accepts 6, and centre 0 opens none, not even skill 0.
    const Case cases[] = {{0, 0, false}, {1, 0, true},  {1, 4, true},
                          {1, 5, false}, {1, 6, false}, {2, 6, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.centre) + " " + std::to_string(c.skill));
        Item("Hut")->level = c.centre;
        EXPECT_EQ(hub().CheckMedicalCenter(c.skill), c.ranked);
        // The first row carries the case's skill level, so the food ranking must keep it exactly
        // when CheckMedicalCenter accepts that level. The size is then 1 or 0, as the other row is
        // dropped in every case.
        hub().requaredFoodList = {{3, c.skill, ResourceType::none}, {1, 0, ResourceType::farm}};
        hub().SortRequaredFoodList();
        // The second needs a farm, which this camp does not have.
        EXPECT_EQ(hub().requaredFoodListTemp.size(), c.ranked ? 1u : 0u);
    }
}

TEST_F(HubRules, TutorialStepsHideTheMainButtonsUntilTheirTaggedStep) {
    struct Case {
        std::vector<std::string> tags;
        int step;
        bool expedition, dynamite;
    };
    // A control appears when the step reaches the index of its tag: with tutorial_9909 at index 1
    // and tutorial_2552 at index 2, step 1 shows the expedition button alone. A step equal to the
    // number of tags means the tutorial is over, as with step 2 of {"a", "b"}.
    const Case cases[] = {
        {{"a", "tutorial_9909", "tutorial_2552"}, 0, false, false},
        {{"a", "tutorial_9909", "tutorial_2552"}, 1, true, false},
        {{"a", "tutorial_9909", "tutorial_2552"}, 2, true, true},
        {{"a", "b"}, 1, false, false}, // no tagged step: hidden for the whole tutorial
        {{"a", "b"}, 2, true, true},   // the tutorial is over
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.step) + " of " + std::to_string(c.tags.size()));
        // The step is written directly, so SetTutorialActivity has to follow it, and the hub gets
        // a frame to react before the buttons are read.
        UseNamedSteps(tutorial(), c.tags);
        tutorial().step = c.step;
        tutorial().SetTutorialActivity();
        Frames(1);
        EXPECT_EQ(hub().expeditionBtn->gameObject().activeSelf(), c.expedition);
        EXPECT_EQ(hub().dynamiteIcon->activeSelf(), c.dynamite);
    }
    // The craft button stays hidden once hidden: a tip of the tutorial shows it again.
    UseNamedSteps(tutorial(), {"a", "tutorial_8074"});
    // Step 0 comes before the tagged step at index 1 and hides the button. Step 2 is the end of
    // this two-step tutorial, which brings back the other two controls but not this one.
    tutorial().step = 0;
    tutorial().SetTutorialActivity();
    Frames(1);
    EXPECT_FALSE(hub().craftBtn->gameObject().activeSelf());
    tutorial().step = 2;
    tutorial().SetTutorialActivity();
    Frames(1);
    EXPECT_FALSE(hub().craftBtn->gameObject().activeSelf());
}

TEST_F(HubRules, TutorialLookupsAndGoalsFollowTheCurrentStep) {
    Tutorial& t = tutorial();
    // The tag "intro" appears twice on purpose: the lookup must give the first match, index 0, and
    // not index 2.
    UseNamedSteps(t, {"intro", "persMovementUpgrade", "intro"});
    t.step = 1;
    t.SetTutorialActivity();
    EXPECT_EQ(t.GetStepByTag("intro"), 0);
    EXPECT_EQ(t.GetStepByTag("Intro"), 3) << "case matters; a missing tag is the number of steps";
    EXPECT_TRUE(t.HaveCurrentStepThisTag("persMovementUpgrade"));
    std::vector<std::string> goals;
    // Both listeners write to one list, so it records the order of the calls as well as their
    // kind. An entry with an object name came through OnSetGoalObject, and a bare one through
    // OnSetGoal.
    t.OnSetGoal.Add([&](int step) { goals.push_back("goal " + std::to_string(step)); });
    t.OnSetGoalObject.Add([&](int step, GameObject* o) {
        goals.push_back("goal " + std::to_string(step) + " " + (o ? o->name() : "-"));
    });
    hub().OnClickCraftBtn();
    Obj("Canvas")->AddComponent<FindNewResourcePanelUI>()->OnClickOKBtn(); // the new-resource pop-up's OK
    // Step 3 is past the last index, 2. The lookup must cope with that, and SetGoal must add
    // nothing, which is why the list below still ends with the entry from the OK button.
    t.step = 3;
    t.SetTutorialActivity();
    EXPECT_FALSE(t.HaveCurrentStepThisTag("intro"));
    t.SetGoal();
    EXPECT_EQ(goals, (std::vector<std::string>{"goal 1 CraftBtn", "goal 1"}));
}

TEST_F(HubRules, TheTrainPanelDoesNotOpenWhileATrainPartIsCrafted) {
    // Truck is the item the hub holds as its trainTruck, so crafting it counts as work on the
    // train.
    hub().craftItem = Item("Truck")->RefAs<ItemImprovement>();
    hub().ShowTruckTrainPanel();
    EXPECT_FALSE(Obj("Canvas/TrainPanel")->activeSelf());
    Frames(1);
    EXPECT_FALSE(Obj("Canvas/TrainMini")->activeSelf()) << "nor does the small panel show";
    // Finishing the craft lifts the block. The small panel is switched in a frame, while
    // ShowTruckTrainPanel acts at once, hence the frames before the small panel's checks only.
    hub().OnItemCrafted(Item("Truck"));
    Frames(1);
    EXPECT_TRUE(Obj("Canvas/TrainMini")->activeSelf());
    hub().ShowTruckTrainPanel();
    EXPECT_TRUE(Obj("Canvas/TrainPanel")->activeSelf());
    Frames(1);
    EXPECT_FALSE(Obj("Canvas/TrainMini")->activeSelf()) << "the small panel gives way to the big one";
}

TEST_F(HubRules, TheProgressPanelClampsCollectedAmountsToThePrice) {
    ItemImprovement* hut = Item("Hut");
    // Set before SetParameters, which receives the hub's object but no item: the panel has to
    // learn from the hub what is being crafted.
    hub().craftItem = hut->RefAs<ItemImprovement>();
    GameObject* panel = engine_->scene().CreateGameObject("Progress", Obj("Canvas/Panels"));
    panel->AddComponent<RectTransform>();
    auto* bar = engine_->scene().CreateGameObject("Bar", panel)->AddComponent<Image>();
    auto* count = engine_->scene().CreateGameObject("Count", panel)->AddComponent<Text>();
    auto* progress = panel->AddComponent<CraftPanelUI>();
    progress->buildingMaterialFillerImg = RefTo(bar);
    progress->buildingMaterialCountText = RefTo(count);
    progress->SetParameters(&hub().gameObject(), nullptr);
    EXPECT_EQ(count->text, "0/5");
    struct Case {
        float delivered;
        const char* text;
        float fill;
    };
    // Amounts are cut to whole units before the bar is filled: 2.5 of 5 reads "2/5" and fills 2/5
    // = 0.4, not 0.5. A delivery of 7.9 is held at the price, giving "5/5" and a full bar.
    const Case cases[] = {{2.5f, "2/5", 0.4f}, {7.9f, "5/5", 1.0f}};
    for (const Case& c : cases) {
        // Clears what was delivered before, so each case starts from zero; otherwise the 2.5 of
        // the first case would count towards the second. The panel follows each delivery without a
        // frame.
        hut->SetCollectedList({});
        hut->ReceiveResource(ResourceType::buildingMaterial, c.delivered, false);
        EXPECT_EQ(count->text, c.text);
        EXPECT_FLOAT_EQ(bar->fillAmount, c.fill);
    }
    hut->AssemblingComplete();
    Frames(1);
    EXPECT_EQ(Obj("Canvas/Panels/Progress"), nullptr) << "the panel goes with the end of the assembly";
}

TEST_F(HubRules, AProgressPanelMadeDuringTheAssemblyStartsOnTheTimer) {
    ItemImprovement* hut = Item("Hut");
    // The assembly starts before the hub is asked to craft, so the panel is created with the timer
    // already running and cannot rely on seeing the start.
    hut->StartAssembling(5, 1);
    hub().CraftItem(hut, nullptr, false);
    Frames(1);
    // The folder was empty until now, so its first child is the panel just made from the template.
    GameObject* panel = Obj("Canvas/Panels")->GetChild(0);
    ASSERT_NE(panel, nullptr);
    auto* progress = panel->GetComponent<CraftPanelUI>();
    EXPECT_TRUE(progress->timerPanel->activeSelf());
    EXPECT_FALSE(progress->itemsPanel->activeSelf());
}

TEST(OpeningBadgeText, ShowsWholePercentsWithoutFloatNoise) {
    // Fractions are cut, not rounded: 0.0375 is 3.75 and reads 3%, and 0.78762505 reads 78% where
    // rounding would give 79%. Values outside 0 to 1 are held at the ends, so 1.5 reads 100% and
    // -0.2 reads 0%.
    const std::pair<float, const char*> cases[] = {{0.0375f, "3%"}, {0.78762505f, "78%"}, {0.0f, "0%"},
                                                   {1.0f, "100%"},  {1.5f, "100%"},       {-0.2f, "0%"}};
    for (const auto& [v, text] : cases)
        EXPECT_EQ(CraftFillerUI::PercentText(v), text) << v;
}

TEST_F(HubRules, TheOpeningBadgeGoesOnlyAtExactlyOne) {
    GameObject* badge = engine_->scene().CreateGameObject("Badge", Obj("Canvas/Panels"));
    auto* text = badge->AddComponent<Text>();
    auto* filler = badge->AddComponent<CraftFillerUI>();
    filler->valueText = RefTo(text);
    filler->SetParameters(Obj("Craft/Hut"), nullptr);
    // 99.9 percent must neither read as 100% nor remove the badge.
    filler->SetValue(0.999f);
    Frames(1);
    ASSERT_NE(Obj("Canvas/Panels/Badge"), nullptr);
    EXPECT_EQ(text->text, "99%"); // 100% only once it is done
    // From here on the badge is destroyed within a frame, so `text` and `filler` must not be used
    // after it; the check looks the object up by path instead.
    filler->SetValue(1.0f);
    Frames(1);
    EXPECT_EQ(Obj("Canvas/Panels/Badge"), nullptr);
}

} // namespace
} // namespace rh::test

namespace rh::test {
namespace {

// The hub's craft request floats a progress panel over the item: the sign that the craft was sent.
bool Queued(Engine& e, ItemImprovement* item) {
    // A panel counts only when it follows this very item, so one floating for another item is not
    // taken for it.
    for (CraftPanelUI* panel : e.scene().FindObjectsOfType<CraftPanelUI>())
        if (panel->craftItem.Get() == item)
            return true;
    return false;
}

// Past the bedroom step the camera flies to the item and the craft goes when it arrives; where no glide
// can start, the craft goes at once, so the hub's craft button is not left locked.
TEST_F(HubRules, ACraftAfterTheCameraGlideGoesAtOnceWhenNoGlideCanStart) {
    Stock(1000);
    // Step 1 lies just past the bedroom tag at index 0, which puts the hub on the path that moves
    // the camera first.
    UseNamedSteps(tutorial(), {"BedroomCraftLevel1", "next"});
    tutorial().step = 1;
    tutorial().SetTutorialActivity();
    for (bool plane : {false, true}) {
        SCOPED_TRACE(plane ? "over a camera plane" : "without a camera plane");
        if (plane) {
            GameObject* p = engine_->scene().CreateGameObject("CameraPlane");
            p->SetLayer(10);
            p->transform().SetPosition({0, 20, 0});
            // A sheet 400 by 400 and 0.001 thick at height 20, the same height as the camera. Its
            // presence is the one condition that decides whether a glide can start.
            p->AddComponent<BoxCollider>()->size = {400, 0.001f, 400};
            Frames(1);
        }
        // Each pass uses another item, so a panel from the first pass cannot make the second one
        // succeed.
        ItemImprovement* item = Item(plane ? "Tool" : "Hut");
        Toggle();
        Frames(1);
        Comp<CraftTaskPanelUI>(std::string("Canvas/CraftPanel/") + (plane ? "ToolEntry" : "HutEntry"))
            ->OnCraftBtnPressed();
        // Checked before any frame runs. Without the plane the request must already be sent when
        // the press returns; with it the glide must be under way and nothing sent yet.
        EXPECT_EQ(Queued(*engine_, item), !plane);
        EXPECT_EQ(SharedService<Main>()->IsCameraGliding(), plane);
        bool queuedAtArrival = Queued(*engine_, item);
        // The value is sampled again after every frame, so it ends with the state of the frame in
        // which the glide stopped: the craft must go by then, not a frame later. Without a glide
        // the loop does not run and the value taken before it stands.
        for (int frame = 0; frame < 70 && SharedService<Main>()->IsCameraGliding();
             ++frame) { // the glide takes 1 s
            Frames(1);
            queuedAtArrival = Queued(*engine_, item);
        }
        EXPECT_TRUE(queuedAtArrival);
        // Frees the hub from this craft, so that the next pass can press its button.
        hub().OnItemCrafted(item);
    }
}

} // namespace
} // namespace rh::test
