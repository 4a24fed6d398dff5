/*
 * Builds a complete camp scene as JSON text, loads it and steps it in fixed ticks. SetUp writes
 * the assets that the scene names, CampScene joins the fixed objects with the pieces a test
 * supplies, and LoadCamp loads the result and runs it for half a second before handing it over.
 * Tests then move time with Run or RunUntil and reach objects by path or through the shared
 * services. The two strings of extra fields are read while the text is built, so they must be set
 * before LoadCamp or CampScene is called.
 */
#pragma once
// A small walkable camp for the scheduler and survivor suites: a 60 x 60 ground baked into a navigation
// mesh, a lobby, a storage of building material, a workbench to build, and survivors from the game's own
// template. Tests add sources and extra items as scene objects.
#include "../core/GameFixture.h"

#include "core/world/Main.h"
#include "economy/ItemImprovement.h"
#include "platform/scene/Scene.h"
#include "survivors/HumanCollector.h"
#include "survivors/ResourceManager.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace rh::test {

class SurvivorCamp : public GameFixture {
protected:
    // Each step is 0.02 s, or 50 to the second, so the same number of seconds gives the same steps
    // in every run.
    static constexpr double kTick = 0.02;

    void SetUp() override {
        GameFixture::SetUp();
        // The survivors come from the shipped template and follow its changes, while the
        // capacities and costs below are fixed here for the tests.
        WriteContent("templates/Survivor.json", ShippedContent("templates/Survivor.json"));
        WriteContent("assets/SurvivorCapacities.json", R"({"type": "CollectorSO", "levelCollectingList": [
            {"resourceType": "buildingMaterial", "capacity": 10}, {"resourceType": "food", "capacity": 10},
            {"resourceType": "parts", "capacity": 10}, {"resourceType": "fuel", "capacity": 10}]})");
        // The storage holds 30 and its own craft costs 10 of the same material it stores.
        WriteContent("assets/Store.json", R"({"type": "StorageSO", "craftItem": "buildingMaterialStorage",
            "capacity": 30, "stopingDistance": 1.5, "collectorsCount": 2,
            "craftParams": {"craftTime": 2, "levelIncrement": 0},
            "needForCraftList": [{"collectablesItemCount": {"resourceType": "buildingMaterial", "count": 10}}]})");
        // CampScene does not place this storage. A test that needs somewhere to put food adds it
        // through extraCraft.
        WriteContent("assets/Pantry.json", R"({"type": "StorageSO", "craftItem": "foodStorage",
            "capacity": 20, "stopingDistance": 1.5, "collectorsCount": 1})");
        // The 25 units are more than one survivor can carry: at a capacity of 10 they take at
        // least three loads, such as 10, 10 and 5.
        WriteContent("assets/Bench.json", R"({"type": "RequiredResourcesSO", "craftItem": "workbench",
            "itemsList": [{"collectablesItemCount": {"resourceType": "buildingMaterial", "count": 25}}],
            "craftParams": {"craftTime": 4, "levelIncrement": 0}, "stopingDistance": 1.5, "collectorsCount": 3})");
        // One unit takes 0.1 s, so a full load of 10 takes about 1 s of gathering. The total of
        // 100000 keeps the source from running out during a test.
        WriteContent("assets/Heap.json", R"({"type": "ResourceProducerSO", "priority": 5, "itemsList": [
            {"produceResourceType": "buildingMaterial", "produceCount": 1, "maxProduceCount": 100000,
             "produceTime": 0.1, "stopDistance": 1.2}]})");
        // Works like the heap but yields food, which the camp's own storage of building material
        // does not list.
        WriteContent("assets/Field.json", R"({"type": "ResourceProducerSO", "priority": 5, "itemsList": [
            {"produceResourceType": "food", "produceCount": 1, "maxProduceCount": 100000,
             "produceTime": 0.1, "stopDistance": 1.2}]})");
    }

    // An always-on source of `asset` at (x, z).
    static std::string Source(const std::string& name, const std::string& asset, float x, float z,
                              const std::string& type = "SimpleResourceProducer") {
        // The name is used as the id as well, so give each source its own. It is pasted in
        // unescaped and must not contain quotes.
        return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) + ", 0, " +
               std::to_string(z) + R"(], "components": [{"type": ")" + type + R"(", "SOData": ")" + asset +
               R"(", "isEnable": true, "animationType": "PickUp", "id": ")" + name + R"("}]})";
    }
    // The number becomes part of the object's name, which Person uses to find the survivor again.
    static std::string Survivor(int i, float x, float z) {
        return R"({"template": "Survivor", "name": "Survivor )" + std::to_string(i) + R"(", "position": [)" +
               std::to_string(x) + ", 0, " + std::to_string(z) + "]}";
    }

    // The camp with `survivors` survivors near the lobby and `world` objects (sources, obstacles).
    Engine& LoadCamp(int survivors, const std::string& world, const std::string& extraCraft = "") {
        Engine& e = Load(CampScene(survivors, world, extraCraft));
        Run(0.5); // the first bake
        return e;
    }

    // The camp's scene document, for tests that write it as a level scene of their own.
    std::string CampScene(int survivors, const std::string& world, const std::string& extraCraft = "") const {
        std::string people;
        // Survivors stand in a row at z = -8, one unit apart and numbered from 1: the first at x =
        // -2, the third at x = 0, right on the lobby point. With none, the list stays empty and
        // the JSON is still valid.
        for (int i = 0; i < survivors; ++i)
            people += std::string(i ? "," : "") + Survivor(i + 1, -2.0f + 1.0f * static_cast<float>(i), -8);
        // The extra pieces are pasted in as they are. Since extraCraft follows the bench it must
        // start with a comma, while world fills its own list and must not. The ground is 1 high
        // and centred at -0.5, so its top lies at height 0, where the objects stand, and the 70
        // wide area around it covers all of its 60.
        return R"({"objects": [
            {"name": "Main", "components": [{"type": "Main", "craftFolder": "Craft", "collectorsFolder": "Collectors",
                "lobbyPoint": "LobbyPoint", "savingManager": "SavingManager",
                "collectorPrefabsList": ["Survivor"])" +
               mainFields + R"(}]},
            {"name": "SavingManager", "components": [{"type": "SavingManager"}]},
            {"name": "Services", "children": [)" +
               ServiceObjects("SharedObjects") +
               R"(, {"name": "SharedObjects", "components": [{"type": "SharedObjects")" +
               sharedObjectsFields + R"(}]}]},
            {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [60, 1, 60]}]},
            {"name": "LobbyPoint", "position": [0, 0, -8]},
            {"name": "Craft", "children": [
                {"name": "Store", "position": [-8, 0, 0], "components": [{"type": "SimpleStorage", "id": "store",
                    "level": 1, "SOData": "Store", "resourceTypeList": ["buildingMaterial"]}]},
                {"name": "Bench", "position": [8, 0, 0], "components": [{"type": "SimpleCraftItem", "id": "bench",
                    "level": 0, "SOData": "Bench"}]})" +
               extraCraft + R"(]},
            {"name": "Collectors", "children": [)" +
               people + R"(]},
            {"name": "World", "children": [)" +
               world + R"(]},
            {"name": "NavMesh", "components": [{"type": "NavMeshSurface"},
                {"type": "NavMeshUpdater", "navMeshSurfacesList": ["NavMesh"], "worldArea": "NavMesh/WorldArea"}],
             "children": [{"name": "WorldArea", "components": [{"type": "BoxCollider", "isTrigger": true,
                 "size": [70, 10, 70]}]}]}
        ]})";
    }

    // Extra fields of the SharedObjects service and of Main, each starting with a comma.
    std::string sharedObjectsFields;
    std::string mainFields;

    void Run(double seconds) { engine_->Advance(seconds, kTick); }
    // Ticks until `done` holds or `limit` seconds pass; false on the limit.
    template <class Fn> bool RunUntil(Fn done, double limit) {
        // The condition is tested before each tick, so one that already holds costs no time. The
        // test after the loop catches a condition that came true on the very last tick.
        for (double t = 0; t < limit; t += kTick) {
            if (done())
                return true;
            engine_->Advance(kTick, kTick);
        }
        return done();
    }

    template <class T> T* At(const std::string& path) {
        GameObject* o = engine_->scene().FindByPath(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    // Counts from 1, as the names do, and gives null when no such survivor is under Collectors.
    HumanCollector* Person(int i) { return At<HumanCollector>("Collectors/Survivor " + std::to_string(i)); }
    std::vector<HumanCollector*> People() {
        std::vector<HumanCollector*> out;
        // Goes by the list in Main and not by the scene tree, so it needs a loaded camp. The cast
        // leaves out empty entries and collectors of other kinds.
        for (auto& r : SharedService<Main>()->resourceCollectorsList)
            if (auto* h = dynamic_cast<HumanCollector*>(r.Get()))
                out.push_back(h);
        return out;
    }
    // Dereferences the service without a check, so call it only after the camp has been loaded.
    ResourceManager& Manager() { return *SharedService<ResourceManager>(); }
};

} // namespace rh::test
