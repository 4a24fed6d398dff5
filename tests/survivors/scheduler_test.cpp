// The scheduler and the survivors together on a small camp: portions, source choice, standing points,
// waiting for colleagues, assembling, idle fetching.
#include "SurvivorCamp.h"

#include "core/config/IScriptableObjectData.h"
#include "core/config/RequiredResourcesSO.h"
#include "economy/AbstractStorage.h"
#include "economy/SimpleCraftItem.h"
#include "economy/SimpleStorage.h"
#include "sources/AbstractResourceProducer.h"
#include "survivors/CollectResourceTask.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace rh::test {
namespace {

constexpr ResourceType kWood = ResourceType::buildingMaterial;
constexpr ResourceType kFood = ResourceType::food;

class Scheduler : public SurvivorCamp {
protected:
    std::shared_ptr<CollectResourceTask> CraftJob(ItemImprovement& item) {
        auto task = std::make_shared<CollectResourceTask>();
        task->SOData = item.GetSOData();
        task->itemImprovement = item.RefAs<ItemImprovement>();
        Manager().AddNewResourceTask(task, {});
        return task;
    }
};

TEST_F(Scheduler, ACraftNeedIsSplitIntoBackpackSizedPortions) {
    // Nobody is free to take a portion, so the whole queue stays visible.
    LoadCamp(1, Source("Heap", "Heap", 0, 10));
    Person(1)->isBusy = true;
    auto* bench = At<ItemImprovement>("Craft/Bench");
    auto task = CraftJob(*bench);
    std::vector<float> portions;
    for (auto& p : task->needCollectablesQueue)
        portions.push_back(p.count);
    EXPECT_EQ(portions, (std::vector<float>{10, 10, 5}));
    EXPECT_TRUE(bench->isInImproveProgress);
    ASSERT_EQ(Manager().uncomplectedTasksList.size(), 1u) << "no survivor took it: it waits";
}

TEST_F(Scheduler, SurvivorsPreferTheBestPriorityThenTheNearestSource) {
    WriteContent("assets/Low.json", R"({"type": "ResourceProducerSO", "priority": 3, "itemsList": [
        {"produceResourceType": "buildingMaterial", "produceCount": 1, "maxProduceCount": 100, "produceTime": 0.1}]})");
    struct Case {
        std::string world;
        std::string expected;
    };
    const Case cases[] = {
        {Source("Near3", "Low", 0, -6) + "," + Source("Far5", "Heap", 20, 20), "Far5"},
        {Source("Far5", "Heap", 20, 20) + "," + Source("Near5", "Heap", 3, -6), "Near5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        engine_.reset();
        LoadCamp(1, c.world);
        HumanCollector* s = Person(1);
        auto* store = At<AbstractStorage>("Craft/Store");
        s->AddNewItemToCollectingList({kWood, 5});
        Manager().SetManagerParams(nullptr, s, CollectorActionType::collect, false);
        s->managerParams->storage = store->RefAs<AbstractStorage>();
        s->CollectCollectables();
        Run(0.3);
        ASSERT_NE(s->resourceProducer.Get(), nullptr);
        EXPECT_EQ(s->resourceProducer->gameObject().name(), c.expected);
    }
}

TEST_F(Scheduler, TwoSurvivorsSentToOneTargetStandAtDifferentPoints) {
    WriteContent("assets/Tree.json", R"({"type": "RequiredResourcesSO", "stopingDistance": 2})");
    LoadCamp(2, R"({"name": "Tree", "position": [0, 0, 8]})");
    auto task = std::make_shared<CollectResourceTask>();
    task->collectorActionType = CollectorActionType::move;
    task->needCollectorsCount = 2;
    task->target = RefTo(engine_->scene().FindByPath("World/Tree"));
    std::string error;
    auto so = engine_->assets().Load<RequiredResourcesSO>("Tree", error);
    ASSERT_TRUE(so) << error;
    task->SOData = so.get();
    int arrived = 0;
    task->OnReachedDestination.Add([&](AbstractResourceCollector*) { ++arrived; });
    Manager().CreateMoveTask(task);
    ASSERT_TRUE(RunUntil([&] { return arrived == 2; }, 20));
    const Vector3 a = Person(1)->circlePoint, b = Person(2)->circlePoint;
    EXPECT_NE(a, b);
    for (const Vector3& p : {a, b})
        EXPECT_NEAR(Vector3::Distance(p, {0, 0, 8}), 2.0f, 1e-3f) << "on the ring around the tree";
    EXPECT_LT(Vector3::Distance(Person(1)->transform().position(), a), 0.7f);
    EXPECT_TRUE(Manager().uncomplectedTasksList.empty());
}

