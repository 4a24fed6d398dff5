// Loot containers: the opening countdown sped up by every extra worker, what each kind does once open
// (piles thrown out, a lasting source, inner containers opened), the release of every opener, piece
// visuals, and the restore of an opened container.
#include "SourcesFixture.h"

#include "economy/SimpleStorage.h"
#include "persistence/SavingManager.h"
#include "platform/effects/Outline.h"
#include "sources/ClickablesContainersHandler.h"
#include "sources/HouseLootContainer.h"
#include "sources/OutlineNotSpawnContainers.h"
#include "sources/PalleteResourceProducer.h"
#include "sources/SmallLootContainer.h"
#include "sources/SpawnedResourceProducer.h"
#include "sources/TreeLootContainer.h"
#include "survivors/CollectResourceTask.h"
#include "ui/CraftFillerUI.h"

#include <cmath>
#include <functional>
#include <memory>

namespace rh::test {
namespace {

// Runs loot containers from the order to the opened state and on to their use as sources. A
// typical test loads a camp around one or two containers, orders the opening, brings the sent
// survivors to the open point and advances the engine past the countdown, then looks at the scene,
// the survivors and the loot. Some tests skip the opening and set the hacked and enabled states
// directly, where trips or visuals are what matters. The waits follow from the OpenTime,
// produceTime and HackCollectorsCount values in the assets, so a change there moves them.
constexpr ResourceType kWood = ResourceType::buildingMaterial;
constexpr ResourceType kParts = ResourceType::parts;

// A container object of `type` with an outline; `extra` adds fields, `children` child objects.
std::string Container(const std::string& name, const std::string& type, const std::string& asset,
                      const std::string& extra = "", const std::string& children = "") {
    // The object's name doubles as its id. `extra` follows the id value directly, so it must begin
    // with a comma.
    return R"({"name": ")" + name + R"(", "components": [{"type": ")" + type + R"(", "SOData": ")" + asset +
           R"(", "id": ")" + name + "\"" + extra + R"(}, {"type": "Outline"}], "children": [)" + children +
           "]}";
}

std::string Child(const std::string& name, bool active = true) {
    return R"({"name": ")" + name + R"(", "active": )" + (active ? "true" : "false") + "}";
}

class LootContainers : public SourcesFixture {
protected:
    void SetUp() override {
        SourcesFixture::SetUp();
        // 2.5 wood a take, 10 in all; opening takes 4 s.
        WriteContent("assets/Tree.json", R"({"type": "ResourceProducerSO", "itemsList": [
            {"produceResourceType": "buildingMaterial", "produceCount": 2.5, "maxProduceCount": 10,
             "produceTime": 1}],
            "additionalParamsList": [{"paramName": "OpenTime", "value": "4"},
                                     {"paramName": "HackCollectorsCount", "value": "1"}]})");
        // 2 parts a trip of 2 s, 6 in all; 10 s to open with two survivors.
        WriteContent("assets/Crate.json", R"({"type": "ResourceProducerSO", "recoveryTime": 20, "itemsList": [
            {"produceResourceType": "parts", "produceCount": 2, "maxProduceCount": 6, "produceTime": 2}],
            "additionalParamsList": [{"paramName": "OpenTime", "value": "10"},
                                     {"paramName": "HackCollectorsCount", "value": "2"}]})");
        // Asks for 0 survivors, which the handler has to turn into a job for one.
        WriteContent("assets/Solo.json", R"({"type": "ResourceProducerSO", "itemsList": [
            {"produceResourceType": "parts", "produceCount": 1, "maxProduceCount": 2.5, "produceTime": 1}],
            "additionalParamsList": [{"paramName": "OpenTime", "value": "1"},
                                     {"paramName": "HackCollectorsCount", "value": "0"}]})");
        // A house has no loot lines of its own; 3 s of work by two survivors opens it in 1.5 s.
        WriteContent("assets/House.json", R"({"type": "RequiredResourcesSO",
            "additionalParamsList": [{"paramName": "OpenTime", "value": "3"},
                                     {"paramName": "HackCollectorsCount", "value": "2"}]})");
    }

    // Orders the opening and lets the first `arrivals` survivors of the job reach the open point.
    void OrderAndArrive(ILootContainer& container, int arrivals) {
        container.CreateOpenContainerTask();
        int arrived = 0;
        // Having moved marks a survivor as sent, which holds for the first job in a camp. If fewer
        // were sent than `arrivals`, the ASSERT below fails and leaves this helper, while the
        // calling test goes on.
        for (int i = 0; i < 3 && arrived < arrivals; ++i)
            if (TestCollector* c = Survivor(i); c->movesStarted > 0) {
                Arrive(*c);
                ++arrived;
            }
        ASSERT_EQ(arrived, arrivals);
    }
    ClickablesContainersHandler& Handler() { return *SharedService<ClickablesContainersHandler>(); }
};

