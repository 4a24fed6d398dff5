#include "HubSceneTest.h"

#include "platform/reflect/Enum.h"
#include "platform/render/Camera.h"
#include "platform/text/Numbers.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "ui/BigLootContainerUI.h"
#include "ui/CraftFillerUI.h"
#include "ui/CraftPanelUI.h"
#include "ui/CraftTaskPanelUI.h"
#include "ui/ResourceCountPanelUI.h"

#include <algorithm>
#include <cmath>
#include <regex>
#include <vector>

namespace rh::test {
namespace {

std::string Entry(const std::string& name, const std::string& rest) {
    return std::string(kCraftList) + name + "/" + rest;
}

TEST_F(HubScene, TheCraftListShowsEveryItemWithItsPriceLevelAndPrerequisite) {
    // The workbench is built: its next level needs the material yard at level 2.
    Item("Craft/Workbench")->level = 1;
    OpenCraftList();
    const std::string ui = DumpUi();
    struct Row {
        const char* entry;
        const char* header;
        const char* level;
        const char* button;
        std::vector<std::string> prices; // shown price blocks, in slot order
    };
    ItemImprovement* workbench = Item("Craft/Workbench");
    auto workbenchPrice = [&](ResourceType t) {
        return FormatGeneral(main().GetCraftPrice(t, workbench->GetSOData(), 1, workbench));
    };
    const Row rows[] = {
        {"WorkbenchEntry",
         "Workbench",
         "lv:1",
         "Need: buildingMaterialStorage 2",
         {"BuildingMaterial " + workbenchPrice(ResourceType::buildingMaterial),
          "Parts " + workbenchPrice(ResourceType::parts)}},
        {"BackpackEntry", "Backpacks", "", "CRAFT", {"Parts 8", "Food 4"}},
        {"MaterialYardEntry", "Material yard", "lv:1", "UPGRADE", {"BuildingMaterial 15"}},
        {"FoodStoreEntry", "Food store", "lv:1", "UPGRADE", {"BuildingMaterial 18", "Parts 6"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.entry);
        EXPECT_EQ(Label(Entry(r.entry, "Header")), r.header);
        EXPECT_EQ(Label(Entry(r.entry, "Level")), r.level);
        EXPECT_EQ(Label(Entry(r.entry, "CraftButton/Label")), r.button);
        std::vector<std::string> shown;
        for (const char* slot : {"BuildingMaterial", "Parts", "Food", "Fuel"})
            if (Shown(Entry(r.entry, std::string("Prices/") + slot)))
                shown.push_back(std::string(slot) + " " +
                                Label(Entry(r.entry, std::string("Prices/") + slot + "/Count")));
        EXPECT_EQ(shown, r.prices);
        EXPECT_NE(ui.find("Header  text \"" + std::string(r.header) + "\""), std::string::npos) << ui;
    }
    // The unmet prerequisite covers the workbench's entry with the required item's level and name.
    EXPECT_TRUE(Shown(Entry("WorkbenchEntry", "Mask")));
    EXPECT_EQ(Label(Entry("WorkbenchEntry", "Mask/NeedLevel")), "lv:2");
    EXPECT_EQ(Label(Entry("WorkbenchEntry", "Mask/NeedName")), "Material yard");
    EXPECT_NE(ui.find("NeedName  text \"Material yard\""), std::string::npos) << ui;
    EXPECT_FALSE(Shown(Entry("BackpackEntry", "Mask")));
    EXPECT_EQ(Comp<Image>(Entry("BackpackEntry", "Icon"))->sprite, "icon_backPack");
}

TEST_F(HubScene, PriceLabelsAreRedUntilAStorageHoldsThePrice) {
    OpenCraftList();
    Text* wood = Comp<Text>(Entry("WorkbenchEntry", "Prices/BuildingMaterial/Count"));
    EXPECT_EQ(wood->color, Color::red());
    Stock(ResourceType::buildingMaterial, 15);
    ASSERT_TRUE(Run("advance 0.05"));
    EXPECT_EQ(wood->color, Color::white());
    EXPECT_TRUE(Comp<Button>(Entry("WorkbenchEntry", "CraftButton"))->IsInteractable());
}

// The floating panels of one kind in the hub's folder (the level's sources float their own counts there).
template <class T> std::vector<GameObject*> PanelsOf(GameObject* folder) {
    std::vector<GameObject*> out;
    for (GameObject* child : folder->Children())
        if (child->GetComponent<T>())
            out.push_back(child);
    return out;
}

TEST_F(HubScene, PressingCraftQueuesTheJobAndFloatsAProgressPanelThatFollowsTheItem) {
    Stock(ResourceType::buildingMaterial, 15);
    OpenCraftList();
    ItemImprovement* workbench = Item("Craft/Workbench");
    ASSERT_TRUE(Run("click " + Entry("WorkbenchEntry", "CraftButton"))) << err.str();
    EXPECT_FALSE(Shown("Canvas/CraftPanel")) << "the list closes on a press";
    EXPECT_EQ(hub().craftItem.Get(), workbench);
    EXPECT_TRUE(workbench->isInImproveProgress);
    ASSERT_TRUE(Run("camp"));
    EXPECT_NE(out.str().find("\"item\": \"Workbench\""), std::string::npos) << "survivors work for it\n"
                                                                            << out.str();

    ASSERT_TRUE(Run("advance 0.05"));
    EXPECT_FALSE(Comp<Button>("Canvas/HubBar/CraftButton")->IsInteractable()) << "one craft at a time";
    GameObject* folder = Obj("Canvas/GamePanels");
    ASSERT_EQ(PanelsOf<CraftPanelUI>(folder).size(), 1u);
    GameObject* panel = PanelsOf<CraftPanelUI>(folder).front();
    auto* progress = panel->GetComponent<CraftPanelUI>();
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->craftItem.Get(), workbench);
    EXPECT_TRUE(Shown(panel->Path() + "/Items/BuildingMaterialFiller"));
    EXPECT_FALSE(Shown(panel->Path() + "/Items/PartsFiller"));
    EXPECT_EQ(Label(panel->Path() + "/Items/BuildingMaterialFiller/Count"), "0/15");

    // The panel stands 200 canvas units (the canvas is at scale 1 on this screen) over the item, or as
    // near it as it can without covering the counters at the top or the buttons at the bottom.
    Camera* cam = Camera::MainIn(runner->engine().scene());
    const Rect room = RectTransform::Of(*Obj("Canvas/GamePanels"))->screenRect();
    auto expectOverItem = [&] {
        const Vector3 p = cam->WorldToScreenPoint(workbench->gameObject().transform().position());
        const Vector2 at = RectTransform::Of(*panel)->ScreenPivot();
        const Rect r = RectTransform::Of(*panel)->screenRect();
        const float above = r.yMax() - at.y, below = at.y - r.y, left = at.x - r.x, right = r.xMax() - at.x;
        EXPECT_NEAR(at.x, std::clamp(p.x, room.x + left, room.xMax() - right), 0.5f);
        EXPECT_NEAR(at.y, std::clamp(p.y + 200.0f, room.y + below, room.yMax() - above), 0.5f);
        EXPECT_GE(r.y, room.y - 0.5f);
        EXPECT_LE(r.yMax(), room.yMax() + 0.5f);
        return Vector2(p.x, p.y);
    };
    const Vector2 before = expectOverItem();
    ASSERT_TRUE(Run("drag 270 300 170 500 6")) << err.str();
    const Vector2 after = expectOverItem();
    EXPECT_GT(std::abs(after.x - before.x) + std::abs(after.y - before.y), 20.0f) << "the camera moved";
}

TEST_F(HubScene, TheReadyBadgeLightsWhenTheCheapestCraftIsAffordableAndHidesWhenACraftStarts) {
    const std::string badge = "Canvas/HubBar/CraftButton/ReadyBadge";
    ASSERT_TRUE(Run("advance 0.2"));
    EXPECT_FALSE(Shown(badge)) << "nothing is affordable at the start";
    // The canister is the cheapest next craft (6 parts and 4 building material): one of the two is not
    // enough.
    Stock(ResourceType::parts, 6);
    ASSERT_TRUE(Run("advance 0.05"));
    EXPECT_FALSE(Shown(badge));
    Stock(ResourceType::buildingMaterial, 4);
    ASSERT_TRUE(Run("advance 0.05"));
    EXPECT_TRUE(Shown(badge));
    // Its entry sits below the fold of the list, out of a tap's reach: its button's press is made directly.
    OpenCraftList();
    auto* entry = Comp<CraftTaskPanelUI>(std::string(kCraftList) + "CanisterEntry");
    ASSERT_NE(entry, nullptr);
    entry->OnCraftBtnPressed();
    ASSERT_TRUE(Run("advance 0.05"));
    EXPECT_FALSE(Shown(badge));
}

TEST_F(HubScene, RussianChangesEveryWordOfTheHubAndTheCraftList) {
    Item("Craft/Workbench")->level = 1;
    OpenCraftList();
    const std::string english = DumpUi();
    ASSERT_TRUE(Run("language ru")) << err.str();
    ASSERT_TRUE(Run("advance 0.05"));
    const std::string russian = DumpUi();
    // Line by line, every label with a letter in it reads differently; numbers stay.
    std::istringstream en(english), ru(russian);
    std::string a, b;
    int words = 0;
    while (std::getline(en, a) && std::getline(ru, b)) {
        const auto at = a.find("text \"");
        if (at == std::string::npos)
            continue;
        const std::string label = a.substr(at + 6);
        if (label.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") == std::string::npos)
            continue;
        ++words;
        EXPECT_NE(a, b) << "still English: " << a;
    }
    EXPECT_TRUE(en.eof() || !std::getline(en, a)) << "both dumps list the same elements";
    EXPECT_GT(words, 10);
    EXPECT_NE(russian.find("Верстак"), std::string::npos) << russian;
}

} // namespace
} // namespace rh::test

namespace rh::test {
namespace {

// The first level's hub is authored for a portrait phone and must also hold on a landscape window.
TEST_F(HubScene, TheHubAndTheCraftListFitPortraitAndLandscapeScreens) {
    struct Size {
        int w, h;
    };
    for (Size size : {Size{540, 960}, Size{1280, 720}}) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        EventSystem* events = EventSystem::Of(runner->engine());
        events->SetScreenSize(size.w, size.h);
        OpenCraftList();
        // Shown for the check: this level has neither dynamite nor a medical centre.
        Obj("Canvas/DynamiteBlock")->SetActive(true);
        Obj("Canvas/HubBar/SkillsButton")->SetActive(true);
        events->Layout();
        const Rect screen{0, 0, static_cast<float>(size.w), static_cast<float>(size.h)};
        auto inside = [&](const std::string& path) {
            const Rect r = RectTransform::Of(*Obj(path))->screenRect();
            EXPECT_TRUE(r.x >= screen.x - 0.5f && r.y >= screen.y - 0.5f &&
                        r.xMax() <= screen.xMax() + 0.5f && r.yMax() <= screen.yMax() + 0.5f)
                << path << " at " << r.x << "," << r.y << " " << r.width << "x" << r.height;
        };
        for (const char* path :
             {"Canvas/HubBar/CraftButton", "Canvas/HubBar/ExpeditionButton", "Canvas/HubBar/SkillsButton",
              "Canvas/CraftPanel/Window", "Canvas/CraftPanel/Window/CloseButton", "Canvas/DynamiteBlock"})
            inside(path);
        // Inside an entry the texts keep clear of the craft button.
        const Rect header = RectTransform::Of(*Obj(Entry("WorkbenchEntry", "Header")))->screenRect();
        const Rect description =
            RectTransform::Of(*Obj(Entry("WorkbenchEntry", "Description")))->screenRect();
        const Rect button = RectTransform::Of(*Obj(Entry("WorkbenchEntry", "CraftButton")))->screenRect();
        EXPECT_LE(header.xMax(), button.x);
        EXPECT_LE(description.xMax(), button.x);
        inside(Entry("WorkbenchEntry", "CraftButton"));
        CloseCraftList();
    }
}

} // namespace
} // namespace rh::test

