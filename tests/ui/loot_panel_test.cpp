// The loot panel a tap opens: what it says a container needs, the footstep preview and its block, the
// open and close buttons, and the texts following the language.
#include "PanelsFixture.h"

#include "../TestCaseNames.h"

#include "economy/ItemImprovement.h"
#include "platform/effects/LineRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "sources/SmallLootContainer.h"
#include "survivors/CollectResourceTask.h"
#include "survivors/FootStepPath.h"

namespace rh::test {
namespace {

class LootPanel : public PanelsFixture {
protected:
    // Calls the container's tap handler directly, without a screen position or a camera, so these
    // tests do not depend on what lies under a finger.
    SmallLootContainer& Tap(const std::string& name) {
        auto* c = At<SmallLootContainer>("World/" + name);
        EXPECT_NE(c, nullptr);
        c->OnPlayerTapObject();
        return *c;
    }
    bool OpenInteractable() { return InPanel<Button>("OpenBtn")->interactable; }
    // An object that does not exist counts as not shown. Only its own active flag is read, so a
    // hidden parent makes no difference.
    bool Shown(const std::string& path) {
        GameObject* o = PanelObject(path);
        return o && o->activeSelf();
    }
    FootStepPath& Steps() { return *At<FootStepPath>("FootStepPath"); }
};

// One row of the table below. The fields from canOpen to count are passed to SetRequirements,
// those from text on are what the panel must then show, and the name becomes part of the test's
// name, so it has to be unique and made of characters GoogleTest accepts.
struct RequirementCase {
    const char* name;
    bool canOpen;
    ResourceType need;
    int needLevel;
    float count;
    const char* text;
    const char* levelText;
    bool levelCircle;
    bool noTools;
    const char* icon;
};

class LootPanelRequirements : public LootPanel, public ::testing::WithParamInterface<RequirementCase> {};

TEST_P(LootPanelRequirements, ShowWhatIsNeededAndWhetherItCanBeOpened) {
    const RequirementCase& c = GetParam();
    LoadPanels(Crate("Crate", "SmallLootContainer", "Crate", 4));
    // The tap is only there to open a panel; SetRequirements then replaces what the crate itself
    // asked for.
    Tap("Crate");
    ASSERT_NE(Panel(), nullptr);
    Panel()->SetRequirements(c.canOpen, c.need, c.needLevel, c.count);
    EXPECT_EQ(PanelText("OpenBtn/Text"), c.text);
    EXPECT_EQ(PanelText("NeedLevelCircle/NeedLevelText"), c.levelText);
    EXPECT_EQ(Shown("NeedLevelCircle"), c.levelCircle);
    EXPECT_EQ(Shown("NoToolsNeeded"), c.noTools);
    EXPECT_EQ(InPanel<Image>("NeedItem/Icon")->sprite, c.icon);
    EXPECT_EQ(InPanel<Image>("NeedItem/Icon")->enabled(), !std::string(c.icon).empty())
        << "no sprite, no icon";
    EXPECT_EQ(OpenInteractable(), c.canOpen);
    // Compares two truth values: the frame has the "unable" colour exactly when the container
    // cannot be opened.
    EXPECT_EQ(InPanel<Image>("NeedItem")->color == Panel()->unableToOpenColor, !c.canOpen);
}

// The two crowbar rows differ only in canOpen. The button's text changes from the need to "Open",
// while the level circle and the icon stay as they were.
INSTANTIATE_TEST_SUITE_P(
    Table, LootPanelRequirements,
    ::testing::Values(
        RequirementCase{"NothingNeeded", true, ResourceType::none, 0, 0, "Open", "", false, true, ""},
        // A crowbar of level 2 the camp does not have: the item's name from its asset, and the level.
        RequirementCase{"CrowbarLevel2Missing", false, ResourceType::crowbar, 2, 0, "Need: Crowbar Level 2",
                        "lv:2", true, false, "icon_crowbar"},
        RequirementCase{"CrowbarLevel2There", true, ResourceType::crowbar, 2, 0, "Open", "lv:2", true, false,
                        "icon_crowbar"},
        // A stock that is not an item of the level is named by its identifier; an amount shows no level.
        RequirementCase{"FivePartsMissing", false, ResourceType::parts, 0, 5, "Need: parts", "5", true, false,
                        "icon_parts"}),
    NamedBy<&RequirementCase::name>());

TEST_F(LootPanel, ATapShowsTheContainersNameAndTheToolItStillNeeds) {
    LoadPanels(Crate("Locked", "SmallLootContainer", "Locked", 4));
    Tap("Locked");
    ASSERT_NE(Panel(), nullptr);
    EXPECT_EQ(Handler().lootContainerPanel->parent(), engine_->scene().FindByPath("Canvas/Tips"));
    EXPECT_EQ(PanelText("Title"), "Locked crate");
    EXPECT_EQ(PanelText("OpenBtn/Text"), "Need: Crowbar Level 2");
    EXPECT_FALSE(OpenInteractable()) << "the crowbar is at level 1";
    // Press reports false on a button that is not interactable, and the click must not reach the
    // container.
    EXPECT_FALSE(InPanel<Button>("OpenBtn")->Press());
    EXPECT_FALSE(At<SmallLootContainer>("World/Locked")->IsInHackProcess());
}

TEST_F(LootPanel, OpenSendsSurvivorsWithAMoveJobAndClosesThePanel) {
    LoadPanels(Crate("Crate", "SmallLootContainer", "Crate", 4));
    auto& crate = Tap("Crate");
    ASSERT_TRUE(OpenInteractable());
    EXPECT_TRUE(InPanel<Button>("OpenBtn")->Press());
    EXPECT_TRUE(crate.IsInHackProcess());
    // Two survivors (the crate asks for two) walk to the open point on a move job of priority 2.
    std::vector<const CollectResourceTask*> jobs;
    // Looks at all three indices without assuming which survivors are chosen; only those who have
    // started a move and hold parameters count.
    for (int i = 0; i < 3; ++i)
        if (const TestCollector* s = Survivor(i); s->movesStarted > 0 && s->managerParams)
            jobs.push_back(s->managerParams->collectResourceTask.get());
    ASSERT_EQ(jobs.size(), 2u);
    // The same pointer, not just equal contents: both survivors work on one shared task, so
    // checking the first is enough.
    EXPECT_EQ(jobs[0], jobs[1]);
    EXPECT_EQ(jobs[0]->priority, 2);
    EXPECT_EQ(jobs[0]->collectorActionType, CollectorActionType::move);
    EXPECT_EQ(jobs[0]->target.Get(), engine_->scene().FindByPath("World/Crate/OpenPoint"));
    // The sending is checked right after the press, but the panel's removal only once the engine
    // has run a little.
    engine_->Advance(0.1);
    EXPECT_EQ(Handler().lootContainerPanel.Get(), nullptr);
    EXPECT_EQ(Steps().lineRenderer->positionCount(), 0) << "closing hides the footsteps";
}

TEST_F(LootPanel, AClosedPanelStaysClosedWhenStocksChange) {
    LoadPanels(Crate("Crate", "SmallLootContainer", "Crate", 4));
    Tap("Crate");
    ASSERT_TRUE(InPanel<Button>("CloseBtn")->Press());
    engine_->Advance(0.1);
    // The change arrives after the panel has gone. The engine then runs again, so that a panel
    // brought back by a late refresh would be counted.
    Handler().OnResourceCountChanged(ResourceType::dynamite, 1);
    engine_->Advance(0.1);
    EXPECT_EQ(Count<BigLootContainerUI>(), 0u);
}

TEST_F(LootPanel, AWayWithoutBlocksIsOneLineFromTheLobbyToTheContainer) {
    LoadPanels(Crate("Crate", "SmallLootContainer", "Crate", 6));
    Tap("Crate");
    // The way is drawn with two renderers: lineRenderer from the lobby, and lineRenderer1 for the
    // part behind a block. Without a block the second one has no points.
    const LineRenderer& first = *Steps().lineRenderer;
    ASSERT_GE(first.positionCount(), 2);
    EXPECT_EQ(first.GetPosition(0), (Vector3{0, 0, -8})) << "from the lobby point itself";
    EXPECT_NEAR(first.GetPosition(first.positionCount() - 1).z, 5, 0.3f) << "to the open point";
    EXPECT_EQ(Steps().lineRenderer1->positionCount(), 0);
    EXPECT_FALSE(Steps().pathBlock.IsAlive()) << "the container's own collider is no block";
    EXPECT_TRUE(OpenInteractable());
    EXPECT_FALSE(Shown("ViewBtn"));
}

TEST_F(LootPanel, ABlockedWayShowsTheBlockAndKeepsOpeningOff) {
    LoadPanels(Gate(0) + "," + Crate("Crate", "SmallLootContainer", "Crate", 6));
    Tap("Crate");
    ASSERT_TRUE(Steps().pathBlock.IsAlive()) << "the marker on the gate's child is found";
    const LineRenderer& first = *Steps().lineRenderer;
    const LineRenderer& behind = *Steps().lineRenderer1;
    ASSERT_GE(behind.positionCount(), 2);
    // The first line's last point is where the way meets the gate. The second line must begin at
    // exactly this point, so that the two join without a gap, and the camera check below uses it
    // as well.
    const Vector3 hit = first.GetPosition(first.positionCount() - 1);
    EXPECT_NEAR(hit.z, -0.25f, 0.01f) << "the first line stops at the gate's face";
    EXPECT_EQ(behind.GetPosition(0), hit);
    EXPECT_NEAR(behind.GetPosition(behind.positionCount() - 1).z, 5, 0.3f);
    EXPECT_FALSE(OpenInteractable()) << "met requirements do not open a closed way";
    EXPECT_TRUE(Shown("ViewBtn"));
    EXPECT_FALSE(Shown("NoToolsNeeded"));
    // The item slot is reused for the block: it shows the gate's icon instead of something the
    // crate needs.
    EXPECT_EQ(InPanel<Image>("NeedItem/Icon")->sprite, "icon_gate");
    ASSERT_TRUE(InPanel<Button>("ViewBtn")->Press());
    // Gives the glide time to finish. Only x and z are compared below, as the camera keeps a
    // height of its own above the block.
    engine_->Advance(1.2);
    const Vector3 cam = engine_->scene().FindByPath("Cam")->transform().position();
    EXPECT_NEAR(cam.x, hit.x, 0.05f) << "the view button glides the camera over the block";
    EXPECT_NEAR(cam.z, hit.z, 0.05f);

    // The way is worked out anew on a tap, so the crate is tapped again after the gate has been
    // switched off.
    engine_->scene().FindByPath("World/Gate")->SetActive(false);
    engine_->Advance(0.1);
    Tap("Crate");
    EXPECT_FALSE(Steps().pathBlock.IsAlive()) << "a block found before does not close the way again";
    EXPECT_TRUE(OpenInteractable());
    EXPECT_FALSE(Shown("ViewBtn"));
}

TEST_F(LootPanel, WithoutAFootstepPathTheWayCountsAsOpen) {
    // The same gate and crate as in the blocked case, but the level has no FootStepPath. Nothing
    // looks for a block then, and the requirements alone decide.
    LoadPanels(Gate(0) + "," + Crate("Crate", "SmallLootContainer", "Crate", 6), false);
    Tap("Crate");
    ASSERT_NE(Panel(), nullptr);
    EXPECT_TRUE(OpenInteractable());
    EXPECT_FALSE(Shown("ViewBtn"));
}

TEST_F(LootPanel, TextsFollowTheLanguage) {
    LoadPanels(Crate("Locked", "SmallLootContainer", "Locked", 4));
    Tap("Locked");
    // The panel stays open during the switch. The button's text is put together from the word for
    // the need, the item's name and the level, so all three parts have to be translated again.
    ASSERT_TRUE(rh::Services().localisation().SetLanguage("ru"));
    EXPECT_EQ(PanelText("Title"), "Запертый ящик");
    EXPECT_EQ(PanelText("OpenBtn/Text"), "Нужно: Лом Уровень 2");
    ASSERT_TRUE(rh::Services().localisation().SetLanguage("en"));
    EXPECT_EQ(PanelText("OpenBtn/Text"), "Need: Crowbar Level 2");
}

} // namespace
} // namespace rh::test