TEST_F(Scheduler, StandingPointsBehindAWallAreUsedOnlyWhenNoOtherIsFree) {
    WriteContent("assets/Post.json", R"({"type": "RequiredResourcesSO", "stopingDistance": 1})");
    // Walls on three sides of the post leave only its south point clear (1 < 0.7 * 2, so no extras).
    LoadCamp(2, R"({"name": "Post", "position": [0, 0, 8]},
        {"name": "WallN", "position": [0, 1, 9.6], "components": [{"type": "BoxCollider", "size": [4, 2, 0.4]}]},
        {"name": "WallE", "position": [1.6, 1, 8], "components": [{"type": "BoxCollider", "size": [0.4, 2, 1.2]}]},
        {"name": "WallW", "position": [-1.6, 1, 8], "components": [{"type": "BoxCollider", "size": [0.4, 2, 1.2]}]})");
    GameObject* post = engine_->scene().FindByPath("World/Post");
    Main& m = *SharedService<Main>();
    const Vector3 p1 = m.GetAgentCirclePosition(post, 1, Person(1)->gameObject(), 10);
    EXPECT_EQ(p1, (Vector3{0, 0, 7})) << "the only point with a clear ray";
}

TEST_F(Scheduler, TheFirstToFinishWaitsBusyUntilTheLastReportsThenAllAssembleOnce) {
    LoadCamp(3, Source("Heap", "Heap", 0, 6));
    auto* bench = At<ItemImprovement>("Craft/Bench");
    int crafted = 0;
    SharedService<Main>()->OnItemCrafted.Add([&](ItemImprovement* item) { crafted += item == bench; });
    auto task = CraftJob(*bench);
    ASSERT_EQ(task->CollectorsCount(), 3);

    bool sawWaiting = false;
    bool assemblyStartedEarly = false;
    int workersAtStart = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            int finished = 0;
            for (auto* c : task->GetCollectorsList())
                if (c->managerParams &&
                    c->managerParams->collectorActionType == CollectorActionType::collectFinished) {
                    ++finished;
                    sawWaiting |= c->isBusy;
                }
            if (bench->craftTimer.isTimerActive() && workersAtStart == 0) {
                workersAtStart = bench->craftTimer.count;
                assemblyStartedEarly = !task->needCollectablesQueue.empty();
            }
            return bench->level == 1;
        },
        120));
    EXPECT_TRUE(sawWaiting) << "an early finisher stands by, busy";
    EXPECT_FALSE(assemblyStartedEarly);
    EXPECT_EQ(workersAtStart, 3) << "every survivor of the task speeds the assembly";
    EXPECT_EQ(crafted, 1);
    EXPECT_FALSE(bench->isInImproveProgress);
    Run(0.1);
    for (auto* s : People())
        EXPECT_FALSE(s->managerParams && s->managerParams->collectResourceTask == task)
            << s->gameObject().name();
    EXPECT_TRUE(Manager().uncomplectedTasksList.empty());
}