TEST_F(LootContainers, EveryKindOpensWhenItsCountdownEnds) {
    // `openTime` is the asset's OpenTime, the seconds of work for one survivor, not the time the
    // test waits. `opened` runs after the countdown and looks its objects up then, because the
    // scene doesn't exist when the table is built.
    struct Case {
        std::string path;
        std::string object;
        float openTime;
        std::function<void()> opened;
    };
    const std::vector<Case> cases = {
        {"World/Tree",
         Container("Tree", "TreeLootContainer", "Tree", R"(, "closedObject": "World/Tree/Closed",
                   "openedObject": "World/Tree/Opened")",
                   Child("Closed") + "," + Child("Opened", false)),
         4,
         [this] {
             EXPECT_FALSE(engine_->scene().FindByPath("World/Tree/Closed")->activeSelf());
             EXPECT_TRUE(engine_->scene().FindByPath("World/Tree/Opened")->activeSelf());
             // A take is 2.5 wood and a pile is made for a started unit too: 3 piles.
             EXPECT_EQ(Count<LootDestroyResource>(), 3u);
         }},
        {"World/Heap", Container("Heap", "HeapLootContainer", "Tree"), 4,
         [this] { EXPECT_EQ(Count<LootDestroyResource>(), 3u); }},
        {"World/Small",
         Container("Small", "SmallLootContainer", "Crate", R"(, "objectsToOpen": ["World/Small/Lid"],
                   "openAngle": [0, 0, 90])",
                   Child("Lid")),
         10,
         [this] {
             EXPECT_NEAR(engine_->scene().FindByPath("World/Small/Lid")->transform().localEulerAngles().z, 90,
                         1e-3);
             EXPECT_TRUE(At<SmallLootContainer>("World/Small")->isEnable);
         }},
        {"World/Plain", Container("Plain", "OutlineNotSpawnResourceContainer", "Crate"), 10,
         [this] { EXPECT_TRUE(At<ProducerLootContainer>("World/Plain")->CanProduce(kParts)); }},
        {"World/Hide", Container("Hide", "OutlineNotSpawnHideResourceContainer", "Crate"), 10,
         [this] { EXPECT_TRUE(At<ProducerLootContainer>("World/Hide")->isEnable); }},
        {"World/Recover", Container("Recover", "OutlineNotSpawnRecoverResourceContainer", "Crate"), 10,
         [this] { EXPECT_TRUE(At<ProducerLootContainer>("World/Recover")->isEnable); }},
        {"World/Pieces",
         Container("Pieces", "OutlineNotSpawnShowHideRecoverResourceContainer", "Crate",
                   R"(, "resourceItemsFolder": "World/Pieces/Folder")", R"({"name": "Folder"})"),
         10, [this] { EXPECT_TRUE(At<ProducerLootContainer>("World/Pieces")->isEnable); }},
        {"World/House",
         Container("House", "HouseLootContainer", "House", R"(, "roof": "World/House/Roof",
                   "door": "World/House/Door")",
                   Child("Roof") + "," + Child("Door") + "," +
                       Container("Inside", "SmallLootContainer", "Crate", R"(, "isNeedTap": false)")),
         3,
         [this] {
             EXPECT_FALSE(engine_->scene().FindByPath("World/House/Roof")->activeSelf());
             EXPECT_FALSE(engine_->scene().FindByPath("World/House/Door")->activeSelf());
             // The crate inside has isNeedTap off: nobody taps it or works on it, and the house
             // opens it and makes it a source along with itself.
             auto* inside = At<SmallLootContainer>("World/House/Inside");
             EXPECT_TRUE(inside->IsHacked());
             EXPECT_TRUE(inside->isEnable);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        engine_.reset();
        LoadCamp(c.object);
        auto* container = engine_->scene().FindByPath(c.path)->GetComponent<ILootContainer>();
        ASSERT_NE(container, nullptr);
        int saves = engine_->scene().FindObjectOfType<SavingManager>()->saveRequests;
        // The number of openers is read from the asset by its tag, with 1 as the fallback.
        const int openers = static_cast<int>(
            TaggedFloat(container->GetSOData()->GetValueByTag("HackCollectorsCount", "float"), 1));
        container->CreateOpenContainerTask();
        EXPECT_TRUE(container->IsInHackProcess());
        // Both survivors arrive together: the countdown runs once per worker each tick.
        for (int i = 0; i < openers; ++i)
            Arrive(*Survivor(i));
        EXPECT_TRUE(container->GetUnlockTimer()->isTimerActive());
        EXPECT_NE(Count<CraftFillerUI>(), 0u) << "a badge shows the progress";
        // Workers add up: Crate takes 10 / 2 = 5 s, House 3 / 2 = 1.5 s, Tree 4 / 1 = 4 s. The two
        // advances stop 0.1 s before and 0.1 s after that moment.
        const double duration = c.openTime / openers;
        engine_->Advance(duration - 0.1);
        EXPECT_FALSE(container->IsHacked());
        engine_->Advance(0.2);
        EXPECT_TRUE(container->IsHacked());
        EXPECT_FALSE(container->IsInHackProcess());
        EXPECT_EQ(Count<CraftFillerUI>(), 0u) << "the badge goes with the end of the countdown";
        c.opened();
        // With the 0.1 s already past the end, this passes the 3 s delay of the save. Exactly one
        // more request than before the order is expected.
        engine_->Advance(3.1);
        EXPECT_EQ(engine_->scene().FindObjectOfType<SavingManager>()->saveRequests, saves + 1)
            << "saved 3 s after";
    }
}