namespace rh::test {
namespace {

TEST_F(HubScene, AnOpeningShowsItsProgressBadgeOverTheContainerUntilItIsOpen) {
    ASSERT_TRUE(Run("tap \"World/Wrecked Car\"")) << err.str();
    ASSERT_TRUE(Run("open \"World/Wrecked Car\"")) << err.str();
    GameObject* folder = Obj("Canvas/GamePanels");
    for (int i = 0; i < 60 && PanelsOf<CraftFillerUI>(folder).empty(); ++i)
        ASSERT_TRUE(Run("advance 0.5"));
    ASSERT_EQ(PanelsOf<CraftFillerUI>(folder).size(), 1u) << "a survivor started the opening";
    ASSERT_TRUE(Run("advance 0.5"));
    GameObject* badge = PanelsOf<CraftFillerUI>(folder).front();
    auto* filler = badge->GetComponent<CraftFillerUI>();
    ASSERT_NE(filler, nullptr);
    const float fill = filler->fillerImg->fillAmount;
    EXPECT_GT(fill, 0.0f);
    EXPECT_LT(fill, 1.0f);
    // Whole percents, never float noise like "3.7500002%", and the time left beside them.
    EXPECT_EQ(filler->valueText->text, std::to_string(static_cast<int>(std::floor(fill * 100.0f))) + "%");
    ASSERT_NE(filler->timeText.Get(), nullptr) << "the shipped badge has a clock";
    EXPECT_TRUE(std::regex_match(filler->timeText->text, std::regex("[0-9]{2}:[0-9]{2}")))
        << filler->timeText->text;
    EXPECT_NE(filler->timeText->text, "00:00");
    Camera* cam = Camera::MainIn(runner->engine().scene());
    const Vector3 p = cam->WorldToScreenPoint(filler->item->transform().position());
    EXPECT_NEAR(RectTransform::Of(*badge)->ScreenPivot().y, p.y + 200.0f, 0.5f);
    for (int i = 0; i < 120 && !PanelsOf<CraftFillerUI>(folder).empty(); ++i)
        ASSERT_TRUE(Run("advance 0.5"));
    EXPECT_TRUE(PanelsOf<CraftFillerUI>(folder).empty()) << "the badge goes once the container is open";
}

} // namespace
} // namespace rh::test

