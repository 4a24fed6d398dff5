// Craft items: deliveries, spending, the assembling countdown, completion, level models and stages.
#include "../core/GameFixture.h"

#include "core/world/Main.h"
#include "economy/Bedroom.h"
#include "economy/SimpleCraftItem.h"
#include "economy/SimpleCraftItemStorageItem.h"
#include "economy/SimpleStorage.h"
#include "survivors/AbstractResourceCollector.h"

#include <utility>
#include <vector>

namespace rh::test {
namespace {

using Change = std::pair<ResourceType, float>;
// kWood is the one type that Bench.json prices and kParts is one it leaves out, so the tests can
// set a priced type against an unpriced one.
constexpr ResourceType kWood = ResourceType::buildingMaterial;
constexpr ResourceType kParts = ResourceType::parts;

// Every test starts from the scene built in SetUp, whose items differ in kind, starting level, the
// isShowLevelStudies flag or extra components. The tests call an item's methods directly and read
// the outcome from its events, from the active flags of its child objects and from the log.
class CraftItem : public GameFixture {
protected:
    // The assets and templates are written before Load because the scene refers to them by name,
    // such as "SOData": "Bench" for Bench.json and "Survivor" for the collector prefab.
    void SetUp() override {
        GameFixture::SetUp();
        // The price grows with the level through coef: 20 at level 0, then 20 × 1.5 = 30 at level
        // 1. The spending test's expected stocks depend on both numbers.
        WriteContent("assets/Bench.json", R"({"type": "RequiredResourcesSO", "craftItem": "workbench",
            "craftParams": {"coef": 1.5},
            "itemsList": [{"collectablesItemCount": {"resourceType": "buildingMaterial", "count": 20}}]})");
        WriteContent("assets/Axe.json", R"({"type": "RequiredResourcesSO", "craftItem": "axe"})");
        WriteContent("assets/Room.json", R"({"type": "RequiredResourcesSO", "craftItem": "bedroom"})");
        WriteContent("assets/Store.json",
                     R"({"type": "StorageSO", "craftItem": "buildingMaterialStorage", "capacity": 30})");
        // This is the sole entry in Main's collectorPrefabsList, and the bedroom test expects one
        // new object under "Folk" after an upgrade.
        WriteContent("templates/Survivor.json",
                     R"({"name": "Survivor", "components": [{"type": "HumanCollector"}]})");
        // The scene does not mention this template. The ghost test loads it by hand, after first
        // showing what happens while Main has none.
        WriteContent("templates/Ghost.json", R"({"name": "Ghost"})");
        // Four items share this child tree. Scaffold carries the DontHideOnStart tag and Fence
        // does not, which is what separates them when a construction stage is shown. "Sign" has no
        // level name, so it must stay out of both the level count and the switching of models.
        const std::string stages = R"("children": [
            {"name": "Level 0", "active": false, "children": [
                {"name": "Scaffold", "tag": "DontHideOnStart"}, {"name": "Fence"},
                {"name": "CraftStage", "active": false}, {"name": "PreCraftStage", "active": false}]},
            {"name": "Level 1"}, {"name": "Level 2"}, {"name": "Sign"}])";
        // Bench and Plain use the same asset and differ only in isShowLevelStudies and position.
        // Room starts at level 2, Store is the only item that lists axe as a stored type, and Axe
        // is declared under the name StorageCraftItem, which the stored-unit test relies on.
        Load(R"({"objects": [
            {"name": "Main", "components": [{"type": "Main", "craftFolder": "Craft",
                "collectorsFolder": "Folk", "collectorPrefabsList": ["Survivor"]}]},
            {"name": "Folk"},
            {"name": "PersSpawnPoint", "position": [4, 0, -2]},
            {"name": "Craft", "children": [
                {"name": "Bench", "position": [3, 0, 5], "components": [{"type": "SimpleCraftItem",
                    "SOData": "Bench", "isShowLevelStudies": true}], )" +
             stages + R"(},
                {"name": "Plain", "components": [{"type": "SimpleCraftItem", "SOData": "Bench"}], )" +
             stages + R"(},
                {"name": "Room", "components": [{"type": "Bedroom", "SOData": "Room", "level": 2}], )" +
             stages + R"(},
                {"name": "Store", "components": [{"type": "SimpleStorage", "SOData": "Store",
                    "resourceTypeList": ["buildingMaterial", "axe"]}], )" +
             stages + R"(},
                {"name": "Axe", "components": [{"type": "StorageCraftItem", "SOData": "Axe"}]},
                {"name": "Walled", "components": [{"type": "SimpleCraftItem", "SOData": "Bench"},
                                                  {"type": "BoxCollider", "isTrigger": true},
                                                  {"type": "GeometryHelperForNavMeshUpdater"}]}
            ]}
        ]})");
        main_ = engine_->scene().FindObjectOfType<Main>();
        bench_ = Item<SimpleCraftItem>("Craft/Bench");
    }
    // The path must exist in the loaded scene, because the found object is used without a check.
    // The default type lets tests treat storages, bedrooms and plain items alike through their
    // common base.
    template <class T = ItemImprovement> T* Item(const std::string& path) {
        return engine_->scene().FindByPath(path)->GetComponent<T>();
    }
    GameObject* Node(const std::string& path) { return engine_->scene().FindByPath(path); }
    // Calls FixedUpdate on this one item instead of running engine frames, so the number of
    // countdown steps is exact and the other items stand still.
    static void Ticks(ItemImprovement& item, int n) {
        for (int i = 0; i < n; ++i)
            item.FixedUpdate();
    }
    // Fixed ticks until the item's level rises; -1 when it has not within `limit`.
    static int TicksToComplete(ItemImprovement& item, int limit) {
        // The level is compared with its value on entry, so callers may start from any level.
        // Ticks are counted from 1: an item that completes on the first call gives 1, not 0.
        const int before = item.level;
        for (int i = 1; i <= limit; ++i) {
            item.FixedUpdate();
            if (item.level != before)
                return i;
        }
        return -1;
    }
    Main* main_ = nullptr;
    SimpleCraftItem* bench_ = nullptr;
};

