// The tap handler: which taps open the loot panel and what it shows, the highlight of each container
// through its life, the end of an opening (sound, explosion, event), and the sectors of the map.
#include "SourcesFixture.h"

#include "audio/SoundMusic.h"
#include "economy/SimpleCraftItem.h"
#include "economy/SimpleStorage.h"
#include "platform/effects/Outline.h"
#include "sources/ClickablesContainersHandler.h"
#include "sources/HouseLootContainer.h"
#include "sources/SectorLootContainersHelper.h"
#include "sources/SmallLootContainer.h"
#include "sources/TreeLootContainer.h"

#include <string>
#include <vector>

namespace rh::test {
namespace {

// Loads small camps written as JSON, taps or opens the containers in them, and checks what the
// shared handler then holds: the container on the panel, the requirement it shows, and the colour
// and state of the outlines. SetUp writes the assets, LoadWith builds the camp, and the accessors
// look objects up in the loaded scene, so LoadWith has to run before them. Tests that loop over
// cases drop the engine and load again, which gives a fresh handler and makes references from the
// previous pass unusable.
constexpr ResourceType kParts = ResourceType::parts;
using Requirement = ClickablesContainersHandler::LootRequirement;

// `asset` is the asset's file name without folder and extension, as in "Open" for
// assets/Open.json. `extra` is pasted straight after the SOData value, so it must begin with a
// comma; `children` is a comma-separated run of objects that goes inside the array brackets.
std::string Container(const std::string& name, const std::string& type, const std::string& asset,
                      const std::string& extra = "", const std::string& children = "") {
    return R"({"name": ")" + name + R"(", "components": [{"type": ")" + type + R"(", "SOData": ")" + asset +
           "\"" + extra + R"(}, {"type": "Outline"}], "children": [)" + children + "]}";
}

class ContainersHandler : public SourcesFixture {
protected:
    void SetUp() override {
        SourcesFixture::SetUp();
        WriteContent("assets/Bench.json", R"({"type": "RequiredResourcesSO", "craftItem": "workbench"})");
        // Opened with the workbench at level 2.
        WriteContent("assets/Locked.json", R"({"type": "ResourceProducerSO", "itemsList": [
            {"produceResourceType": "parts", "produceCount": 2, "maxProduceCount": 4, "produceTime": 1,
             "needResource": {"needResourceLevel": 2,
                              "collectablesItemCount": {"resourceType": "workbench", "count": 0}}}],
            "additionalParamsList": [{"paramName": "OpenTime", "value": "1"}]})");
        WriteContent("assets/Open.json", R"({"type": "ResourceProducerSO", "itemsList": [
            {"produceResourceType": "parts", "produceCount": 2, "maxProduceCount": 4, "produceTime": 1}],
            "additionalParamsList": [{"paramName": "OpenTime", "value": "1"}]})");
        // A door that needs the workbench built and 5 parts, and dynamite to blow.
        WriteContent("assets/Door.json", R"({"type": "RequiredResourcesSO",
            "needOtherResourceList": [{"needResource": "workbench", "needResourceLevel": 1}],
            "itemsList": [{"collectablesItemCount": {"resourceType": "parts", "count": 5}},
                          {"collectablesItemCount": {"resourceType": "dynamite", "count": 1}}],
            "additionalParamsList": [{"paramName": "OpenTime", "value": "1"}]})");
    }
    // The bench starts at level 1, which satisfies Door (level 1) and falls one short of Locked
    // (level 2). Its JSON opens with a comma because it is appended to the objects already under
    // Craft.
    void LoadWith(const std::string& world) {
        LoadCamp(
            world, "{}", 3,
            R"(,{"name": "Bench", "components": [{"type": "SimpleCraftItem", "SOData": "Bench", "level": 1}]})");
    }
    ClickablesContainersHandler& Handler() { return *SharedService<ClickablesContainersHandler>(); }
    Outline& OutlineAt(const std::string& path) { return *At<Outline>(path); }
    SimpleStorage& Store() { return *At<SimpleStorage>("Craft/Store"); }
    // Carries an order through to the opened state. A survivor counts as sent if it has moved and
    // still holds a job; the move count alone would also match survivors left from an earlier
    // opening in the same test. A failed ASSERT leaves this helper, not the calling test.
    void Open(ILootContainer& c) {
        c.CreateOpenContainerTask();
        for (int i = 0; i < 3; ++i)
            if (TestCollector* s = Survivor(i); s->movesStarted > 0 && s->managerParams)
                Arrive(*s);
        engine_->Advance(1.1);
        ASSERT_TRUE(c.IsHacked());
    }
};