TEST_F(Scheduler, AStorageUpgradedWithItsOwnStockGoesStraightToAssembling) {
    LoadCamp(2, Source("Heap", "Heap", 0, 6));
    auto* store = At<AbstractStorage>("Craft/Store");
    GiveStock(*store, kWood, 20);
    auto task = CraftJob(*store);
    EXPECT_TRUE(task->needCollectablesQueue.empty());
    EXPECT_EQ(task->collectorActionType, CollectorActionType::craft);
    ASSERT_TRUE(RunUntil([&] { return store->level == 2; }, 30));
    EXPECT_FLOAT_EQ(store->GetStorageFillingSpace(kWood), 10) << "the price came out of its own stock";
}

// The upgrade's portions are sized against the stock when it starts; what idle fetches bring into the same
// storage meanwhile also pays for it. Once the only heap is dry the stock covers the price, and the upgrade
// must go ahead instead of waiting for a source that will never give again.
TEST_F(Scheduler, AStorageUpgradeGoesAheadOnceIdleFetchesCoverItsPriceAndTheSourcesAreDry) {
    WriteContent("assets/Store.json", R"({"type": "StorageSO", "craftItem": "buildingMaterialStorage",
        "capacity": 100, "stopingDistance": 1.5, "collectorsCount": 2, "craftParams": {"craftTime": 2},
        "needForCraftList": [{"collectablesItemCount": {"resourceType": "buildingMaterial", "count": 80}}]})");
    WriteContent("assets/SmallHeap.json", R"({"type": "ResourceProducerSO", "priority": 5, "itemsList": [
        {"produceResourceType": "buildingMaterial", "produceCount": 1, "maxProduceCount": 90,
         "produceTime": 0.1, "stopDistance": 1.2}]})");
    LoadCamp(3, Source("Heap", "SmallHeap", 0, 6));
    auto* store = At<AbstractStorage>("Craft/Store");
    auto* heap = At<AbstractResourceProducer>("World/Heap");
    auto task = CraftJob(*store);
    ASSERT_EQ(task->CollectorsCount(), 2) << "the third survivor is left to fill the store";
    ASSERT_TRUE(RunUntil([&] { return heap->GetRemainResourceCount(kWood) <= 0; }, 300));
    const bool upgraded = RunUntil([&] { return store->level == 2; }, 120);
    std::string people;
    for (auto* s : People())
        people += " " + s->gameObject().name() + ":" + std::string(EnumName(s->collectorActionType)) +
                  (s->isBusy ? "/busy" : "") +
                  (s->requiredItemCount ? "/left " + std::to_string(s->requiredItemCount->count) : "");
    ASSERT_TRUE(upgraded) << "stock " << store->GetStorageFillingSpace(kWood) << " against a price of 80;"
                          << people;
    Run(5);
    EXPECT_FLOAT_EQ(store->GetStorageFillingSpace(kWood), 10) << "90 fetched, 80 paid";
    for (auto* s : People())
        EXPECT_FALSE(s->isBusy) << s->gameObject().name() << " has nothing left to do";
}

// A portion no source gives is not waited for by a busy survivor: it goes back to the job, the survivor
// is free, and the job goes on once a source gives again.
TEST_F(Scheduler, APortionWithoutASourceGoesBackToItsJobWhichGoesOnWhenASourceComes) {
    LoadCamp(1, Source("Heap", "Heap", 0, 6));
    auto* bench = At<ItemImprovement>("Craft/Bench");
    auto* heap = At<AbstractResourceProducer>("World/Heap");
    HumanCollector* s = Person(1);
    auto task = CraftJob(*bench);
    ASSERT_EQ(task->CollectorsCount(), 1);
    ASSERT_EQ(task->needCollectablesQueue.size(), 2u) << "one of 10, 10 and 5 is on its way";
    heap->SetEnable(false); // gone before the survivor chose it
    auto waiting = [&] {
        const auto& list = Manager().uncomplectedTasksList;
        return std::find(list.begin(), list.end(), task) != list.end();
    };
    ASSERT_TRUE(RunUntil([&] { return !s->isBusy && waiting(); }, 5));
    EXPECT_EQ(task->CollectorsCount(), 0);
    EXPECT_EQ(task->needCollectablesQueue.size(), 3u) << "its portion went back to the job";
    EXPECT_TRUE(s->requiredList.empty());
    Run(10);
    EXPECT_EQ(task->CollectorsCount(), 0) << "it is not offered what it cannot fetch";
    EXPECT_EQ(task->needCollectablesQueue.size(), 3u);
    heap->SetEnable(true);
    ASSERT_TRUE(RunUntil([&] { return bench->level == 1; }, 120)) << "the job went on with the source back";
}

