// An hour of camp life: at every tick, what survivors took from sources is in a storage, in a backpack,
// delivered to an item or spent on its levels. Sources of every kind take part: timed trips, a tree that
// throws its wood out as piles, a car whose parts come out piece by piece.
#include "SurvivorCamp.h"

#include "core/SharedObjects.h"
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
                {"name": "PartsBox", "position": [-3, 0, -3], "components": [{"type": "SimpleStorage", "id": "parts",
                  "level": 1, "SOData": "PartsBox", "resourceTypeList": ["parts"]}]})");
    for (const char* path : {"World/Tree", "World/Car"})
        At<ILootContainer>(path)->CreateOpenContainerTask();

    Main& m = *SharedService<Main>();
    auto* bench = At<ItemImprovement>("Craft/Bench");
    std::map<ResourceType, double> spent, atStart;
    bench->OnAssemblingStartSendItem.Add([&](ItemImprovement* item) {
        atStart.clear();
        for (auto& e : item->GetCollectedList())
            if (e)
                atStart[e->resourceType] += e->count;
    });
    m.OnItemCrafted.Add([&](ItemImprovement* item) {
        if (item == bench)
            for (auto& [t, c] : atStart)
                spent[t] += c;
    });

    const ResourceType kinds[] = {ResourceType::buildingMaterial, ResourceType::food, ResourceType::parts};
    auto firstMismatch = [&]() -> std::string {
        for (ResourceType t : kinds) {
            double held = spent[t];
            for (auto& s : m.storageList)
                if (s)
                    held += s->GetStorageFillingSpace(t);
            for (auto* p : People())
                if (p->backpackCollectedResource == t)
                    held += p->backpackCollectedCount;
            if (bench)
                held += bench->GetAlreadyCollectedResource(t);
            if (std::abs(held - LedgerCollector::received[t]) > 1e-3)
                return std::string(EnumName(t)) + ": taken " + std::to_string(LedgerCollector::received[t]) +
                       ", accounted " + std::to_string(held);
        }
        return {};
    };

    int levels = 0;
    const double hour = 3600;
    for (double t = 0; t < hour; t += kTick) {
        if (!bench->isInImproveProgress && !bench->craftTimer.isTimerActive() && levels < 6) {
            auto task = std::make_shared<CollectResourceTask>();
            task->SOData = bench->GetSOData();
            task->itemImprovement = bench->RefAs<ItemImprovement>();
            Manager().AddNewResourceTask(task, {});
            ++levels;
        }
        engine_->Advance(kTick, kTick);
        const std::string mismatch = firstMismatch();
        ASSERT_TRUE(mismatch.empty()) << "at t=" << t << " s: " << mismatch;
    }
    std::string states;
    for (auto* p : People())
        states += "\n  " + p->gameObject().name() + ": " + std::string(EnumName(p->collectorActionType)) +
                  (p->isBusy ? " busy" : "") +
                  (p->resourceProducer ? " at " + p->resourceProducer->gameObject().name() : "") + " pos " +
                  std::to_string(p->transform().position().x) + "," +
                  std::to_string(p->transform().position().z);
    EXPECT_GE(bench->level, 5) << "the camp kept building; survivors:" << states;
    EXPECT_TRUE(At<ILootContainer>("World/Tree")->IsHacked());
    EXPECT_TRUE(At<ILootContainer>("World/Car")->IsHacked());
    EXPECT_GT(LedgerCollector::received[ResourceType::parts], 12)
        << "the car's parts and the scrap were fetched";
    EXPECT_GT(LedgerCollector::received[ResourceType::food], 0);
}

} // namespace
} // namespace rh::test
