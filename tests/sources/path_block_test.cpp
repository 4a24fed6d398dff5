// Gates and rubble that close the way: paid for, worked open by survivors, then the navigation mesh is
// rebuilt and survivors walk where they could not before. The level is a wall across the camp's ground
// (tests/fixtures/content/templates/TestFence.json) with a two-leaf gate and a rubble block in it.
#include "../persistence/SaveCamp.h"

#include "economy/SimpleStorage.h"
#include "navigation/GeometryHelperForNavMeshUpdater.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Collider.h"
#include "sources/ClickablesContainersHandler.h"
#include "sources/GatePathBlock.h"
#include "sources/HidePathBlock.h"
#include "survivors/CollectResourceTask.h"

#include <algorithm>

namespace rh::test {
namespace {

constexpr ResourceType kWood = ResourceType::buildingMaterial;
// The goals lie beyond the wall, one behind each opening, and kInFront is the start on the near
// side. Reachability between them is how the tests see whether a way is open.
const Vector3 kBehindGate{-6, 0, 22};
const Vector3 kBehindRubble{6, 0, 22};
const Vector3 kInFront{0, 0, 4};

class PathBlocks : public SaveCamp {
protected:
    void SetUp() override {
        SaveCamp::SetUp();
        WriteContent("templates/TestFence.json", FixtureFile("content/templates/TestFence.json"));
        // The gate costs 10 wood and takes two survivors 4 seconds; the rubble below costs 5 and
        // takes one survivor 3 seconds.
        WriteContent("assets/TestGate.json", R"({"type": "RequiredResourcesSO",
            "itemsList": [{"collectablesItemCount": {"resourceType": "buildingMaterial", "count": 10}}],
            "additionalParamsList": [{"paramName": "Name", "value": "testGate"},
                {"paramName": "OpenTime", "value": "4"}, {"paramName": "HackCollectorsCount", "value": "2"}]})");
        WriteContent("assets/TestRubble.json", R"({"type": "RequiredResourcesSO",
            "itemsList": [{"collectablesItemCount": {"resourceType": "buildingMaterial", "count": 5}}],
            "additionalParamsList": [{"paramName": "OpenTime", "value": "3"},
                {"paramName": "HackCollectorsCount", "value": "1"}]})");
    }
    // Reads the whole file as text. A file that cannot be opened gives an empty string, with no
    // error raised here.
    static std::string FixtureFile(const std::string& relative) {
        std::ifstream in(std::filesystem::path(RH_TEST_FIXTURES) / relative);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The level on the data folder; `overrides` changes the fence as authored.
    Engine& LaunchFence(const std::string& overrides = "{}", const std::string& moreWorld = "") {
        // The old engine goes before a new one is made, so a test can launch more than once. The
        // data folder stays the same and is set before the camp loads, which lets a second launch
        // pick up what the first one saved.
        engine_.reset();
        MakeEngine().SetPersistentDataPath(data_);
        Engine& e = LoadCamp(2,
                             R"({"template": "TestFence", "name": "Fence", "overrides": )" + overrides +
                                 R"(}, {"name": "Behind", "position": [-6, 0, 22]})" + moreWorld,
                             ExtraCraft());
        // Enough for both blocks, 10 for the gate and 5 for the rubble, with 5 to spare.
        GiveStock(Store(), kWood, 20);
        return e;
    }

    // Looked up afresh on each call, so it stays valid after a relaunch; a reference kept from
    // before one does not.
    GatePathBlock& Gate() { return *At<GatePathBlock>("World/Fence/Gate"); }
    HidePathBlock& Rubble() { return *At<HidePathBlock>("World/Fence/Rubble"); }
    ClickablesContainersHandler& Handler() { return *SharedService<ClickablesContainersHandler>(); }
    // Both points are first snapped to the mesh within 1 unit, and no spot there means not
    // reachable. A path may stop short of its goal, so its last corner must also lie within 0.3 of
    // the end.
    static bool Reachable(Vector3 from, Vector3 to) {
        auto start = NavMesh::SamplePosition(from, 1.0f);
        auto end = NavMesh::SamplePosition(to, 1.0f);
        if (!start || !end)
            return false;
        auto path = NavMesh::CalculatePath(start->position, end->position);
        return path && !path->empty() && Vector3::Distance(path->back(), end->position) < 0.3f;
    }
    // Turns the 0 to 360 range into a signed angle, so a leaf swung to 270 reads as -90.
    static float LeafYaw(GameObject* leaf) {
        float yaw = leaf->transform().localEulerAngles().y;
        return yaw > 180 ? yaw - 360 : yaw;
    }

    // The player taps the block and presses the panel's open button.
    void Order(PathBlock& block) {
        // The tap must be accepted and the stock must cover the price before a job is made. A
        // failed ASSERT here leaves this helper only, and the calling test runs on.
        ASSERT_TRUE(Handler().OnPlayerTapObjectRequaredSO(&block));
        ASSERT_TRUE(Handler().lootRequirement.met);
        block.CreateOpenContainerTask();
        ASSERT_TRUE(block.IsInHackProcess());
    }
    void OpenAndSettle(PathBlock& block, double limit = 60) {
        Order(block);
        ASSERT_TRUE(RunUntil([&] { return block.IsHacked(); }, limit));
        Run(3.0); // the leaves' swing and the rebuild
    }
};

TEST_F(PathBlocks, AGateIsPaidWorkedOpenAndSurvivorsWalkThroughItAfterTheRebuild) {
    LaunchFence();
    GatePathBlock& gate = Gate();
    // Taken before any work, so that the later success can be put down to the opened gate.
    EXPECT_FALSE(Reachable(kInFront, kBehindGate));
    ASSERT_EQ(gate.GetPathBlockType(), PathBlockType::destroyablePathBlock);

    // The panel over the tapped gate names its price.
    ASSERT_TRUE(Handler().OnPlayerTapObjectRequaredSO(&gate));
    EXPECT_EQ(Handler().lootRequirement, (ClickablesContainersHandler::LootRequirement{true, kWood, 0, 10}));

    gate.CreateOpenContainerTask();
    EXPECT_TRUE(gate.IsInHackProcess());
    EXPECT_FLOAT_EQ(Store().GetReservedResource(kWood), 10) << "the price is held while they work";
    // Of the 20 in stock 10 are reserved, so 10 are free and a request for 11 is refused, although
    // the stock itself still reads 20.
    EXPECT_FALSE(Store().HaveStorageResource(kWood, 11));
    EXPECT_FLOAT_EQ(Stock(Store(), kWood), 20) << "nothing is spent before the gate opens";

    // The work timer does not start with the order; survivors have to walk to the gate first.
    ASSERT_TRUE(RunUntil([&] { return gate.GetUnlockTimer()->isTimerActive(); }, 30)) << "nobody arrived";
    EXPECT_TRUE(gate.craftFillerUI.IsAlive()) << "the progress panel";
    EXPECT_FALSE(gate.IsHacked());
    // The gate's OpenTime is 4 seconds, so 10 is ample once the timer runs.
    ASSERT_TRUE(RunUntil([&] { return gate.IsHacked(); }, 10));
    EXPECT_FALSE(gate.IsInHackProcess());
    EXPECT_FLOAT_EQ(Stock(Store(), kWood), 10) << "paid";
    EXPECT_FLOAT_EQ(Store().GetReservedResource(kWood), 0) << "and no longer held";
    EXPECT_FALSE(Reachable(kInFront, kBehindGate)) << "the leaves are still swinging";

    Run(3.0);
    EXPECT_NEAR(LeafYaw(gate.gate.Get()), -90, 0.5);
    EXPECT_NEAR(LeafYaw(gate.gate1.Get()), 90, 0.5);
    // None of the gate's colliders may stay on the helper's list once the leaves are open.
    EXPECT_TRUE(gate.GetComponent<GeometryHelperForNavMeshUpdater>()->collectedList.empty());
    ASSERT_TRUE(Reachable(kInFront, kBehindGate));

    // A survivor sent behind the wall walks through the opening and gets there.
    int arrived = 0;
    // A path on the mesh is not proof enough, so a real survivor is sent to the Behind marker,
    // which stands at kBehindGate.
    auto walk = std::make_shared<CollectResourceTask>();
    walk->collectorActionType = CollectorActionType::move;
    walk->needCollectorsCount = 1;
    walk->priority = 2;
    walk->target = engine_->scene().FindByPath("World/Behind")->ref();
    walk->OnReachedDestination.Add([&](AbstractResourceCollector*) { ++arrived; });
    Manager().CreateMoveTask(walk);
    EXPECT_TRUE(RunUntil([&] { return arrived > 0; }, 40));
    // Arrival is checked by position too, within 2 units of the goal, and not just by the task's
    // event.
    bool someoneBehind = false;
    for (HumanCollector* h : People())
        someoneBehind |= Vector3::Distance(h->transform().position(), kBehindGate) < 2.0f;
    EXPECT_TRUE(someoneBehind);
}

TEST_F(PathBlocks, ARubbleBlockSwapsItsModelAndTheWayThroughItsPlaceOpensAtOnce) {
    LaunchFence();
    HidePathBlock& rubble = Rubble();
    GameObject* pile = rubble.hideGO.Get();
    GameObject* cleared = rubble.showGO.Get();
    EXPECT_TRUE(pile->activeSelf());
    EXPECT_FALSE(cleared->activeSelf());
    EXPECT_FALSE(Reachable(kInFront, kBehindRubble));

    Order(rubble);
    ASSERT_TRUE(RunUntil([&] { return rubble.IsHacked(); }, 40));
    EXPECT_FALSE(pile->activeSelf());
    EXPECT_TRUE(cleared->activeSelf());
    // The list follows the swapped model: the cleared heap's collider is on it and the hidden
    // pile's is not.
    const auto& counted = rubble.GetComponent<GeometryHelperForNavMeshUpdater>()->collectedList;
    auto counts = [&](const char* path) {
        const Collider* c =
            engine_->scene().FindByPath("World/Fence/Rubble/" + std::string(path))->GetComponent<Collider>();
        // Compares the raw pointers, so it asks for that very collider and not for one like it.
        return std::any_of(counted.begin(), counted.end(),
                           [&](const Ref<Collider>& r) { return r.Raw() == c; });
    };
    EXPECT_TRUE(counts("Cleared/HeapWest"));
    EXPECT_FALSE(counts("Pile"));
    // Half a second is enough here, against the 3 seconds a gate needs for its leaves.
    Run(0.5); // the local rebuild, with no animation to wait for
    EXPECT_TRUE(Reachable(kInFront, kBehindRubble));
    // The gate is still shut, so the way behind the wall leads through the rubble's place.
    EXPECT_FALSE(Gate().IsHacked());
    // The rubble's price of 5 has been taken from the 20.
    EXPECT_FLOAT_EQ(Stock(Store(), kWood), 15);
}

// The survivors' crowbar skill shortens the work, a tenth of the time per level here.
TEST_F(PathBlocks, TheCrowbarSkillShortensTheWorkOnABlock) {
    struct Case {
        int crowbarLevel;
        float seconds;
    };
    // Level 0 leaves the full 3 seconds; level 5 takes off five tenths, which gives 3 x 0.5 = 1.5.
    for (const Case& c : {Case{0, 3.0f}, Case{5, 1.5f}}) {
        SCOPED_TRACE(c.crowbarLevel);
        LaunchFence();
        // Set before the order, so that the skill is in place when the timer gets its duration.
        Skills().collectorCraftData.crowbarWorkingLevel = c.crowbarLevel;
        HidePathBlock& rubble = Rubble();
        Order(rubble);
        ASSERT_TRUE(RunUntil([&] { return rubble.GetUnlockTimer()->isTimerActive(); }, 30));
        EXPECT_FLOAT_EQ(rubble.GetUnlockTimer()->duration, c.seconds);
    }
}

// The tap is ignored, the panel is not shown and no second job is made.
TEST_F(PathBlocks, TappingAnOpenedBlockOrOneWithAJobRunningDoesNothing) {
    struct Case {
        const char* name;
        bool opened;
    };
    for (const Case& c : {Case{"opened", true}, Case{"job running", false}}) {
        SCOPED_TRACE(c.name);
        LaunchFence();
        GatePathBlock& gate = Gate();
        // Opened directly and without payment, which is why nothing is reserved in this case; the
        // other case places a real order and holds 10.
        if (c.opened)
            gate.SetHackedState(true);
        else
            Order(gate);
        // Order's own tap opened the panel. It is closed here so that a live panel further down
        // could come only from the taps under test.
        Handler().CloseLootPanel();
        // Counted after the set-up, so a first job still waiting is part of the number and only a
        // second one would change it.
        const size_t waiting = Manager().uncomplectedTasksList.size();
        EXPECT_FALSE(Handler().OnPlayerTapObjectRequaredSO(&gate));
        // The tap is tried through the block as well as through the handler, since both are ways
        // in.
        gate.OnPlayerTapObject();
        EXPECT_FALSE(Handler().lootContainerPanel.IsAlive());
        gate.CreateOpenContainerTask();
        EXPECT_EQ(Manager().uncomplectedTasksList.size(), waiting);
        EXPECT_FLOAT_EQ(Store().GetReservedResource(kWood), c.opened ? 0 : 10) << "held once, not twice";
    }
}

// The first leaf's reference is null in this level, and that must stop neither the second leaf's
// swing nor the rebuild.
TEST_F(PathBlocks, AGateWithOnlyItsSecondLeafOpensItAndStillRebuildsTheWay) {
    // The east leaf alone spans the gap; the west one is a post without a collider.
    LaunchFence(R"({"Gate:GatePathBlock": {"gate": null}, "Gate/LeafWest:BoxCollider": {"enabled": false},
                    "Gate/LeafEast:BoxCollider": {"center": [-2, 1, 0], "size": [4, 2, 0.4]}})");
    GatePathBlock& gate = Gate();
    ASSERT_FALSE(gate.gate.IsAlive());
    EXPECT_FALSE(Reachable(kInFront, kBehindGate));
    OpenAndSettle(gate);
    EXPECT_NEAR(LeafYaw(gate.gate1.Get()), 90, 0.5);
    EXPECT_TRUE(Reachable(kInFront, kBehindGate));
}