// A job that waits for a source may meanwhile be covered by its storage's own stock: it is assembled,
// whether it was waiting in the list or its survivor was setting out for a source that is now gone.
TEST_F(Scheduler, AnUpgradeIsAssembledOnceItsStoragesStockCoversThePriceWithoutASource) {
    for (const bool setOut : {false, true}) {
        SCOPED_TRACE(setOut ? "its survivor set out" : "it waited in the list");
        engine_.reset();
        LoadCamp(1, setOut ? Source("Heap", "Heap", 0, 6) : "");
        auto* store = At<AbstractStorage>("Craft/Store");
        auto task = CraftJob(*store);
        EXPECT_EQ(task->CollectorsCount(), setOut ? 1 : 0);
        if (setOut)
            At<AbstractResourceProducer>("World/Heap")->SetEnable(false);
        else
            Run(5);
        EXPECT_EQ(store->level, 1);
        GiveStock(*store, kWood, 12);
        ASSERT_TRUE(RunUntil([&] { return store->level == 2; }, 60));
        EXPECT_FLOAT_EQ(store->GetStorageFillingSpace(kWood), 2) << "10 paid out of the 12";
    }
}

// Hit moments can come while an earlier trip is under way; the last unit of a portion is asked for once,
// or the second answer finds the portion done and what it gave is lost.
TEST_F(Scheduler, HitMomentsDuringATripNeverAskForMoreThanThePortionLacks) {
    LoadCamp(1, Source("Heap", "Heap", 0, 6));
    auto* store = At<AbstractStorage>("Craft/Store");
    auto* heap = At<AbstractResourceProducer>("World/Heap");
    GiveStock(*store, kWood, 29); // room for one unit: the idle fetch is a portion of 1
    HumanCollector* s = Person(1);
    ASSERT_TRUE(RunUntil(
        [&] { return s->resourceProducer.Get() == heap && !s->inMoving && s->requiredItemCount; }, 30));
    s->ShowPickUpVFX();
    s->ShowPickUpVFX();
    ASSERT_TRUE(RunUntil([&] { return store->GetStorageFillingSpace(kWood) >= 30 && !s->isBusy; }, 30));
    Run(3);
    EXPECT_FLOAT_EQ(heap->resourceGiven.find(kWood)->second, 1) << "one trip gave the one unit";
    EXPECT_FLOAT_EQ(store->GetStorageFillingSpace(kWood), 30);
    EXPECT_EQ(s->backpackCollectedCount, 0);
}

