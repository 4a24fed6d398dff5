// An hour of camp life: at every tick, what survivors took from sources is in a storage, in a backpack,
// delivered to an item or spent on its levels. Sources of every kind take part: timed trips, a tree that
// throws its wood out as piles, a car whose parts come out piece by piece, a box of parts that lends its
// stock; three jobs run side by side, one of them the upgrade of a storage paid out of its own stock. The
// camp's own checks hold at every tick, and what entered backpacks is what its ledger says sources and
// storages handed out.
#include "SurvivorCamp.h"

#include "core/SharedObjects.h"
#include "core/world/CampInvariants.h"
#include "economy/AbstractStorage.h"
#include "economy/ILootContainer.h"
#include "platform/reflect/TypeRegistry.h"
#include "sources/AbstractResourceProducer.h"
#include "survivors/CollectResourceTask.h"

#include <map>

namespace rh::test {
namespace {

// Counts what enters its backpack; otherwise the game's own survivor.
class LedgerCollector : public HumanCollector {
public:
    static inline std::map<ResourceType, double> received;
    void OnReceiveResourceProcedure(ResourceType type, float count) override {
        received[type] += count;
        HumanCollector::OnReceiveResourceProcedure(type, count);
    }
};

class Conservation : public SurvivorCamp {
protected:
    void SetUp() override {
        SurvivorCamp::SetUp();
        TypeRegistry::Instance().RegisterComponent<LedgerCollector>("LedgerCollector");
        LedgerCollector::received.clear();
        std::string t = ShippedContent("templates/Survivor.json");
        t.replace(t.find("\"HumanCollector\""), 16, "\"LedgerCollector\"");
        WriteContent("templates/Survivor.json", t);
        for (const std::string name : {"BuildingMaterialLoot", "PartsLoot"})
            for (const std::string folder : {"assets/loot/", "templates/loot/"})
                WriteContent(folder + name + ".json", ShippedContent(folder + name + ".json"));
        WriteContent("assets/Tree.json", R"({"type": "ResourceProducerSO", "priority": 6, "itemsList": [
            {"produceResourceType": "buildingMaterial", "produceCount": 6, "maxProduceCount": 6, "produceTime": 0}],
            "additionalParamsList": [{"paramName": "HackCollectorsCount", "value": "2"},
                                     {"paramName": "OpenTime", "value": "4"}]})");
        WriteContent("assets/Car.json", R"({"type": "ResourceProducerSO", "priority": 6, "itemsList": [
            {"produceResourceType": "parts", "produceCount": 2, "maxProduceCount": 12, "produceTime": 1}],
            "additionalParamsList": [{"paramName": "HackCollectorsCount", "value": "1"},
                                     {"paramName": "OpenTime", "value": "3"}]})");
        WriteContent("assets/Scrap.json", R"({"type": "ResourceProducerSO", "priority": 1, "recoveryTime": 20,
            "itemsList": [{"produceResourceType": "parts", "produceCount": 1, "maxProduceCount": 8, "produceTime": 0.5}]})");
        WriteContent("assets/PartsBox.json",
                     R"({"type": "StorageSO", "craftItem": "partsStorage", "capacity": 25})");
        WriteContent("assets/BoxStock.json", R"({"type": "ResourceProducerSO", "priority": 6, "itemsList": [
            {"produceResourceType": "parts", "produceCount": 2, "maxProduceCount": 100000, "produceTime": 0.2,
             "stopDistance": 1.5}]})");
        WriteContent("assets/Shed.json", R"({"type": "RequiredResourcesSO", "craftItem": "generator",
            "itemsList": [{"collectablesItemCount": {"resourceType": "parts", "count": 6}},
                          {"collectablesItemCount": {"resourceType": "buildingMaterial", "count": 4}}],
            "craftParams": {"craftTime": 3}, "stopingDistance": 1.5, "collectorsCount": 1})");
    }
};

