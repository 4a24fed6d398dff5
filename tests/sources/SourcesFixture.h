#pragma once
// A camp for the resource sources and containers: services, a survivor-skill item, a storage, test
// survivors that only record what they are told, the shipped loot-pile templates, and `world` objects
// under "World".
#include "../core/GameFixture.h"

#include "core/world/Main.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Scene.h"
#include "sources/SourceTypes.h"
#include "survivors/AbstractResourceCollector.h"
#include "survivors/ResourceManager.h"

#include <filesystem>
#include <string>
#include <vector>

namespace rh::test {

// A survivor that walks nowhere: it records the animations, sounds and work the others give it.
class TestCollector : public AbstractResourceCollector {
public:
    // Kept in the order given, repeats included, so a test can check the sequence as well as the
    // last animation.
    std::vector<CollectAnimationType> animations;
    int stoppedAnimations = 0;
    // Holds only the latest state, unlike the counters beside it.
    bool openingSound = false;
    int movesStarted = 0;

    void LetsCollectIt() override {}
    bool IsCollectorHaveTarget(const GameObject*) const override { return false; }
    Vector3 GetCollectorCirclePoint() const override { return {}; }
    // Marks the survivor busy and goes nowhere. It stays busy until YouAreIdler is called, so a
    // test decides how long a job lasts.
    void StartMovingTask() override {
        ++movesStarted;
        isBusy = true;
    }
    void YouAreIdler() override { isBusy = false; }
    void SetCollectingAnimation(CollectAnimationType type) override { animations.push_back(type); }
    void StopCollectingAnimations() override { ++stoppedAnimations; }
    void StartStopOpeningLootContainer(ILootContainer*, bool on) override { openingSound = on; }
};

class SourcesFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Types are registered before any scene is loaded, because the JSON names its components
        // by these strings.
        RegisterSourceTypes();
        TypeRegistry::Instance().RegisterComponent<TestCollector>("TestCollector");
        for (const char* folder : {"templates/loot", "assets/loot"})
            CopyShippedFolder(folder);
        // Skills shorten work by a tenth per level.
        WriteContent("assets/Skills.json", R"({"type": "RequiredResourcesSO", "craftItem": "human",
            "additionalParamsList": [{"paramName": "levelCount", "value": "10"}]})");
        // An explosion without components: it can be spawned like any template but does nothing
        // itself.
        WriteContent("templates/Boom.json", R"({"components": []})");
        WriteContent("assets/Store.json",
                     R"({"type": "StorageSO", "craftItem": "partsStorage", "capacity": 100})");
    }

    // The camp with `world` (scene objects) under "World". `skills` is the survivors' skill record.
    void LoadCamp(const std::string& world, const std::string& skills = "{}", int survivors = 3,
                  const std::string& craft = "") {
        // Each survivor's text begins with a comma because it follows the craft folder in the
        // object list; with no survivors the list is still valid JSON. `craft` is inserted in the
        // same way and must begin with a comma too, while `world` fills a list of its own and must
        // not.
        std::string collectors;
        for (int i = 0; i < survivors; ++i)
            collectors += R"(,{"name": "Survivor )" + std::to_string(i) +
                          R"(", "components": [{"type": "TestCollector", "isEnable": true}]})";
        Load(R"({"objects": [
            {"name": "Main", "components": [{"type": "Main", "craftFolder": "Craft", "savingManager": "Saver"}]},
            {"name": "Saver", "components": [{"type": "SavingManager"}]},
            {"name": "SharedObjects", "components": [{"type": "SharedObjects", "lootPrefabsList": [
                {"resourceType": "buildingMaterial", "gameObject": "loot/BuildingMaterialLoot"},
                {"resourceType": "parts", "gameObject": "loot/PartsLoot"},
                {"resourceType": "food", "gameObject": "loot/FoodLoot"},
                {"resourceType": "fuel", "gameObject": "loot/FuelLoot"}]}]},
            )" +
             Services() +
             R"(,
            {"name": "Craft", "children": [
                {"name": "Skills", "components": [{"type": "HumanCraft", "SOData": "Skills", "level": 1,
                    "collectorCraftData": )" +
             skills + R"(}]},
                {"name": "Store", "components": [{"type": "SimpleStorage", "SOData": "Store", "level": 1,
                    "resourceTypeList": ["parts", "dynamite", "trainWheel"]}]})" +
             craft + R"(]}
            )" +
             collectors +
             R"(,
            {"name": "World", "children": [)" +
             world + R"(]}
        ]})");
        // Fetched again on each load, since the manager belongs to the scene just built. The
        // assertion after it leaves only this function, so a test that called LoadCamp goes on
        // running after a failure.
        manager_ = SharedService<ResourceManager>();
        ASSERT_NE(manager_, nullptr);
    }

    // The services; the tap handler shows unmet requirements in grey and explodes with "Boom".
    static std::string Services() {
        // Each service gets an object of its own, named after its type. The loop leaves a comma
        // after every entry, and the tap handler, which needs settings, is added last without one;
        // LoadCamp puts the comma that follows.
        std::string out;
        for (const char* s : {"ResourceManager", "UI", "Tutorial", "ExpeditionTransportManager", "AdsHandler",
                              "Logger", "ExpeditionHandler", "SoundMusic", "GoldenDropHandler",
                              "AnalyticsEventReporter", "GameEventsManager"})
            out += std::string(R"({"name": ")") + s + R"(", "components": [{"type": ")" + s + R"("}]},)";
        return out +
               R"({"name": "ClickablesContainersHandler", "components": [{"type": "ClickablesContainersHandler",
            "unavalableColor": [0.5, 0.5, 0.5, 1], "explosionPrefab": "Boom"}]})";
    }
    // Gives null both when the path leads nowhere and when the object lacks the component, so a
    // test that dereferences the result relies on both being there.
    template <class T> T* At(const std::string& path) {
        GameObject* o = engine_->scene().FindByPath(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    TestCollector* Survivor(int i) { return At<TestCollector>("Survivor " + std::to_string(i)); }
    // The survivor reports that it reached the target of its move job.
    void Arrive(TestCollector& c) {
        // A survivor without a job has nothing to report, and reading the empty value below would
        // be undefined.
        ASSERT_TRUE(c.managerParams.has_value()) << c.gameObject().name() << " has no move job";
        // The report is a copy with only the action changed to "move finished". The job stored in
        // the survivor is left as it was, and the manager may give it a new one during the call
        // without altering the report being read.
        ResourceManagerParams reported = *c.managerParams;
        reported.collectorActionType = CollectorActionType::moveFinished;
        manager_->TaskCompleted(&c, &reported);
    }
    template <class T> size_t Count() const { return engine_->scene().FindObjectsOfType<T>().size(); }

    // Null until LoadCamp has run, and stale once the engine is replaced, until the next LoadCamp.
    ResourceManager* manager_ = nullptr;
};

} // namespace rh::test