// Follows two separate tallies: what has arrived, and what collectors still have on the way. The
// third argument of ReceiveResource decides whether a delivery also lowers the second tally.
TEST_F(CraftItem, DeliveriesAddUpAndReduceWhatIsOnTheWay) {
    std::vector<Change> changes;
    int received = 0;
    bench_->OnResourceCountChanged.Add([&](ResourceType t, float c) { changes.push_back({t, c}); });
    bench_->OnReceiveResource.Add([&] { ++received; });
    bench_->AddInProcessCollectingResourceCount(kWood, 3);
    bench_->ReceiveResource(kWood, 3, false);
    EXPECT_EQ(bench_->GetInProcessCollectingResourceCount(kWood), 3) << "not asked to reduce";
    bench_->ReceiveResource(kWood, 4, true);
    EXPECT_EQ(bench_->GetInProcessCollectingResourceCount(kWood), 0) << "3 - 4 stops at 0";
    // Parts were never announced as being on the way, so a reducing delivery has nothing to lower
    // and the tally must read 0 rather than -2.
    bench_->ReceiveResource(kParts, 2, true);
    EXPECT_EQ(bench_->GetInProcessCollectingResourceCount(kParts), 0);
    // Removing from a type without an entry must not leave -1 behind. If it did, the following
    // addition of 1 would give 0 instead of 1.
    bench_->RemoveInProcessCollectingResourceCount(kParts, 1);
    bench_->AddInProcessCollectingResourceCount(kParts, 1);
    EXPECT_EQ(bench_->GetInProcessCollectingResourceCount(kParts), 1) << "a missing entry stays missing";

    // The two wood deliveries share one entry, so three deliveries of two types make a list of
    // two. The ASSERT stops the test here if they were kept apart.
    ASSERT_EQ(bench_->GetCollectedList().size(), 2u);
    EXPECT_EQ(bench_->GetAlreadyCollectedResource(kWood), 7);
    // The event carries the new total of the type, not the amount delivered: 3, then 3 + 4 = 7.
    // OnReceiveResource fires once per delivery whatever the type.
    EXPECT_EQ(changes, (std::vector<Change>{{kWood, 3}, {kWood, 7}, {kParts, 2}}));
    EXPECT_EQ(received, 3);
}