// The requirement reads as met or not, resource, level, amount. With the bench at 1 and Locked
// asking for 2, the panel gets false, workbench, 2, 0 and the outline turns grey.
TEST_F(ContainersHandler, ATapShowsWhatTheContainerStillRequires) {
    LoadWith(Container("Locked", "SmallLootContainer", "Locked") + "," +
             Container("Open", "SmallLootContainer", "Open"));
    auto& locked = *At<SmallLootContainer>("World/Locked");
    locked.OnPlayerTapObject();
    EXPECT_EQ(Handler().lootContainer.Get(), &locked);
    EXPECT_EQ(Handler().lootRequirement, (Requirement{false, ResourceType::workbench, 2, 0}));
    EXPECT_EQ(OutlineAt("World/Locked").OutlineColor(), (Color{0.5f, 0.5f, 0.5f, 1}));

    At<SimpleCraftItem>("Craft/Bench")->level = 2;
    Handler().OnResourceCountChanged(ResourceType::none, 0); // a craft finished: panel and outlines redrawn
    EXPECT_EQ(Handler().lootRequirement, (Requirement{true, ResourceType::workbench, 2, 0}));
    EXPECT_EQ(OutlineAt("World/Locked").OutlineColor(), Color::white());

    auto& open = *At<SmallLootContainer>("World/Open");
    open.OnPlayerTapObject();
    EXPECT_EQ(Handler().lootContainer.Get(), &open) << "a second tap replaces the panel";
    EXPECT_EQ(Handler().lootRequirement, (Requirement{true, ResourceType::none, 0, 0}));
}

TEST_F(ContainersHandler, ADoorShowsItsFirstUnmetItemWithItsAmount) {
    LoadWith(Container("Door", "HouseLootContainer", "Door"));
    auto& door = *At<HouseLootContainer>("World/Door");
    Store().ReceiveResource(kParts, 2, false);
    door.OnPlayerTapObject();
    // 2 of 5 parts are stored. The panel shows the full amount of 5, not the 3 still lacking.
    EXPECT_EQ(Handler().lootRequirement, (Requirement{false, kParts, 0, 5}));
    // 2 + 3 = 5 meets the parts item, and the panel moves on to dynamite without another tap.
    Store().ReceiveResource(kParts, 3, false);
    EXPECT_EQ(Handler().lootRequirement, (Requirement{false, ResourceType::dynamite, 0, 1}));
    // The storage that keeps dynamite tells the handler of every change; the panel follows.
    Store().ReceiveResource(ResourceType::dynamite, 1, false);
    // With both items in store the panel names the workbench from needOtherResourceList, level 1,
    // now marked as met.
    EXPECT_EQ(Handler().lootRequirement, (Requirement{true, ResourceType::workbench, 1, 1}));
    At<SimpleCraftItem>("Craft/Bench")->level = 0;
    door.OnPlayerTapObject();
    EXPECT_EQ(Handler().lootRequirement, (Requirement{false, ResourceType::workbench, 1, 1}));
}