// The check runs inside the opened event itself, so the survivors must have been given their next
// job by the time listeners are called, not a frame later.
TEST_F(PathBlocks, SurvivorsReleasedByAnOpenedBlockHaveNewWorkInTheSameCall) {
    LaunchFence("{}", "," + Source("Heap", "Heap", 10, 2));
    GatePathBlock& gate = Gate();
    Order(gate);
    ASSERT_TRUE(RunUntil([&] { return gate.GetUnlockTimer()->isTimerActive(); }, 30));
    // Both survivors must be tied to the gate before the craft job is added, or a free one could
    // take it at once and nothing would be waiting.
    ASSERT_TRUE(RunUntil([&] { return People()[0]->isBusy && People()[1]->isBusy; }, 10));
    // A craft job waits for them: the bench wants wood, which the heap gives.
    auto craft = std::make_shared<CollectResourceTask>();
    craft->SOData = Bench().GetSOData();
    craft->itemImprovement = Bench().RefAs<ItemImprovement>();
    craft->target = Bench().gameObject().ref();
    craft->collectorActionType = CollectorActionType::collect;
    Manager().AddNewResourceTask(craft, {});
    int checked = 0;
    // A failed ASSERT inside this lambda ends the lambda alone. The count afterwards proves that
    // it ran to the end for both survivors: it would stay 0 if the event never came.
    Handler().OnContainerOpenedAction.Add([&](ILootContainer*) {
        for (HumanCollector* h : People()) {
            ++checked;
            ASSERT_TRUE(h->managerParams.has_value()) << h->gameObject().name() << " stands idle";
            EXPECT_EQ(h->managerParams->itemImprovement.Get(), &Bench()) << h->gameObject().name();
        }
    });
    ASSERT_TRUE(RunUntil([&] { return gate.IsHacked(); }, 10));
    EXPECT_EQ(checked, 2);
}