TEST_F(Conservation, EveryUnitTakenIsStoredCarriedDeliveredOrSpentAtEveryTick) {
    sharedObjectsFields = R"(, "lootPrefabsList": [
        {"resourceType": "buildingMaterial", "gameObject": "loot/BuildingMaterialLoot"},
        {"resourceType": "parts", "gameObject": "loot/PartsLoot"}])";
    LoadCamp(
        4,
        Source("Heap", "Heap", -4, 10) + "," + Source("Field", "Field", 6, 10) + "," +
            Source("Scrap", "Scrap", 10, -4) + R"(,
        {"name": "Tree", "position": [-12, 0, 10], "components": [{"type": "TreeLootContainer", "SOData": "Tree",
            "isNeedTap": true, "lootSpawnPoint": "World/Tree", "id": "tree",
            "spawnForceRangeZ": [1, 2], "spawnForceRangeXY": [-1, 1]}]},
        {"name": "Car", "position": [12, 0, 8], "components": [{"type": "SmallLootContainer", "SOData": "Car",
            "isNeedTap": true, "lootSpawnPoint": "World/Car", "id": "car", "animationType": "Looting",
            "spawnForceRangeZ": [1, 2], "spawnForceRangeXY": [-1, 1]}]})",
        R"(,{"name": "Pantry", "position": [0, 0, 3], "components": [{"type": "SimpleStorage", "id": "pantry",
                  "level": 1, "SOData": "Pantry", "resourceTypeList": ["food"]}]},
                {"name": "PartsBox", "position": [-3, 0, -3], "components": [
                  {"type": "StorageResourceProducer", "SOData": "BoxStock", "id": "box-stock", "animationType": "PickUp"},
                  {"type": "SimpleStorage", "id": "parts", "level": 1, "SOData": "PartsBox",
                   "resourceTypeList": ["parts"]}]},
                {"name": "Shed", "position": [4, 0, -6], "components": [{"type": "SimpleCraftItem", "id": "shed",
                  "level": 0, "SOData": "Shed"}]})");
    for (const char* path : {"World/Tree", "World/Car"})
        At<ILootContainer>(path)->CreateOpenContainerTask();

    Main& m = *SharedService<Main>();
    CampInvariantsSystem& checks = AddCampInvariants(*engine_);
    checks.everyTick = true;
    auto* bench = At<ItemImprovement>("Craft/Bench");
    auto* shed = At<ItemImprovement>("Craft/Shed");
    auto* store = At<ItemImprovement>("Craft/Store");
    const ResourceType kinds[] = {ResourceType::buildingMaterial, ResourceType::food, ResourceType::parts};
    auto firstMismatch = [&]() -> std::string {
        for (const InvariantBreak& b : checks.invariants.breaks())
            return b.rule + ": " + b.object + ": " + b.detail;
        for (ResourceType t : kinds) {
            const ResourceLedger::Totals handedOut = m.resourceLedger.Of(t);
            if (std::abs(handedOut.taken + handedOut.lent - LedgerCollector::received[t]) > 1e-3)
                return std::string(EnumName(t)) + ": backpacks took " +
                       std::to_string(LedgerCollector::received[t]) + ", sources handed out " +
                       std::to_string(handedOut.taken) + " and storages lent " +
                       std::to_string(handedOut.lent);
        }
        return {};
    };

    // Three jobs side by side: the bench, the shed (parts from the box) and the store's own upgrades.
    const std::pair<ItemImprovement*, int> jobs[] = {{bench, 6}, {shed, 4}, {store, 4}};
    std::map<ItemImprovement*, int> started;
    for (double t = 0; t < 3600; t += kTick) {
        for (auto [item, levels] : jobs)
            if (!item->isInImproveProgress && !item->craftTimer.isTimerActive() && started[item] < levels) {
                auto task = std::make_shared<CollectResourceTask>();
                task->SOData = item->GetSOData();
                task->itemImprovement = item->RefAs<ItemImprovement>();
                Manager().AddNewResourceTask(task, {});
                ++started[item];
            }
        engine_->Advance(kTick, kTick);
        const std::string mismatch = firstMismatch();
        ASSERT_TRUE(mismatch.empty()) << "at t=" << t << " s: " << mismatch;
    }
    EXPECT_GT(checks.invariants.checks(), 3600 / kTick - 1) << "checked at every tick";
    std::string states;
    for (auto* p : People())
        states += "\n  " + p->gameObject().name() + ": " + std::string(EnumName(p->collectorActionType)) +
                  (p->isBusy ? " busy" : "") +
                  (p->resourceProducer ? " at " + p->resourceProducer->gameObject().name() : "") + " pos " +
                  std::to_string(p->transform().position().x) + "," +
                  std::to_string(p->transform().position().z);
    EXPECT_GE(bench->level, 5) << "the camp kept building; survivors:" << states;
    EXPECT_GE(shed->level, 3) << states;
    EXPECT_GE(store->level, 4) << "the store paid its upgrades out of its own stock";
    EXPECT_GT(m.resourceLedger.Of(ResourceType::parts).lent, 0) << "the box lent parts to the shed";
    EXPECT_TRUE(At<ILootContainer>("World/Tree")->IsHacked());
    EXPECT_TRUE(At<ILootContainer>("World/Car")->IsHacked());
    EXPECT_GT(LedgerCollector::received[ResourceType::parts], 12)
        << "the car's parts and the scrap were fetched";
    EXPECT_GT(LedgerCollector::received[ResourceType::food], 0);
}