TEST_F(ContainersHandler, TapsOnContainersThatCannotBeOpenedNowAreIgnored) {
    // A row alters the state of a crate that would otherwise accept the tap. `arrange` runs after
    // the camp is loaded, and `shown` is expected both as the tap's return value and as the
    // panel's content.
    struct Case {
        const char* what;
        std::function<void(SmallLootContainer&)> arrange;
        bool debug;
        bool shown;
    };
    // SetEnabled and SetParametersEnabled are separate switches on an outline: the first hides the
    // highlight itself, the second stands for a closed sector. The developer switch lets a tap
    // through the closed sector; the table doesn't combine it with a highlight that is off.
    const std::vector<Case> cases = {
        {"closed and highlighted", [](auto&) {}, false, true},
        {"opened", [](auto& c) { c.SetHackedState(true); }, false, false},
        {"being opened", [](auto& c) { c.isInHackProcess = true; }, false, false},
        {"opened only by its house", [](auto& c) { c.isNeedTap = false; }, false, false},
        {"highlight off", [this](auto&) { OutlineAt("World/Crate").SetEnabled(false); }, false, false},
        {"sector closed", [this](auto&) { OutlineAt("World/Crate").SetParametersEnabled(false); }, false,
         false},
        {"sector closed, developer switch",
         [this](auto&) { OutlineAt("World/Crate").SetParametersEnabled(false); }, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine_.reset();
        LoadWith(Container("Crate", "SmallLootContainer", "Open"));
        auto& crate = *At<SmallLootContainer>("World/Crate");
        Handler().isDebugActive = c.debug;
        c.arrange(crate);
        EXPECT_EQ(Handler().OnPlayerTapObjectProducerSO(&crate), c.shown);
        EXPECT_EQ(Handler().lootContainer.Get() == &crate, c.shown);
    }
}

// The car has the same type and asset as the ordinary crate of the other tests, which is tappable
// from the start. The object's name is what sets it apart, so it can't be changed freely here.
TEST_F(ContainersHandler, TheDynamiteCarWaitsForATrainWheel) {
    LoadWith(Container("Car_Small_Dynamite", "SmallLootContainer", "Open"));
    auto& car = *At<SmallLootContainer>("World/Car_Small_Dynamite");
    EXPECT_FALSE(OutlineAt("World/Car_Small_Dynamite").enabled());
    EXPECT_FALSE(Handler().OnPlayerTapObjectProducerSO(&car));
    Store().ReceiveResource(ResourceType::trainWheel, 1, false);
    car.DrawOutLine();
    EXPECT_TRUE(OutlineAt("World/Car_Small_Dynamite").enabled());
    EXPECT_TRUE(Handler().OnPlayerTapObjectProducerSO(&car));
}

TEST_F(ContainersHandler, AHighlightBlinksWhileOrderedAndEndsYellowOnALastingSource) {
    LoadWith(Container("Crate", "SmallLootContainer", "Open") + "," +
             Container("Tree", "TreeLootContainer", "Open"));
    auto& crate = *At<SmallLootContainer>("World/Crate");
    Outline& outline = OutlineAt("World/Crate");
    EXPECT_EQ(outline.OutlineColor(), Color::white());
    crate.CreateOpenContainerTask();
    ASSERT_EQ(Handler().outlinablesToBlinkList.size(), 1u);
    // `back` can become true after `faded` has, so the full opacity at the start isn't taken for a
    // completed blink. 200 frames at 1/60 s give it about 3.3 s.
    bool faded = false, back = false;
    for (int i = 0; i < 200 && !back; ++i) {
        engine_->Frame(1.0 / 60);
        faded = faded || outline.OutlineColor().a < 0.1f;
        back = faded && outline.OutlineColor().a > 0.9f;
    }
    EXPECT_TRUE(back) << "faded out and back in";
    std::vector<GameObject*> panels;
    Handler().OnResourcePanelRequested.Add([&](GameObject* o) { panels.push_back(o); });
    for (int i = 0; i < 3; ++i)
        if (TestCollector* s = Survivor(i); s->movesStarted > 0)
            Arrive(*s);
    EXPECT_TRUE(Handler().outlinablesToBlinkList.empty()) << "the first arrival stops the blinking";
    engine_->Advance(1.1);
    ASSERT_TRUE(crate.IsHacked());
    EXPECT_TRUE(outline.enabled());
    EXPECT_EQ(outline.OutlineColor(), Color::yellow());
    EXPECT_FALSE(panels.empty());
    EXPECT_EQ(panels.back(), &crate.gameObject());

    // maxProduceCount is 4, so booking 4 as given leaves 0; ResourceIsEmpty is then called by
    // hand, as no trip runs here.
    crate.resourceGiven.insert(kParts, 4);
    crate.ResourceIsEmpty();
    EXPECT_FALSE(outline.enabled()) << "emptied";

    auto& tree = *At<TreeLootContainer>("World/Tree");
    Open(tree);
    EXPECT_FALSE(OutlineAt("World/Tree").enabled()) << "not a lasting source";
}

TEST_F(ContainersHandler, TheEndOfAnOpeningPlaysItsSoundExplodesAndTellsItsListeners) {
    struct Case {
        std::string sounds;
        int played;
    };
    const Case cases[] = {{R"(["openingCar"])", 0}, {R"(["openingCar", "openCarFinished"])", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sounds);
        engine_.reset();
        LoadWith(Container("Door", "HouseLootContainer", "Door", R"(, "soundTypes": )" + c.sounds));
        auto& door = *At<HouseLootContainer>("World/Door");
        auto& sound = *engine_->scene().FindObjectOfType<SoundMusic>();
        std::vector<ILootContainer*> opened;
        Handler().OnContainerOpenedAction.Add([&](ILootContainer* x) { opened.push_back(x); });
        // Counted as a difference, so sounds played before the opening don't matter.
        const int before = sound.playedSoundCount;
        // The order goes straight to the container: the door opens though the store holds neither
        // its parts nor its dynamite.
        Open(door);
        EXPECT_EQ(sound.playedSoundCount - before, c.played);
        if (c.played) {
            EXPECT_EQ(sound.lastPlayedSound, SoundType::openCarFinished);
        }
        EXPECT_EQ(opened, std::vector<ILootContainer*>{&door});
        EXPECT_NE(engine_->scene().Find("Boom(Clone)"), nullptr) << "the door needed dynamite";
        engine_->Advance(5);
        EXPECT_EQ(engine_->scene().Find("Boom(Clone)"), nullptr);
    }
}

TEST_F(ContainersHandler, ASectorLightsOnlyBehindItsOpenedPathBlock) {
    // Two blocks are in play. OuterGate stands outside the sector and holds back the sector's own
    // Gate, while Gate holds back the crate behind it, so the sector opens in two steps.
    LoadWith(R"({"name": "Sector", "components": [{"type": "SectorLootContainersHelper",
                 "openSectorPathBlock": "World/Sector/Gate", "anotherPathBlockList": ["World/OuterGate"]}],
                 "children": [)" +
             Container("Gate", "HouseLootContainer", "Door") + "," +
             Container("Crate", "SmallLootContainer", "Open") + "]}," +
             Container("OuterGate", "HouseLootContainer", "Door"));
    Outline& gate = OutlineAt("World/Sector/Gate");
    Outline& crate = OutlineAt("World/Sector/Crate");
    auto redraw = [&] { Handler().DrawSectorOutlines(); };
    redraw();
    EXPECT_FALSE(gate.ParametersEnabled()) << "the outer gate is still closed";
    EXPECT_FALSE(crate.ParametersEnabled());
    At<HouseLootContainer>("World/OuterGate")->SetHackedState(true);
    redraw();
    EXPECT_TRUE(gate.ParametersEnabled());
    EXPECT_FALSE(crate.ParametersEnabled()) << "its own gate is still closed";
    At<HouseLootContainer>("World/Sector/Gate")->SetHackedState(true);
    redraw();
    EXPECT_TRUE(crate.ParametersEnabled());
    // Closed again first, so that the gate's absence, not its opened state, is what keeps the
    // crate lit.
    At<HouseLootContainer>("World/Sector/Gate")->SetHackedState(false);
    engine_->scene().FindByPath("World/Sector/Gate")->SetActive(false);
    redraw();
    EXPECT_TRUE(crate.ParametersEnabled()) << "a gate that is gone leaves the sector open";
}