namespace rh::test {
namespace {

CraftPanelUI* ProgressPanelOf(GameObject& folder, const ItemImprovement& item) {
    for (int i = 0; i < folder.childCount(); ++i)
        if (auto* panel = folder.GetChild(i)->GetComponent<CraftPanelUI>())
            if (panel->craftItem.Get() == &item)
                return panel;
    return nullptr;
}

// An upgrade started by anyone (here the scheduler's job, as a restored camp or the bot start it) floats
// its progress panel, shows the assembly's time left, and keeps its list button off meanwhile.
TEST_F(HubScene, AnUpgradeUnderWayShowsItsBarsAndTimeLeftAndHoldsItsCraftButton) {
    ItemImprovement* yard = Item("Craft/Storages/BuildingMaterialStorage");
    ASSERT_NE(yard, nullptr);
    Stock(ResourceType::buildingMaterial, 50);
    ASSERT_TRUE(Run("craft buildingMaterialStorage")) << err.str();
    ASSERT_TRUE(Run("advance 0.1"));
    GameObject* folder = Obj("Canvas/GamePanels");
    CraftPanelUI* panel = ProgressPanelOf(*folder, *yard);
    ASSERT_NE(panel, nullptr) << "the upgrade under way is visible";

    OpenCraftList();
    EXPECT_FALSE(Comp<Button>(Entry("MaterialYardEntry", "CraftButton"))->IsInteractable())
        << "no second order for an item already being improved";
    CloseCraftList();

    for (int i = 0; i < 100 && !panel->timerPanel->activeSelf(); ++i)
        ASSERT_TRUE(Run("advance 0.2"));
    ASSERT_TRUE(panel->timerPanel->activeSelf()) << "the assembly started";
    ASSERT_TRUE(Run("advance 0.5"));
    ASSERT_NE(panel->timeText.Get(), nullptr);
    const std::string left = panel->timeText->text;
    EXPECT_TRUE(std::regex_match(left, std::regex("[0-9]{2}:[0-9]{2}"))) << left;
    EXPECT_NE(left, "00:00");
    const int level = yard->level;
    for (int i = 0; i < 100 && yard->level == level; ++i)
        ASSERT_TRUE(Run("advance 0.5"));
    ASSERT_EQ(yard->level, level + 1);
    ASSERT_TRUE(Run("advance 0.1"));
    EXPECT_EQ(ProgressPanelOf(*folder, *yard), nullptr) << "the panel goes with the end of the assembly";
}

} // namespace
} // namespace rh::test