TEST_F(LootContainers, EveryArrivingSurvivorWorksAndASecondOneHalvesTheTime) {
    LoadCamp(Container("Crate", "SmallLootContainer", "Crate"));
    auto& crate = *At<SmallLootContainer>("World/Crate");
    crate.CreateOpenContainerTask();
    // Crate asks for two openers, so two of the three survivors set out.
    EXPECT_EQ(Survivor(0)->movesStarted + Survivor(1)->movesStarted + Survivor(2)->movesStarted, 2);
    Arrive(*Survivor(0));
    Arrive(*Survivor(1));
    for (int i = 0; i < 2; ++i) {
        TestCollector& s = *Survivor(i);
        EXPECT_EQ(s.animations, std::vector<CollectAnimationType>{CollectAnimationType::CrowbarWorking});
        EXPECT_TRUE(s.isBusy);
        EXPECT_TRUE(s.openingSound);
    }
    // The timer's count is the number of workers: 10 s of work at 2 a second ends at 5 s, between
    // the checks at 4.9 s and 5.1 s.
    EXPECT_EQ(crate.GetUnlockTimer()->count, 2);
    engine_->Advance(4.9);
    EXPECT_FALSE(crate.IsHacked());
    engine_->Advance(0.2);
    EXPECT_TRUE(crate.IsHacked()) << "10 s of work by two survivors";
}