// A survivor moved on to another source while a trip to the first is under way: that trip still answers
// into the backpack, so the new source is not asked for it again (the portion was over-fetched, and the
// camp then held more than its sources gave and its storage more than its room).
TEST_F(Scheduler, ATripLeftBehindAtAnotherSourceIsNotAskedForAgain) {
    LoadCamp(1, Source("Heap", "Heap", 0, 6) + "," + Source("Heap 2", "Heap", 2, 6));
    auto* store = At<AbstractStorage>("Craft/Store");
    auto* first = At<AbstractResourceProducer>("World/Heap");
    auto* second = At<AbstractResourceProducer>("World/Heap 2");
    GiveStock(*store, kWood, 28); // room for two units: the idle fetch is a portion of 2
    HumanCollector* s = Person(1);
    ASSERT_TRUE(
        RunUntil([&] { return s->resourceProducer.Get() && !s->inMoving && s->requiredItemCount; }, 30));
    AbstractResourceProducer* left = s->resourceProducer.Get();
    AbstractResourceProducer* next = left == first ? second : first;
    auto given = [](AbstractResourceProducer* p) {
        auto it = p->resourceGiven.find(kWood);
        return it == p->resourceGiven.end() ? 0.0f : it->second;
    };
    s->TakeResource(1);
    Run(0.06);
    s->resourceProducer = next->RefAs<AbstractResourceProducer>();
    s->TakeResource(1);
    ASSERT_TRUE(RunUntil([&] { return given(left) > 0; }, 1));
    ASSERT_EQ(given(next), 0) << "the second trip is still under way";
    s->TakeResource(1); // a hit moment after the first answer: the portion is all under way
    ASSERT_TRUE(RunUntil([&] { return store->GetStorageFillingSpace(kWood) >= 30 && !s->isBusy; }, 30));
    Run(3);
    EXPECT_FLOAT_EQ(given(left) + given(next), 2);
    EXPECT_FLOAT_EQ(store->GetStorageFillingSpace(kWood), 30);
    EXPECT_EQ(s->backpackCollectedCount, 0);
}

// A storage is a source only once it is built; a craft job then fetches from it like from any source.
TEST_F(Scheduler, ABuiltStorageLendsItsStockToACraftJob) {
    WriteContent("assets/PartsShed.json", R"({"type": "StorageSO", "craftItem": "partsStorage",
        "capacity": 20, "stopingDistance": 1.5, "collectorsCount": 1, "craftParams": {"craftTime": 1}})");
    WriteContent("assets/ShedStock.json", R"({"type": "ResourceProducerSO", "priority": 5, "itemsList": [
        {"produceResourceType": "parts", "produceCount": 5, "maxProduceCount": 100000, "produceTime": 0.1,
         "stopDistance": 1.5}]})");
    WriteContent("assets/Generator.json", R"({"type": "RequiredResourcesSO", "craftItem": "generator",
        "itemsList": [{"collectablesItemCount": {"resourceType": "parts", "count": 8}}],
        "craftParams": {"craftTime": 1}, "stopingDistance": 1.5, "collectorsCount": 1})");
    LoadCamp(1, "", R"(,{"name": "Shed", "position": [0, 0, 6], "components": [
            {"type": "StorageResourceProducer", "SOData": "ShedStock", "id": "shed-stock", "animationType": "PickUp"},
            {"type": "SimpleStorage", "id": "shed", "level": 0, "SOData": "PartsShed", "resourceTypeList": ["parts"]}]},
        {"name": "Generator", "position": [6, 0, 6], "components": [{"type": "SimpleCraftItem", "id": "generator",
            "level": 0, "SOData": "Generator"}]})");
    auto* shed = At<AbstractStorage>("Craft/Shed");
    auto* stock = At<AbstractResourceProducer>("Craft/Shed");
    auto* generator = At<ItemImprovement>("Craft/Generator");
    GiveStock(*shed, ResourceType::parts, 12);
    EXPECT_FALSE(stock->isEnable) << "an unbuilt storage lends nothing";
    CraftJob(*shed);
    ASSERT_TRUE(RunUntil([&] { return shed->level == 1; }, 30));
    EXPECT_TRUE(stock->isEnable);
    CraftJob(*generator);
    ASSERT_TRUE(RunUntil([&] { return generator->level == 1; }, 60));
    EXPECT_FLOAT_EQ(shed->GetStorageFillingSpace(ResourceType::parts), 4);
}