TEST_F(PathBlocks, ARestoredOpenedGateShowsItsLeavesOpenAtOnceAndTheWayIsWalkable) {
    LaunchFence();
    OpenAndSettle(Gate());
    OpenAndSettle(Rubble());
    // Saved after both blocks have settled; the second launch uses the same data folder and
    // restores from it.
    Saver().SaveData(true);

    LaunchFence();
    // Fetched again, because the first launch's gate went with its engine.
    GatePathBlock& gate = Gate();
    EXPECT_TRUE(gate.IsHacked());
    // No time is run after the launch, so the leaves must already stand at their end angles and
    // not be on their way there.
    EXPECT_NEAR(LeafYaw(gate.gate.Get()), -90, 0.5) << "no animation after a restore";
    EXPECT_NEAR(LeafYaw(gate.gate1.Get()), 90, 0.5);
    EXPECT_TRUE(Rubble().IsHacked());
    EXPECT_FALSE(Rubble().hideGO->activeSelf());
    EXPECT_TRUE(Rubble().showGO->activeSelf());
    EXPECT_TRUE(Reachable(kInFront, kBehindGate)) << "the start's full build has the leaves open";
    EXPECT_TRUE(Reachable(kInFront, kBehindRubble));
    // A restored gate refuses the tap just like one opened in the same session.
    EXPECT_FALSE(Handler().OnPlayerTapObjectRequaredSO(&gate));
}

} // namespace
} // namespace rh::test