TEST_F(LootContainers, NoSurvivorCountInTheAssetAsksForOne) {
    LoadCamp(Container("Solo", "SmallLootContainer", "Solo"));
    // Called on the handler to get the task object itself; the null second argument leaves out the
    // open point, and the task's target becomes the container's own node.
    auto task = Handler().CreateOpenContainerTask(At<SmallLootContainer>("World/Solo"), nullptr);
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->needCollectorsCount, 1);
    EXPECT_EQ(task->priority, 2);
    EXPECT_EQ(task->collectorActionType, CollectorActionType::move);
    EXPECT_EQ(task->target.Get(), engine_->scene().FindByPath("World/Solo")) << "no open point: its own node";
    EXPECT_EQ(Survivor(0)->movesStarted + Survivor(1)->movesStarted + Survivor(2)->movesStarted, 1);
}

TEST_F(LootContainers, ATreeThrowsOutOneLineTakeAtOnce) {
    struct Case {
        float produceCount;
        size_t piles;
        float remain;
        bool emptied;
    };
    // 2.5 of 10 leaves 7.5 and makes 3 piles. A take of 12 is cut to the 10 there are, so it ends
    // like a take of 10: 10 piles, 0 left.
    const Case cases[] = {{2.5f, 3, 7.5f, false}, {12, 10, 0, true}, {10, 10, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.produceCount);
        engine_.reset();
        LoadCamp(Container("Tree", "TreeLootContainer", "Tree"));
        auto& tree = *At<TreeLootContainer>("World/Tree");
        // The test edits a copy and hands it to the tree, so the loaded asset keeps its values. It
        // must be in place before the tree opens, when the take is thrown out.
        auto asset = std::make_shared<ResourceProducerSO>(*tree.SOData);
        asset->itemsList[0].produceCount = c.produceCount;
        tree.SOData = asset;
        OrderAndArrive(tree, 1);
        engine_->Advance(4.1);
        ASSERT_TRUE(tree.IsHacked());
        EXPECT_EQ(Count<LootDestroyResource>(), c.piles);
        EXPECT_FLOAT_EQ(tree.GetRemainResourceCount(kWood), c.remain);
        // Holds with 7.5 wood left as well: a tree whose loot could be thrown out doesn't turn
        // into a source.
        EXPECT_EQ(tree.isEnable, false);
        EXPECT_EQ(tree.FindOutline()->enabled(), false) << "an opened tree is no lasting source";
        for (LootDestroyResource* pile : engine_->scene().FindObjectsOfType<LootDestroyResource>())
            EXPECT_FALSE(pile->reservedCollector) << "thrown out on opening: free for anyone";
    }
}

TEST_F(LootContainers, ASmallContainerTripIsShortenedByTheLootingSkill) {
    struct Case {
        int lootingLevel;
        double tripSeconds;
    };
    // produceTime 2 s, levelCount 10: a tenth less per level, never below 0.1 s.
    const Case cases[] = {{0, 2.0}, {5, 1.0}, {10, 0.1}, {20, 0.1}};
    // Level 5 gives 2 x (1 - 5/10) = 1 s. Level 10 would give 0 and level 20 a negative time; both
    // are held at 0.1 s.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lootingLevel);
        engine_.reset();
        LoadCamp(Container("Crate", "SmallLootContainer", "Crate"),
                 R"({"lootingLevel": )" + std::to_string(c.lootingLevel) + "}");
        auto& crate = *At<SmallLootContainer>("World/Crate");
        // Opened and enabled by hand, so the trip is timed without a countdown before it.
        crate.SetHackedState(true);
        crate.SetEnableState(true, nullptr);
        bool done = false;
        crate.GetResource(
            kParts, 2, [&](float, float) { done = true; }, Survivor(0));
        // The checks sit 0.05 s either side of the expected end, close enough to tell even the 0.1
        // s floor from no wait.
        engine_->Advance(c.tripSeconds - 0.05);
        EXPECT_FALSE(done);
        engine_->Advance(0.1);
        EXPECT_TRUE(done);
        ASSERT_EQ(Count<LootDestroyResource>(), 2u);
        for (LootDestroyResource* pile : engine_->scene().FindObjectsOfType<LootDestroyResource>())
            EXPECT_EQ(pile->reservedCollector.Get(), Survivor(0)) << "a take is the taker's to pick up";
    }
}