TEST_F(Scheduler, IdleFetchingFillsEveryStorageAndNeverBooksMoreThanTheRoomLeft) {
    LoadCamp(
        4, Source("Heap", "Heap", 0, 8) + "," + Source("Field", "Field", 6, 8),
        R"(,{"name": "Pantry", "position": [0, 0, 3], "components": [{"type": "SimpleStorage", "id": "pantry",
                  "level": 1, "SOData": "Pantry", "resourceTypeList": ["food"]}]})");
    auto* store = At<AbstractStorage>("Craft/Store");
    auto* pantry = At<AbstractStorage>("Craft/Pantry");
    bool overbooked = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            for (auto [s, type] : {std::pair{store, kWood}, std::pair{pantry, kFood}})
                overbooked |= s->GetStorageFillingSpace(type) + s->GetInProcessCollectingResourceCount(type) >
                              s->GetStorageCapacity() + 1e-3f;
            return store->GetStorageFillingSpace(kWood) >= 30 && pantry->GetStorageFillingSpace(kFood) >= 20;
        },
        300));
    EXPECT_FALSE(overbooked);
    Run(5);
    EXPECT_FLOAT_EQ(store->GetStorageFillingSpace(kWood), 30);
    EXPECT_FLOAT_EQ(pantry->GetStorageFillingSpace(kFood), 20);
    for (auto* s : People()) {
        EXPECT_EQ(s->backpackCollectedCount, 0) << s->gameObject().name();
        EXPECT_FALSE(s->isBusy) << "nothing left to do";
    }
}

// Room in a storage is booked by the survivor sent to fill it, and only that survivor's delivery (or its
// giving the trip up) frees it. Deliveries nobody booked -- the store's own upgrade being paid into it, or
// a craft job's fetcher dropping the rest of a portion its source no longer gives -- must leave the
// booking alone, or more is sent than fits and the store ends above its capacity.
TEST_F(Scheduler, OnlyTheSurvivorWhoBookedRoomInAStorageFreesIt) {
    WriteContent("assets/Store.json", R"({"type": "StorageSO", "craftItem": "buildingMaterialStorage",
        "capacity": 30, "stopingDistance": 1.5, "collectorsCount": 2, "craftParams": {"craftTime": 3},
        "needForCraftList": [{"collectablesItemCount": {"resourceType": "buildingMaterial", "count": 40}}]})");
    struct Case {
        const char* what;
        bool upgrade; // else the workbench is built, its heap going dry for a while amid a portion
    };
    for (const Case& c : {Case{"the store's upgrade is paid into it", true},
                          Case{"a craft job's fetcher drops what its source no longer gives", false}}) {
        SCOPED_TRACE(c.what);
        engine_.reset();
        LoadCamp(5, Source("Heap", "Heap", -6, 8));
        auto* store = At<AbstractStorage>("Craft/Store");
        auto* bench = At<ItemImprovement>("Craft/Bench");
        auto* heap = At<AbstractResourceProducer>("World/Heap");
        GiveStock(*store, kWood, 12);
        CraftJob(c.upgrade ? static_cast<ItemImprovement&>(*store) : *bench);
        // What the survivors filling the store are bringing: their loads and what their portions still lack.
        auto fillsStore = [&](AbstractResourceCollector* s) {
            return s->managerParams && s->managerParams->storage.Get() == store;
        };
        auto bringing = [&] {
            double sum = 0;
            for (auto* s : People())
                if (fillsStore(s))
                    sum +=
                        s->backpackCollectedCount + (s->requiredItemCount ? s->requiredItemCount->count : 0);
            return sum;
        };
        double worstBooking = 0, worstStock = 0;
        auto watch = [&] {
            const double booked = store->GetInProcessCollectingResourceCount(kWood);
            worstBooking = std::max(worstBooking, std::abs(booked - bringing()));
            if (!store->isInImproveProgress && !store->craftTimer.isTimerActive())
                worstStock = std::max(
                    worstStock, double(store->GetStorageFillingSpace(kWood) - store->GetStorageCapacity()));
        };
        if (!c.upgrade) {
            // The heap stops giving while a workbench fetcher has part of its portion and the store's
            // fillers carry theirs; it gives again a while later.
            ASSERT_TRUE(RunUntil(
                [&] {
                    watch();
                    bool partial = false, carrying = false;
                    for (auto* s : People()) {
                        partial |= !fillsStore(s) && s->backpackCollectedCount > 0 && s->requiredItemCount &&
                                   s->requiredItemCount->count > 0;
                        carrying |= fillsStore(s) && s->backpackCollectedCount > 0;
                    }
                    return partial && carrying;
                },
                60));
            heap->SetEnable(false);
            RunUntil([&] { return watch(), false; }, 20);
            heap->SetEnable(true);
        }
        RunUntil([&] { return watch(), false; }, 120);
        EXPECT_EQ(store->level, c.upgrade ? 2 : 1);
        EXPECT_EQ(bench->level, c.upgrade ? 0 : 1);
        EXPECT_LT(worstBooking, 1e-3) << "the booked room strayed from what the store's fillers bring";
        EXPECT_LE(worstStock, 1e-3) << "the store held more than its capacity outside its upgrade";
        EXPECT_FLOAT_EQ(store->GetStorageFillingSpace(kWood), store->GetStorageCapacity()) << "filled";
    }
}