// The checks answer with a resource type: unacceptable for a refusal, the satisfied tool or
// resource otherwise, and none when there is no asset to check. They take the asset itself, so the
// world needs no containers.
TEST_F(ContainersHandler, RequirementChecksNameTheToolOrRefuse) {
    LoadWith("");
    std::string error;
    auto lockedAsset = engine_->assets().Load<ResourceProducerSO>("Locked", error);
    auto doorAsset = engine_->assets().Load<RequiredResourcesSO>("Door", error);
    ASSERT_TRUE(lockedAsset && doorAsset) << error;
    auto* locked = lockedAsset.get();
    auto* door = doorAsset.get();
    EXPECT_EQ(Handler().CheckConditions(locked), ResourceType::unacceptable) << "workbench at 1 of 2";
    EXPECT_EQ(Handler().CheckOtherConditions(door), ResourceType::workbench);
    EXPECT_EQ(Handler().CheckConditions(door), ResourceType::unacceptable) << "no parts";
    Store().ReceiveResource(kParts, 5, false);
    // 5 of 5 parts give the first item's resource as the answer, with no dynamite in store.
    EXPECT_EQ(Handler().CheckConditions(door), kParts);
    At<SimpleCraftItem>("Craft/Bench")->level = 2;
    EXPECT_EQ(Handler().CheckConditions(locked), ResourceType::workbench);
    EXPECT_EQ(Handler().CheckConditions(nullptr), ResourceType::none);
    Handler().SpendResourceRequiredSO(*static_cast<RequiredResourcesSO*>(door));
    EXPECT_FLOAT_EQ(Store().GetStorageFillingSpace(kParts), 0);
}

} // namespace
} // namespace rh::test