namespace rh::test {
namespace {

// A finished assembly says so: the level's model replaces the ghost, a short pop-up names the item and
// its level in the player's language and goes by itself.
TEST_F(HubScene, AFinishedAssemblyShowsItsModelAndABriefBuiltPopUp) {
    ItemImprovement* workbench = Item("Craft/Workbench");
    ASSERT_TRUE(Shown("Craft/Workbench/Level 0/Ghost")) << "an unbuilt item shows where it will stand";
    Stock(ResourceType::buildingMaterial, 30);
    ASSERT_TRUE(Run("language ru")) << err.str();
    ASSERT_TRUE(Run("craft workbench")) << err.str();
    for (int i = 0; i < 200 && workbench->level == 0; ++i)
        ASSERT_TRUE(Run("advance 0.25"));
    ASSERT_EQ(workbench->level, 1);
    EXPECT_TRUE(Shown("Craft/Workbench/Level 1"));
    EXPECT_FALSE(Shown("Craft/Workbench/Level 0"));
    GameObject* folder = Obj("Canvas/PopupFolder");
    ASSERT_EQ(folder->childCount(), 1);
    EXPECT_EQ(Label(folder->GetChild(0)->Path() + "/Message"), "Верстак: построено");
    ASSERT_TRUE(Run("advance 3"));
    EXPECT_EQ(folder->childCount(), 0) << "the pop-up goes by itself";
}

} // namespace
} // namespace rh::test