TEST_F(CraftItem, SpendingFormsNeverGoBelowZero) {
    // Only the type is filled in. The 20 units spent in the level 0 case come from the asset's
    // price, not from this line. One case captures it by reference, so it has to outlive the
    // table.
    NeedResource line;
    line.collectablesItemCount->resourceType = kWood;
    struct Case {
        const char* name;
        float stock;
        std::function<void(ItemImprovement&)> spend;
        std::vector<Change> expected;
    };
    // Three ways of spending are covered: a plain amount, a type priced by level and asset, and a
    // line priced the same way. Each expected pair holds the stock left, so 4 - 10 gives 0 and 100
    // - 30 gives 70. An empty list means that no change may be announced at all.
    const Case cases[] = {
        {"more than the stock", 4, [](ItemImprovement& i) { i.SpendResource(kWood, 10.0f); }, {{kWood, 0}}},
        {"a given amount", 12, [](ItemImprovement& i) { i.SpendResource(kWood, 5.0f); }, {{kWood, 7}}},
        {"a type never delivered", 4, [](ItemImprovement& i) { i.SpendResource(kParts, 1.0f); }, {}},
        {"price at level 1: 20 x 1.5",
         100,
         [](ItemImprovement& i) { i.SpendResource(kWood, 1, i.GetSOData()); },
         {{kWood, 70}}},
        {"price of a line at level 0",
         100,
         [&](ItemImprovement& i) { i.SpendResource(line, 0, i.GetSOData()); },
         {{kWood, 80}}},
        {"a type the asset does not price",
         100,
         [](ItemImprovement& i) { i.SpendResource(kParts, 1, i.GetSOData()); },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the stock left by the previous case. The delivery that follows comes before the
        // subscription, so the recorded changes come from spending alone.
        bench_->SetCollectedList({});
        bench_->ReceiveResource(kWood, c.stock, false);
        std::vector<Change> changes;
        auto id = bench_->OnResourceCountChanged.Add([&](ResourceType t, float n) {
            changes.push_back({t, n});
        });
        c.spend(*bench_);
        // The handler refers to this pass's list, which is gone once the pass ends, so it must be
        // removed before the next case delivers anything.
        bench_->OnResourceCountChanged.Remove(id);
        EXPECT_EQ(changes, c.expected);
    }
}

TEST_F(CraftItem, CountdownAdvancesOneStepPerWorker) {
    // One second is 50 fixed ticks; each worker consumes one of them per tick.
    struct Case {
        int workers;
        int ticks;
    };
    // With three workers, 16 ticks consume 48 of the 50 steps and the 17th finishes the rest.
    // Without workers nothing advances, and the helper gives -1 after its limit of 200 ticks.
    const Case cases[] = {{0, -1}, {1, 50}, {3, 17}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.workers);
        // A finished case leaves the item at level 1, so the level is put back for each case to
        // measure the same step from 0 to 1.
        bench_->level = 0;
        int started = 0;
        auto id = bench_->OnAssemblingStartSendItem.Add([&](ItemImprovement* i) { started += i == bench_; });
        // The second argument is the number of workers at the start. With 0 here, the loop below
        // alone sets how many take part.
        bench_->StartAssembling(1.0f, 0);
        bench_->OnAssemblingStartSendItem.Remove(id);
        EXPECT_EQ(started, 1);
        for (int w = 0; w < c.workers; ++w)
            bench_->IncreaseAssemblingCount();
        EXPECT_EQ(TicksToComplete(*bench_, 200), c.ticks);
    }
}

TEST_F(CraftItem, SpeedBonusKeepsTheWorkersSpeedUp) {
    bench_->StartAssembling(1.0f, 0);
    for (int w = 0; w < 3; ++w)
        bench_->IncreaseAssemblingCount();
    // Three workers for five ticks consume 15 steps.
    Ticks(*bench_, 5); // 35 of 50 steps left
    // The new time is given in seconds: 35 steps are 0.7 s, so half is 0.35 s.
    bench_->ChangeAssemblingTime(bench_->craftTimer.GetRemainSeconds() / 2);
    // The timer's count holds the number of workers, and changing the time must not set it back to
    // one.
    EXPECT_EQ(bench_->craftTimer.count, 3);
    // 17 steps left at three per tick: six ticks, not seventeen.
    EXPECT_EQ(TicksToComplete(*bench_, 100), 6);
}