TEST_F(LootContainers, WithoutAPileTemplateATakeIsAPlainTrip) {
    WriteContent("assets/Fuel.json", R"({"type": "ResourceProducerSO", "itemsList": [
        {"produceResourceType": "goldenFood", "produceCount": 3, "maxProduceCount": 5, "produceTime": 1}],
        "additionalParamsList": [{"paramName": "OpenTime", "value": "1"}]})");
    LoadCamp(Container("Crate", "SmallLootContainer", "Fuel") + "," +
             Container("Tree", "TreeLootContainer", "Fuel"));
    auto& crate = *At<SmallLootContainer>("World/Crate");
    EXPECT_FALSE(crate.ThrowsLootForTaker());
    crate.SetEnableState(true, nullptr);
    // -1 can't be a delivered amount, so it shows whether the callback ran.
    float given = -1;
    crate.GetResource(
        ResourceType::goldenFood, 3, [&](float g, float) { given = g; }, Survivor(0));
    engine_->Advance(1.1);
    EXPECT_FLOAT_EQ(given, 3) << "the survivor gets the take itself";
    EXPECT_EQ(Count<LootDestroyResource>(), 0u);
    EXPECT_TRUE(log_.Contains("Crate: no loot template for goldenFood"));

    // Thrown out on opening with nobody to hand it to: it stays in the tree, which becomes a source.
    auto& tree = *At<TreeLootContainer>("World/Tree");
    OrderAndArrive(tree, 1);
    engine_->Advance(1.1);
    ASSERT_TRUE(tree.IsHacked());
    // The take of 3 is not deducted when nothing can be thrown out: 5 of 5 remain, and the tree is
    // enabled to give them by trips.
    EXPECT_FLOAT_EQ(tree.GetRemainResourceCount(ResourceType::goldenFood), 5);
    EXPECT_TRUE(tree.isEnable);
    EXPECT_TRUE(tree.CanProduce(ResourceType::goldenFood));
}

TEST_F(LootContainers, EveryOpenerOfAHouseIsReleased) {
    LoadCamp(
        Container("House", "HouseLootContainer", "House", R"(, "door": "World/House/Door")", Child("Door")));
    auto& house = *At<HouseLootContainer>("World/House");
    EXPECT_EQ(house.GetOpenPoint(), engine_->scene().FindByPath("World/House/Door"));
    OrderAndArrive(house, 2);
    engine_->Advance(1.6);
    ASSERT_TRUE(house.IsHacked());
    int released = 0;
    for (int i = 0; i < 3; ++i) {
        TestCollector& s = *Survivor(i);
        // An animation was played by those who worked at the door; the third survivor has none and
        // is passed over.
        if (s.animations.empty())
            continue;
        ++released;
        EXPECT_FALSE(s.isBusy) << s.gameObject().name();
        EXPECT_FALSE(s.openingSound) << s.gameObject().name();
        EXPECT_GE(s.stoppedAnimations, 1) << s.gameObject().name();
        // managerParams holds a survivor's current job; empty means the release didn't hand out
        // another.
        EXPECT_FALSE(s.managerParams.has_value()) << s.gameObject().name() << " was given new work";
    }
    EXPECT_EQ(released, 2);
    EXPECT_TRUE(manager_->uncomplectedTasksList.empty());
}