namespace rh::test {
namespace {

// The runner's `open` is the panel's Open button: the opening starts and the panel goes, leaving no
// live Open button on the screen.
TEST_F(HubScene, TheRunnersOpenClosesTheLootPanelAsItsButtonDoes) {
    ASSERT_TRUE(Run("tap \"World/Wrecked Car\"")) << err.str();
    ASSERT_TRUE(Run("advance 0.05"));
    ASSERT_NE(DumpUi().find("Open"), std::string::npos) << "the loot panel is up";
    ASSERT_TRUE(Run("open \"World/Wrecked Car\"")) << err.str();
    ASSERT_TRUE(Run("advance 0.05"));
    for (BigLootContainerUI* panel : runner->engine().scene().FindObjectsOfType<BigLootContainerUI>())
        ADD_FAILURE() << "a loot panel is still up: " << panel->gameObject().Path();
}

} // namespace
} // namespace rh::test

namespace rh::test {
namespace {

TEST(ResourceCounterText, ReadsRightBeforeAStoreIsBuiltAndDuringItsUpgrade) {
    struct Case {
        float stock, capacity;
        bool built;
        const char* text;
    };
    const Case cases[] = {
        {12, 30, true, "12/30"},
        {291, 240, true, "240/240 +51"}, // an upgrade's deliveries beyond the capacity, shown apart
        {0, 0, false, "none"},           // a store not built yet
        {0, 30, true, "0/30"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResourceCountPanelUI::CountText(c.stock, c.capacity, c.built, "none"), c.text) << c.stock;
}

// Controls that cannot act yet say why, and the bar of buttons has no hole where the hidden skills
// button would stand.
TEST_F(HubScene, ControlsThatCannotActSayWhyAndLeaveNoGap) {
    ASSERT_TRUE(Run("advance 0.1"));
    EXPECT_EQ(Label("Canvas/TopBar/FuelCount/Count"), "no store") << "the fuel depot is not built";
    ASSERT_FALSE(Comp<Button>("Canvas/HubBar/ExpeditionButton")->IsInteractable());
    const std::string ui = DumpUi();
    EXPECT_NE(ui.find("Needs a garage"), std::string::npos) << ui;
    ASSERT_FALSE(Shown("Canvas/HubBar/SkillsButton"));
    EventSystem::Of(runner->engine())->Layout();
    const Rect craft = RectTransform::Of(*Obj("Canvas/HubBar/CraftButton"))->screenRect();
    const Rect expedition = RectTransform::Of(*Obj("Canvas/HubBar/ExpeditionButton"))->screenRect();
    EXPECT_LT(expedition.x - craft.xMax(), 40.0f) << "the two buttons close up on the middle";
    EXPECT_NEAR((craft.x + expedition.xMax()) * 0.5f, 270.0f, 1.0f) << "centred on the bar";
}

} // namespace
} // namespace rh::test