TEST_F(CraftItem, CompletionRaisesTheLevelUsesUpTheStockAndAnnouncesOnce) {
    bench_->ReceiveResource(kWood, 10, false);
    bench_->ReceiveResource(kParts, 5, false);
    bench_->isInImproveProgress = true;
    std::vector<std::string> order;
    std::vector<Change> changes;
    // Subscribed after the two deliveries, so the recorded changes belong to the completion only.
    bench_->OnResourceCountChanged.Add([&](ResourceType t, float c) {
        changes.push_back({t, c});
        order.push_back("count");
    });
    bench_->OnAssemblingComplete.Add([&] { order.push_back("complete"); });
    bench_->OnAssemblingCompleteSendItem.Add([&](ItemImprovement*) { order.push_back("send"); });
    std::vector<ItemImprovement*> crafted;
    // Main announces the item through its own event. Listeners may read the new level there, which
    // the check inside the handler secures.
    main_->OnItemCrafted.Add([&](ItemImprovement* i) {
        crafted.push_back(i);
        EXPECT_EQ(i->level, 1) << "announced after the level rose";
    });

    // One worker and 0.1 s at 50 ticks per second make five steps.
    bench_->StartAssembling(0.1f, 1);
    EXPECT_EQ(TicksToComplete(*bench_, 20), 5);
    // Keeps ticking after completion to show that a finished countdown does not fire again. A
    // second completion would raise the level to 2 and add entries to the lists below.
    Ticks(*bench_, 20);

    EXPECT_EQ(bench_->level, 1);
    EXPECT_FALSE(bench_->isInImproveProgress);
    EXPECT_TRUE(bench_->GetCollectedList().empty());
    // Both types leave the stock, yet only wood, delivered first, gets a change event. A listener
    // that needs the whole picture cannot rely on one event per type.
    EXPECT_EQ(changes, (std::vector<Change>{{kWood, 0}})) << "only the first type is reported";
    EXPECT_EQ(order, (std::vector<std::string>{"count", "complete", "send"}));
    EXPECT_EQ(crafted, std::vector<ItemImprovement*>{bench_});
    EXPECT_FALSE(Node("Craft/Bench/Level 0")->activeSelf());
    EXPECT_TRUE(Node("Craft/Bench/Level 1")->activeSelf());
    EXPECT_FALSE(Node("Craft/Bench/Level 2")->activeSelf());
    EXPECT_TRUE(Node("Craft/Bench/Sign")->activeSelf()) << "not a level model";
}

TEST_F(CraftItem, BuiltStorageItemBecomesAStoredUnit) {
    auto* axe = Item("Craft/Axe");
    ASSERT_NE(dynamic_cast<SimpleCraftItemStorageItem*>(axe), nullptr) << "the older name loads the new kind";
    EXPECT_TRUE(axe->IsIStorageItem());
    EXPECT_FALSE(bench_->IsIStorageItem());
    // Completes the item directly, without a countdown. The finished axe is then counted as one
    // unit in Store.
    axe->AssemblingComplete();
    EXPECT_EQ(Item("Craft/Store")->GetAlreadyCollectedResource(ResourceType::axe), 1);
}