TEST_F(Scheduler, AHigherPriorityWaitingTaskIsOfferedFirstAndANamedMoveTaskSkipsOthers) {
    LoadCamp(2, R"({"name": "Spot", "position": [5, 0, 0]})");
    HumanCollector* a = Person(1);
    HumanCollector* b = Person(2);
    a->isBusy = b->isBusy = true;
    auto named = std::make_shared<CollectResourceTask>();
    named->collectorActionType = CollectorActionType::move;
    named->needCollectorsCount = 1;
    named->priority = 2;
    named->target = RefTo(engine_->scene().FindByPath("World/Spot"));
    named->needCollectorsList = {b->RefAs<AbstractResourceCollector>()};
    auto open = std::make_shared<CollectResourceTask>();
    open->collectorActionType = CollectorActionType::move;
    open->needCollectorsCount = 1;
    open->priority = 0.5f;
    open->target = named->target;
    Manager().CreateMoveTask(open);
    Manager().CreateMoveTask(named);
    ASSERT_EQ(Manager().uncomplectedTasksList.size(), 2u);
    a->isBusy = false;
    Manager().TaskCompleted(a, nullptr);
    ASSERT_TRUE(a->managerParams.has_value()) << "the priority-2 task names B: A takes the next one";
    EXPECT_EQ(a->managerParams->collectResourceTask, open);
    b->isBusy = false;
    Manager().TaskCompleted(b, nullptr);
    ASSERT_TRUE(b->managerParams.has_value());
    EXPECT_EQ(b->managerParams->collectResourceTask, named);
}

// A survivor told to hand its work back (a helper whose stay ended) when it unloads, and the job it was
// the only one on: what it delivered is assembled by whoever comes next, not left standing.
TEST_F(Scheduler, AJobWhoseLastSurvivorHandsItBackWaitsForTheNext) {
    WriteContent("assets/Shed.json", R"({"type": "RequiredResourcesSO", "craftItem": "bedroom",
        "itemsList": [{"collectablesItemCount": {"resourceType": "buildingMaterial", "count": 5}}],
        "craftParams": {"craftTime": 1, "levelIncrement": 0}, "stopingDistance": 1.5, "collectorsCount": 1})");
    LoadCamp(1, Source("Heap", "Heap", 0, 6),
             R"(, {"name": "Shed", "position": [6, 0, -4], "components": [{"type": "SimpleCraftItem",
                 "id": "shed", "level": 0, "SOData": "Shed"}]})");
    auto* shed = At<ItemImprovement>("Craft/Shed");
    auto task = CraftJob(*shed);
    ASSERT_EQ(task->CollectorsCount(), 1);
    ASSERT_TRUE(Manager().uncomplectedTasksList.empty()) << "staffed, it left the waiting list";
    Person(1)->isNeedReturnCollectTasks = true;
    EXPECT_TRUE(RunUntil([&] { return shed->level == 1; }, 60)) << "the shed is assembled";
}

} // namespace
} // namespace rh::test