TEST_F(LootContainers, ATreeReleasesItsOpenersAFrameLater) {
    LoadCamp(Container("Tree", "TreeLootContainer", "Tree"));
    auto& tree = *At<TreeLootContainer>("World/Tree");
    OrderAndArrive(tree, 1);
    TestCollector* opener = nullptr;
    for (int i = 0; i < 3; ++i)
        if (!Survivor(i)->animations.empty())
            opener = Survivor(i);
    ASSERT_NE(opener, nullptr);
    // Small frames rather than one long advance, so the loop stops on the frame in which the tree
    // opens and the next frame can be examined alone. 300 frames of 0.02 s allow 6 s for a 4 s
    // countdown.
    for (int i = 0; i < 300 && !tree.IsHacked(); ++i)
        engine_->Frame(0.02);
    ASSERT_TRUE(tree.IsHacked());
    EXPECT_TRUE(opener->isBusy);
    engine_->Frame(0.02);
    EXPECT_FALSE(opener->isBusy);
    EXPECT_FALSE(opener->openingSound);
}

TEST_F(LootContainers, PiecesShowWhatIsLeftAndComeBackOnRecovery) {
    // `shown` has one digit per piece in folder order, and pieces go from the end: 3.5 given
    // leaves 2.5, shown as 3 pieces, and 5 given leaves 1. With 0 given, 6 units are left but 4
    // pieces are the limit.
    struct Case {
        float given;
        std::string shown;
    };
    // 4 pieces, 6 in all: never more pieces than exist; a part of a unit shows a whole piece.
    const Case cases[] = {{0, "1111"}, {3.5f, "1110"}, {5, "1000"}, {6, "0000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        engine_.reset();
        const std::string pieces = Child("P0") + "," + Child("P1") + "," + Child("P2") + "," + Child("P3");
        LoadCamp(Container("Pieces", "OutlineNotSpawnShowHideRecoverResourceContainer", "Crate",
                           R"(, "resourceItemsFolder": "World/Pieces/Folder")",
                           R"({"name": "Folder", "children": [)" + pieces + "]}"));
        auto& container = *At<OutlineNotSpawnShowHideRecoverResourceContainer>("World/Pieces");
        // Cleared first, so the entry inserted next is the whole record of what was given.
        container.resourceGiven.clear();
        container.resourceGiven.insert(kParts, c.given);
        container.ShowPieces();
        auto shown = [&] {
            std::string s;
            for (GameObject* p : engine_->scene().FindByPath("World/Pieces/Folder")->Children())
                s += p->activeSelf() ? '1' : '0';
            return s;
        };
        EXPECT_EQ(shown(), c.shown);
    }
    // A trip hides its pieces; emptied, the container recovers with all pieces.
    auto& container = *At<OutlineNotSpawnShowHideRecoverResourceContainer>("World/Pieces");
    // The container is the one loaded for the last case, with 6 of 6 given; clearing the record
    // fills it again.
    container.resourceGiven.clear();
    container.SetHackedState(true);
    container.SetEnableState(true, nullptr);
    // Three trips of 2 are ordered at once and together take the 6 parts, so the source is empty
    // when they end at 2 s.
    for (int i = 0; i < 3; ++i)
        container.GetResource(kParts, 2, nullptr, nullptr);
    engine_->Advance(2.1);
    EXPECT_FALSE(container.isEnable);
    EXPECT_TRUE(container.gameObject().activeSelf()) << "it stays in the world";
    // recoveryTime is 20 s from about the 2 s mark, so 22.1 s in total lies just past it.
    engine_->Advance(20);
    EXPECT_TRUE(container.isEnable);
    EXPECT_FLOAT_EQ(container.GetRemainResourceCount(kParts), 6);
    EXPECT_TRUE(engine_->scene().FindByPath("World/Pieces/Folder/P3")->activeSelf());
}

TEST_F(LootContainers, RestoringAnOpenedContainerShowsItOpen) {
    LoadCamp(Container("Crate", "SmallLootContainer", "Crate",
                       R"(, "objectsToOpen": ["World/Crate/Lid"], "openAngle": [0, 0, 90])", Child("Lid")) +
             "," +
             Container("House", "HouseLootContainer", "House",
                       R"(, "roof": "World/House/Roof", "door": "World/House/Door")",
                       Child("Roof") + "," + Child("Door")));
    auto& crate = *At<SmallLootContainer>("World/Crate");
    auto& house = *At<HouseLootContainer>("World/House");
    GameObject* lid = engine_->scene().FindByPath("World/Crate/Lid");
    // Puts a container through the calls that mark it as already opened, with no order, survivors
    // or countdown. A lid turned twice would stand at 180 degrees, so the 90 checked below shows
    // that the second call left it alone.
    for (ILootContainer* c : std::vector<ILootContainer*>{&crate, &house}) {
        c->SetEnableState(false, nullptr);
        c->SetHackedState(true);
        c->SetVisible(true);
        c->SetHackedState(true); // a second restore turns nothing further
    }
    EXPECT_NEAR(lid->transform().localEulerAngles().z, 90, 1e-3);
    EXPECT_FALSE(engine_->scene().FindByPath("World/House/Roof")->activeSelf());
    EXPECT_FALSE(engine_->scene().FindByPath("World/House/Door")->activeSelf());
    EXPECT_TRUE(crate.IsVisible()) << "shown stays shown";
    EXPECT_TRUE(house.IsVisible());
    crate.SetVisible(false);
    EXPECT_FALSE(crate.IsVisible());
}

TEST_F(LootContainers, APalletIsASourceThatIsNeverOpened) {
    const std::string pieces = Child("P0") + "," + Child("P1") + "," + Child("P2") + "," + Child("P3");
    // The scene enables the pallet from the start, so it can give parts without any opening.
    LoadCamp(Container("Pallet", "PalleteResourceProducer", "Crate",
                       R"(, "isEnable": true, "resourceItemsFolder": "World/Pallet/Folder")",
                       R"({"name": "Folder", "children": [)" + pieces + "]}"));
    auto& pallet = *At<PalleteResourceProducer>("World/Pallet");
    // The pallet answers the container calls without having an opening: no tap, no timer, no loot
    // to list, and an order creates no task and sends nobody.
    EXPECT_FALSE(pallet.IsNeedTap());
    EXPECT_EQ(pallet.GetUnlockTimer(), nullptr);
    EXPECT_TRUE(pallet.GetLootItems().empty());
    pallet.CreateOpenContainerTask();
    EXPECT_TRUE(manager_->uncomplectedTasksList.empty());
    EXPECT_EQ(Survivor(0)->movesStarted, 0);
    // A request to hide has no effect on a pallet, unlike on the crate in the restore test.
    pallet.SetVisible(false);
    EXPECT_TRUE(pallet.IsVisible());
    EXPECT_TRUE(pallet.CanProduce(kParts));
    pallet.GetResource(kParts, 2, nullptr, nullptr);
    engine_->Advance(2.1);
    // 4 left of 6: the pieces go only once fewer than 4 remain.
    EXPECT_TRUE(engine_->scene().FindByPath("World/Pallet/Folder/P0")->activeSelf());
    // The second trip leaves 2 of 6. With 4 pieces, 2 are hidden, and here they go from the front:
    // P0 and P1 are off, P2 still on.
    pallet.GetResource(kParts, 2, nullptr, nullptr);
    engine_->Advance(2.1);
    EXPECT_FALSE(engine_->scene().FindByPath("World/Pallet/Folder/P0")->activeSelf());
    EXPECT_FALSE(engine_->scene().FindByPath("World/Pallet/Folder/P1")->activeSelf());
    EXPECT_TRUE(engine_->scene().FindByPath("World/Pallet/Folder/P2")->activeSelf());
}

} // namespace
} // namespace rh::test