// A car answers a take some time after it is asked; a survivor that has moved on to another source by then
// (a pile the car threw out for it) finds the take on the ground as piles: it must not also enter its
// backpack, or the camp would hold one unit twice.
TEST_F(Conservation, ATakeThrownOutAsPilesNeverAlsoEntersTheBackpack) {
    sharedObjectsFields =
        R"(, "lootPrefabsList": [{"resourceType": "parts", "gameObject": "loot/PartsLoot"}])";
    LoadCamp(1, Source("Scrap", "Scrap", 10, -4) + R"(,
        {"name": "Car", "position": [4, 0, -6], "components": [{"type": "SmallLootContainer", "SOData": "Car",
            "isNeedTap": true, "lootSpawnPoint": "World/Car", "id": "car", "animationType": "Looting",
            "spawnForceRangeZ": [1, 2], "spawnForceRangeXY": [-1, 1]}]})");
    auto* car = At<ILootContainer>("World/Car");
    car->CreateOpenContainerTask();
    for (double t = 0; t < 60 && !car->IsHacked(); t += kTick)
        Run(kTick);
    ASSERT_TRUE(car->IsHacked());
    Run(5); // the opener goes back to idling
    CampInvariantsSystem& checks = AddCampInvariants(*engine_);
    checks.everyTick = true;
    HumanCollector* p = Person(1);
    ASSERT_FALSE(p->isBusy);
    const double before = LedgerCollector::received[ResourceType::parts];
    p->requiredItemCount = CollectablesItemCount{ResourceType::parts, 2};
    p->resourceProducer = At<AbstractResourceProducer>("World/Car")->RefAs<AbstractResourceProducer>();
    p->TakeResource(2);
    // Before the car answers, the survivor turns to another source.
    p->resourceProducer = At<AbstractResourceProducer>("World/Scrap")->RefAs<AbstractResourceProducer>();
    Run(3);
    EXPECT_EQ(p->backpackCollectedCount, 0) << "the take lies on the ground, not in the backpack";
    EXPECT_EQ(LedgerCollector::received[ResourceType::parts], before);
    for (const InvariantBreak& b : checks.invariants.breaks())
        ADD_FAILURE() << b.rule << ": " << b.object << ": " << b.detail;
}

} // namespace
} // namespace rh::test