TEST_F(CraftItem, LevelModelsAndTheirCount) {
    // "Level 0" to "Level 2" give 2: the unbuilt state is not counted as a level, and neither is
    // "Sign".
    EXPECT_EQ(bench_->GetLevelsCount(), 2);
    struct Case {
        int level;
        bool level0, level1, level2;
    };
    // Level 3 has no model of its own, so all three are hidden instead of the last one staying
    // visible.
    const Case cases[] = {{0, true, false, false}, {2, false, false, true}, {3, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        bench_->SetItemLevel(c.level);
        EXPECT_EQ(Node("Craft/Bench/Level 0")->activeSelf(), c.level0);
        EXPECT_EQ(Node("Craft/Bench/Level 1")->activeSelf(), c.level1);
        EXPECT_EQ(Node("Craft/Bench/Level 2")->activeSelf(), c.level2);
    }
    // A child whose name starts like a level but has no number turns the whole count into 0 and is
    // logged. This comes last because the added child stays in the scene.
    Node("Craft/Bench")->AddChild(std::make_unique<GameObject>("Level top"));
    EXPECT_EQ(bench_->GetLevelsCount(), 0);
    EXPECT_TRUE(log_.Contains("has no level number"));
}

TEST_F(CraftItem, ConstructionStagesPerKind) {
    struct Case {
        const char* path;
        int level;
        // With none, the stage before any material is shown (PreCraftStage). A real type selects
        // CraftStage.
        ResourceType type;
        bool stages; // "Level 0" shown
        bool scaffold, fence, craft, preCraft;
    };
    const Case cases[] = {
        {"Craft/Bench", 0, ResourceType::none, true, true, false, false, true},
        {"Craft/Bench", 0, kWood, true, true, false, true, false},
        {"Craft/Bench", 1, kWood, false, true, true, false, false}, // built: the level model only
        {"Craft/Plain", 0, kWood, true, true, true, false, false},  // stages off: "Level 0" as authored
        {"Craft/Room", 0, ResourceType::none, true, true, false, false, true},
        {"Craft/Store", 0, kWood, true, false, false, true, false}, // hides every child first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " level " + std::to_string(c.level));
        auto* item = Item(c.path);
        const std::string l0 = std::string(c.path) + "/Level 0";
        // Both the level field and the visible models are set, so each case starts from a state
        // where they agree.
        item->level = c.level;
        item->SetItemLevel(c.level);
        // Bench runs three times in the same scene, so the flags changed by one case are put back
        // before the next.
        for (const char* authored : {"/Scaffold", "/Fence"})
            Node(l0 + authored)->SetActive(true);
        for (const char* stage : {"/CraftStage", "/PreCraftStage"})
            Node(l0 + stage)->SetActive(false);
        item->ImproveLevelWithResource(c.type);
        // activeSelf reads an object's own flag, not its parents'. That is why the level 1 case
        // expects Scaffold and Fence to be true although "Level 0" above them is hidden.
        EXPECT_EQ(Node(l0)->activeSelf(), c.stages);
        EXPECT_EQ(Node(l0 + "/Scaffold")->activeSelf(), c.scaffold);
        EXPECT_EQ(Node(l0 + "/Fence")->activeSelf(), c.fence);
        EXPECT_EQ(Node(l0 + "/CraftStage")->activeSelf(), c.craft);
        EXPECT_EQ(Node(l0 + "/PreCraftStage")->activeSelf(), c.preCraft);
    }
}

TEST_F(CraftItem, GhostUntilTheFirstRealDelivery) {
    bench_->CreateGhost(main_->ghostCraftItem);
    EXPECT_EQ(bench_->GetGhost(), nullptr) << "no template set";
    std::string error;
    TemplateRef ghost{engine_->assets().LoadTemplate("Ghost", error)};
    ASSERT_TRUE(ghost) << error;
    // Set by hand to show that a built item refuses a ghost even when a template is given.
    bench_->level = 1;
    bench_->CreateGhost(ghost);
    EXPECT_EQ(bench_->GetGhost(), nullptr) << "already built";
    bench_->level = 0;
    bench_->CreateGhost(ghost);
    ASSERT_NE(bench_->GetGhost(), nullptr);
    // The ghost stands at Bench's own position from the scene.
    EXPECT_EQ(bench_->GetGhost()->transform().position(), Vector3(3, 0, 5));
    // A delivery of 0 must leave the ghost in place. Only an amount above zero counts as the start
    // of building.
    bench_->ReceiveResource(kWood, 0, false);
    EXPECT_NE(bench_->GetGhost(), nullptr) << "nothing arrived";
    bench_->ReceiveResource(kWood, 1, false);
    // One frame runs before the check, so the removal may take effect at the end of the frame
    // rather than at once.
    engine_->Frame(0.0);
    EXPECT_EQ(bench_->GetGhost(), nullptr);
}

TEST_F(CraftItem, CompletionStepsOfTheKinds) {
    // A bedroom raised from 2 to 3 brings exactly one survivor, one unit along +z from the spawn point.
    Item("Craft/Room")->AssemblingComplete();
    // "Folk" is empty in the scene and Room loads at level 2, so a count of 1 also shows that
    // loading brought nobody. The spawn point is at z = -2, which puts the arrival at z = -1.
    ASSERT_EQ(Node("Folk")->childCount(), 1);
    EXPECT_EQ(Node("Folk")->GetChild(0)->transform().position(), Vector3(4, 0, -1));
    EXPECT_EQ(Item("Craft/Room")->level, 3);
    // A simple building reports its new geometry to the navigation (this scene has no mesh updater).
    Item("Craft/Walled")->AssemblingComplete();
    // The message serves as proof that completion reached the navigation step, since there is no
    // mesh here to inspect.
    EXPECT_TRUE(log_.Contains("the scene has no NavMeshUpdater"));
}

} // namespace
} // namespace rh::test
