// The world registry's queries, each as a table of cases.
#include "GameFixture.h"

#include "core/config/RequiredResourcesSO.h"
#include "core/world/Main.h"
#include "economy/SimpleCraftItem.h"
#include "economy/SimpleStorage.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/render/Camera.h"
#include "survivors/AbstractResourceCollector.h"
#include "survivors/HumanCollector.h"

namespace rh::test {
namespace {

// Loads the same small camp for each test: active craft items at levels 0 to 2, one hidden item,
// and three survivors whose isNeedSave and isEnable differ. Tests then change levels, flags or
// targets on the live objects.
class MainQueries : public GameFixture {
protected:
    void SetUp() override {
        // Has to run first: it registers the game types and makes the folders that the content and
        // the scene below rely on.
        GameFixture::SetUp();
        WriteContent("assets/Capacities.json", R"({"type": "CollectorSO", "levelCollectingList": [
            {"resourceType": "buildingMaterial", "capacity": 5}]})");
        WriteContent("assets/Pack.json", R"({"type": "RequiredResourcesSO", "craftItem": "backPack"})");
        WriteContent("assets/Bench.json", R"({"type": "RequiredResourcesSO", "craftItem": "workbench"})");
        WriteContent("assets/Axe.json",
                     R"({"type": "RequiredResourcesSO", "craftItem": "axe", "takeResourceCount": 2})");
        WriteContent("assets/Store.json",
                     R"({"type": "StorageSO", "craftItem": "buildingMaterialStorage", "capacity": 30})");
        // The scene names its data assets through SOData, so they are written before this call.
        // The order of the children under Craft is what the list and index checks count on.
        Load(R"({"objects": [
            {"name": "Main", "components": [{"type": "Main", "craftFolder": "Craft"}]},
            {"name": "Craft", "children": [
                {"name": "Store", "components": [{"type": "SimpleStorage", "level": 1, "SOData": "Store",
                                                  "resourceTypeList": ["buildingMaterial", "axe"]}]},
                {"name": "Pack", "components": [{"type": "SimpleCraftItem", "level": 0, "SOData": "Pack"}]},
                {"name": "Bench", "components": [{"type": "SimpleCraftItem", "level": 2, "SOData": "Bench"}]},
                {"name": "Axe", "components": [{"type": "StorageCraftItem", "level": 1, "SOData": "Axe"}]},
                {"name": "Hidden", "active": false, "components": [{"type": "SimpleCraftItem", "level": 3, "SOData": "Bench"}]}
            ]},
            {"name": "S1", "components": [{"type": "HumanCollector", "SOData": "Capacities", "isNeedSave": true, "isEnable": true}]},
            {"name": "S2", "components": [{"type": "HumanCollector", "SOData": "Capacities", "isNeedSave": true, "isEnable": false}]},
            {"name": "S3", "components": [{"type": "HumanCollector", "SOData": "Capacities", "isNeedSave": false, "isEnable": true}]}
        ]})");
        main_ = engine_->scene().FindObjectOfType<Main>();
    }
    // The path must lead to an existing object, since the result is used without a check. T may be
    // a base class: the bench is a SimpleCraftItem but is fetched as an ItemImprovement.
    template <class T> T* On(const char* path) {
        return engine_->scene().FindByPath(path)->GetComponent<T>();
    }
    Main* main_ = nullptr;
};

TEST_F(MainQueries, CraftPriceFollowsCoefficientsOverridesAndMultiplier) {
    struct Case {
        const char* name;
        float base, coef;
        std::vector<CraftParameters::CoefOverride> overrides;
        float multiplier;
        int level;
        float expected;
    };
    // Overrides count levels from one and steps count from zero, so an override for level 3 acts
    // in step 2. With base 10 and coefficient 2 the price is 20 at level 1, stays 20 at level 2,
    // where the factor is 1, and is 40 at level 3. Rounding up comes last: 10 x 1.5 x 1.5 = 22.5
    // gives 23.
    const Case cases[] = {
        {"plain level 0", 10, 1.5f, {}, 1, 0, 10},
        {"plain level 1", 10, 1.5f, {}, 1, 1, 15},
        {"plain level 2 rounds up", 10, 1.5f, {}, 1, 2, 23},
        {"override for level 1, level 0", 10, 1.5f, {{1, 2}}, 1, 0, 20},
        {"override for level 1, level 1", 10, 1.5f, {{1, 2}}, 1, 1, 30},
        {"override for level 3 only, level 1", 10, 2, {{3, 1}}, 1, 1, 20},
        {"override for level 3 only, level 2", 10, 2, {{3, 1}}, 1, 2, 20},
        {"override for level 3 only, level 3", 10, 2, {{3, 1}}, 1, 3, 40},
        {"half-price multiplier rounds up", 3, 1.5f, {}, 0.5f, 0, 2},
        {"negative level applies only the multiplier", 10, 1.5f, {}, 1, -1, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RequiredResourcesSO so;
        auto line = std::make_shared<NeedResource>();
        line->collectablesItemCount->resourceType = ResourceType::parts;
        line->collectablesItemCount->count = c.base;
        so.itemsList.push_back(line);
        so.craftParams.coef = c.coef;
        so.craftParams.coefOverridesList = c.overrides;
        // The multiplier belongs to Main, not to the asset, so each row has to set it or it would
        // inherit the previous one.
        main_->priceMultiplier = c.multiplier;
        EXPECT_EQ(main_->GetCraftPrice(ResourceType::parts, &so, c.level, nullptr), c.expected);
        EXPECT_EQ(main_->GetCraftPrice(ResourceType::food, &so, c.level, nullptr), 0)
            << "a resource not needed";
    }
}

// The price as the design writes it: every level one multiplication in 32-bit floats.
float StepByStepPrice(const IScriptableObjectData& so, ResourceType type, int currentLevel,
                      float multiplier) {
    // The first line of the wanted type decides, as the function returns from inside the loop. If
    // no line matches, the price is 0.
    for (auto& l : so.GetNeedResourceList()) {
        if (!l || l->collectablesItemCount->resourceType != type)
            continue;
        float p = l->collectablesItemCount->count;
        // The first step multiplies by 1, so level 0 costs the base amount unless an override for
        // level 1 exists.
        float k = 1.0f;
        const CraftParameters& params = so.GetCraftParameters();
        for (int i = 0; i <= currentLevel; ++i) {
            // Each later step starts again from the general coefficient, so an override lasts for
            // one step.
            if (i >= 1)
                k = params.coef;
            for (auto& o : params.coefOverridesList)
                if (o.forLevel == i + 1) {
                    k = o.coef;
                    // The first override for a level wins and later ones for the same level are
                    // ignored.
                    break;
                }
            // One float multiplication per level, each rounded. Raising the coefficient to a power
            // or working in doubles may round differently, and near a whole number std::ceil would
            // turn that into a difference of 1.
            p = p * k;
        }
        return std::ceil(p * multiplier);
    }
    return 0;
}

TEST_F(MainQueries, CraftPriceOfEveryLevelIsTheStepByStepPrice) {
    // The item list below holds raw pointers, so this list keeps the loaded assets alive until the
    // end of the test.
    std::vector<std::shared_ptr<Asset>> keep;
    std::vector<std::pair<std::string, IScriptableObjectData*>> items;
    AssetDatabase shipped(RH_DEFAULT_CONTENT_DIR);
    for (auto& entry : std::filesystem::recursive_directory_iterator(
             std::filesystem::path(RH_DEFAULT_CONTENT_DIR) / "assets")) {
        if (entry.path().extension() != ".json")
            continue;
        // Turns a file path into an asset name: relative to the assets folder and without the
        // extension, subfolders included.
        std::string name =
            std::filesystem::relative(entry.path(), std::filesystem::path(RH_DEFAULT_CONTENT_DIR) / "assets")
                .replace_extension()
                .string();
        std::string error;
        auto asset = shipped.LoadAsset(name, error);
        ASSERT_TRUE(asset) << error;
        // Every JSON asset in the folder has to load, but prices are compared just for those that
        // answer the common interface and require something.
        if (auto* so = dynamic_cast<IScriptableObjectData*>(asset.get());
            so && !so->GetNeedResourceList().empty())
            items.emplace_back(name, so);
        keep.push_back(asset);
    }
    // Without this lower bound an empty item list would let the price loops pass without comparing
    // anything.
    ASSERT_GE(items.size(), 3u) << "the workbench, the backpack and the storages";
    // Coefficients whose products round at every step, next to exact ones.
    RequiredResourcesSO odd;
    for (float base : {7.0f, 13.0f, 250.0f}) {
        auto line = std::make_shared<NeedResource>();
        line->collectablesItemCount->resourceType = ResourceType::parts;
        line->collectablesItemCount->count = base;
        odd.itemsList.push_back(line);
    }
    odd.craftParams.coef = 1.1f;
    // Level 3 is given twice, so 1.2 must be used and 5.0 ignored. The entry for level 40 would
    // act in step 39.
    odd.craftParams.coefOverridesList = {{3, 1.2f}, {3, 5.0f}, {40, 0.5f}};
    items.emplace_back("rounding coefficients", &odd);
    for (float multiplier : {1.0f, 0.75f})
        for (auto& [name, so] : items)
            for (auto& line : so->GetNeedResourceList()) {
                const ResourceType type = line->collectablesItemCount->resourceType;
                main_->priceMultiplier = multiplier;
                // Starts at -1, where no step is taken and just the multiplier applies, and
                // includes the highest level. The comparison is exact, with no tolerance, so both
                // sides have to round alike.
                for (int level = -1; level <= Main::kMaxLevel; ++level)
                    ASSERT_EQ(main_->GetCraftPrice(type, so, level, nullptr),
                              StepByStepPrice(*so, type, level, multiplier))
                        << name << " " << EnumName(type) << " at level " << level << " x" << multiplier;
            }
    // Past the highest level the price stays that of the highest, at once.
    auto& [name, so] = items.front();
    // The order of a directory walk is unspecified, so the first item can differ between machines;
    // the failure message names it.
    const ResourceType type = so->GetNeedResourceList().front()->collectablesItemCount->resourceType;
    // A loop up to the largest int would take billions of steps and then overflow its counter, so
    // the level has to be capped before the walk.
    EXPECT_EQ(main_->GetCraftPrice(type, so, std::numeric_limits<std::int32_t>::max(), nullptr),
              main_->GetCraftPrice(type, so, Main::kMaxLevel, nullptr))
        << name;
}

TEST_F(MainQueries, RegistryListsAndLookups) {
    // Active items only, in child order; the storage is a craft item too.
    ASSERT_EQ(main_->craftObjectsList.size(), 4u);
    EXPECT_EQ(main_->storageList.size(), 1u);
    // All three survivors are listed, including S2, which is not enabled, and S3, which is not
    // marked for saving.
    EXPECT_EQ(main_->resourceCollectorsList.size(), 3u);
    // Counted from zero through Store, Pack and Bench. Pack has its place although its level is 0;
    // a kind that is not there gives -1.
    EXPECT_EQ(main_->GetCraftItemIndex(ResourceType::workbench), 2);
    EXPECT_EQ(main_->GetCraftItemIndex(ResourceType::farm), -1);
    EXPECT_EQ(main_->GetCraftItemImprovement(ResourceType::axe), On<ItemImprovement>("Craft/Axe"));
    EXPECT_EQ(main_->GetStorageWithThisResource(ResourceType::buildingMaterial),
              On<AbstractStorage>("Craft/Store"));
    EXPECT_EQ(main_->GetStorageWithThisResource(ResourceType::food), nullptr);
    EXPECT_EQ(main_->GetStorageCapacity(*On<AbstractStorage>("Craft/Store")), 30);
    // Without a tool one unit is taken; with the axe it is the asset's takeResourceCount of 2.
    EXPECT_EQ(main_->HowMuchToolCanTake(nullptr), 1);
    EXPECT_EQ(main_->HowMuchToolCanTake(On<ItemImprovement>("Craft/Axe")), 2);
    EXPECT_EQ(main_->HowMuchProducerCanGive(2.5f, 4), 10);
}

TEST_F(MainQueries, BackpackCapacityScalesWithTheBackpackLevel) {
    struct Case {
        int backpackLevel;
        ResourceType type;
        float expected;
        bool error;
    };
    // The capacity entry for building material is 5, and both rows fit 5 x (level + 1): 5 at level
    // 0 and 15 at level 2.
    const Case cases[] = {
        {0, ResourceType::buildingMaterial, 5, false},
        {2, ResourceType::buildingMaterial, 15, false},
        {1, ResourceType::fuel, 0, true}, // no capacity entry: nothing is carried
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.backpackLevel);
        // The captured log lasts for the whole test, so it is emptied for each row; otherwise an
        // error from one row would be seen in the next.
        log_.Clear();
        On<ItemImprovement>("Craft/Pack")->level = c.backpackLevel;
        EXPECT_EQ(main_->GetBackpackCapacity(c.type), c.expected);
        EXPECT_EQ(log_.Contains("Collector doesn't have this resource capacity: fuel"), c.error);
    }
}

TEST_F(MainQueries, EnabledCraftItemsExceptSome) {
    auto* bench = On<ItemImprovement>("Craft/Bench");
    auto* store = On<ItemImprovement>("Craft/Store");
    auto* axe = On<ItemImprovement>("Craft/Axe");
    std::vector<ItemImprovement*> none;
    std::vector<ItemImprovement*> exceptAxe{axe};
    struct Case {
        const char* name;
        const std::vector<ItemImprovement*>* except;
        std::vector<ItemImprovement*> expected;
    };
    // Pack is missing from each answer because its level is 0. A null list and an empty one mean
    // the same, and the result keeps the order of the children.
    const Case cases[] = {
        {"no list", nullptr, {store, bench, axe}},
        {"empty list", &none, {store, bench, axe}},
        {"except the axe", &exceptAxe, {store, bench}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(main_->GetEnableCraftItems(c.except), c.expected);
    }
}

TEST_F(MainQueries, CollectorsByMark) {
    auto* s1 = On<AbstractResourceCollector>("S1");
    auto* s2 = On<AbstractResourceCollector>("S2");
    auto* s3 = On<AbstractResourceCollector>("S3");
    auto* bench = On<ItemImprovement>("Craft/Bench");
    // The parameters are optional and must be created before the item can be set. After these
    // lines S1 and S3 are assigned to the bench, and S2 is left as it was loaded.
    s1->managerParams.emplace().itemImprovement = bench->RefAs<ItemImprovement>();
    s3->managerParams.emplace().itemImprovement = bench->RefAs<ItemImprovement>();
    // S3 now differs from S1 in being busy as well as in isNeedSave, so the two part ways: both
    // are listed for mark -1, but just S1 for marks 0 and 3.
    s3->isBusy = true;
    using List = std::vector<AbstractResourceCollector*>;
    struct Case {
        int mark;
        std::optional<List> expected;
    };
    // A mark that is not known, such as 7, gives no list at all, which is not the same as an empty
    // list.
    const Case cases[] = {
        {-1, List{s1, s3}}, {0, List{s1}}, {1, List{s1, s2}}, {2, List{s2}}, {3, List{s1}}, {7, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mark);
        EXPECT_EQ(main_->GetCollectorsWorkOnItem(bench, c.mark), c.expected);
    }
}

TEST_F(MainQueries, BuiltStorageItemIsStoredOnce) {
    auto* store = On<AbstractStorage>("Craft/Store");
    auto* axe = On<ItemImprovement>("Craft/Axe");
    // With unknown as the type, the kind is taken from the item itself, here axe, which Store has
    // among its resource types.
    main_->AddItemToStorage(axe, ResourceType::unknown);
    EXPECT_EQ(store->GetAlreadyCollectedResource(ResourceType::axe), 1);
    // The kind can also be named without an item. The count has to stay 1, so a second call for
    // the same kind must not add another unit.
    main_->AddItemToStorage(nullptr, ResourceType::axe);
    EXPECT_EQ(store->GetAlreadyCollectedResource(ResourceType::axe), 1) << "a stored unit already exists";
    // Not a storage item, or not built: nothing is stored.
    main_->AddItemToStorage(On<ItemImprovement>("Craft/Bench"), ResourceType::unknown);
    EXPECT_EQ(store->GetAlreadyCollectedResource(ResourceType::workbench), 0);
}

TEST_F(MainQueries, FinishedAssemblingIsAnnouncedAndBounces) {
    auto* bench = On<ItemImprovement>("Craft/Bench");
    std::vector<ItemImprovement*> crafted;
    main_->OnItemCrafted.Add([&](ItemImprovement* i) { crafted.push_back(i); });
    // The event is raised by hand on the bench, so Main must already be listening to it for the
    // announcement to arrive.
    bench->OnAssemblingCompleteSendItem.Invoke(bench);
    EXPECT_EQ(crafted, std::vector<ItemImprovement*>{bench});
    float peak = 1;
    // Twenty frames of 0.01 s make 0.2 s, in which the bounce has to rise and end. The peak is
    // sampled once per frame and can miss the exact top, hence the tolerance of 0.02.
    for (int i = 0; i < 20; ++i) {
        engine_->Frame(0.01);
        peak = std::max(peak, bench->transform().localScale().y);
    }
    EXPECT_NEAR(peak, 1.2f, 0.02f) << "it grows to 1.2 along its vertical axis";
    EXPECT_NEAR(bench->transform().localScale().y, 1.0f, 1e-4f) << "and comes back";
    EXPECT_EQ(bench->transform().localScale().x, 1.0f);
}

TEST_F(MainQueries, DelayedActionsRunOnTheCallersScheduler) {
    int ran = 0;
    bool ready = false;
    auto* caller = On<ItemImprovement>("Craft/Bench");
    caller->StartRoutine(Main::DelayedAction([&] { ++ran; }, 0.5f));
    // Adds 10 instead of 1, so the total tells which action ran: 1 is the timed one alone, 11 is
    // both, once each.
    caller->StartRoutine(Main::ConditionalDelayedAction([&] { ran += 10; }, [&] { return ready; }));
    // 0.4 s is short of the delay of 0.5 s, and the next 0.2 s goes past it. The other action must
    // still wait then, since its condition is false.
    engine_->Advance(0.4);
    EXPECT_EQ(ran, 0);
    engine_->Advance(0.2);
    EXPECT_EQ(ran, 1);
    ready = true;
    engine_->Advance(0.05);
    EXPECT_EQ(ran, 11);
}

TEST_F(MainQueries, TheTargetIndexForgetsADestroyedTarget) {
    auto* walker = On<HumanCollector>("S1");
    auto* other = On<HumanCollector>("S3");
    Scene& scene = engine_->scene();
    GameObject* a = scene.CreateGameObject("A");
    GameObject* c = scene.CreateGameObject("C");
    // Taken while the object lives, because the raw pointer must not be used after the
    // destruction; the reference still serves as the key to ask by.
    const Ref<GameObject> refA = a->ref();
    walker->MoveToTarget(a, 0);
    other->MoveToTarget(a, 0);
    EXPECT_EQ(main_->CollectorsIndexedFor(refA), 2u);
    scene.Destroy(a);
    engine_->Frame(0.0);

    // Whoever walks on first notices: no one can ask for a standing point at A any more.
    walker->MoveToTarget(c, 0);
    // Both survivors were indexed for A and just S1 has moved on, so the entry of S3 has to go
    // too: one new walk clears everything kept for a destroyed target.
    EXPECT_EQ(main_->CollectorsIndexedFor(refA), 0u);
    EXPECT_EQ(main_->CollectorsIndexedFor(c->ref()), 1u);
}

} // namespace
} // namespace rh::test

namespace rh::test {
namespace {

// A camp without survivors but with four templates to spawn from, plus a camera above a ground box
// for the screen query.
class MainSpawn : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The odd templates, 1 and 3, are tagged soldier; the tag test below relies on this.
        for (int i = 0; i < 4; ++i)
            WriteContent("templates/Survivor" + std::to_string(i) + ".json",
                         std::string(R"({"name": "Survivor)") + std::to_string(i) + R"(", "tag": ")" +
                             (i % 2 == 1 ? "soldier" : "Untagged") +
                             R"(", "components": [{"type": "HumanCollector"}]})");
        Load(R"({"objects": [
            {"name": "Main", "components": [{"type": "Main", "collectorsFolder": "Collectors",
              "collectorPrefabsList": ["Survivor0", "Survivor1", "Survivor2", "Survivor3"]}]},
            {"name": "Collectors"},
            {"name": "Cam", "tag": "MainCamera", "position": [0, 10, 0], "rotation": [90, 0, 0],
             "components": [{"type": "Camera"}]},
            {"name": "Ground", "components": [{"type": "BoxCollider", "size": [10, 1, 10]}]}
        ]})");
        main_ = engine_->scene().FindObjectOfType<Main>();
        main_->mainCamera = engine_->scene().FindRoot("Cam")->GetComponent<Camera>()->RefAs<Camera>();
    }
    // Gives the index of the template used, or -100, which is no index, when nothing was spawned.
    // The index is read from the survivor's record, so one must exist even when no data is passed
    // in.
    int Spawn(const std::shared_ptr<CollectorData>& data = nullptr, const std::string& tag = "") {
        GameObject* o = main_->SpawnRandomCollector({1, 0, 2}, data, tag);
        if (!o)
            return -100;
        EXPECT_EQ(o->parent(), engine_->scene().FindRoot("Collectors"));
        return o->GetComponent<AbstractResourceCollector>()->collectorData->prefabIndex;
    }
    Main* main_ = nullptr;
};

TEST_F(MainSpawn, TemplateChoiceByDataTagAndCampSize) {
    // The first survivors of a camp use the templates in list order, one each; then chance decides.
    EXPECT_EQ(Spawn(), 0);
    EXPECT_EQ(Spawn(), 1);
    EXPECT_EQ(Spawn(), 2);
    EXPECT_EQ(Spawn(), 3);
    // From here on chance decides, so the test accepts any valid index and does not depend on what
    // the fixed seed yields.
    int fifth = Spawn();
    EXPECT_GE(fifth, 0);
    EXPECT_LT(fifth, 4);
    EXPECT_EQ(main_->resourceCollectorsList.size(), 5u);

    // Repeated because a single draw could be right by luck. The tag also has to hold now that the
    // camp is past its first four survivors.
    for (int i = 0; i < 20; ++i) {
        int tagged = Spawn(nullptr, "soldier");
        EXPECT_TRUE(tagged == 1 || tagged == 3) << tagged;
    }
    auto data = std::make_shared<CollectorData>();
    // The saved index has to decide the template, so the object is made from Survivor2 whatever
    // the size of the camp.
    data->prefabIndex = 2;
    data->id = "keep-me";
    GameObject* restored = main_->SpawnRandomCollector({0, 0, 0}, data, "");
    auto* c = restored->GetComponent<AbstractResourceCollector>();
    EXPECT_EQ(c->collectorData, data) << "a restored survivor adopts its saved record";
    EXPECT_EQ(c->collectorData->prefabIndex, 2);
    EXPECT_EQ(restored->name(), "Survivor2(Clone)");

    // No template carries this tag, so nothing is spawned, and the log says why instead of another
    // template being taken.
    EXPECT_EQ(Spawn(nullptr, "nobody"), -100);
    EXPECT_TRUE(log_.Contains("no survivor template is tagged \"nobody\""));
}

TEST_F(MainSpawn, WorldPositionFromScreenHitsTheGroundOrIsZero) {
    // The camera looks straight down at the top of the ground box, 9.5 units below.
    Vector3 p = main_->GetWorldPosFromScreen({270, 480, 0});
    EXPECT_NEAR(p.x, 0, 1e-3);
    // The box is 1 high and centred on the origin, so its top lies at 0.5.
    EXPECT_NEAR(p.y, 0.5f, 1e-3);
    EXPECT_NEAR(p.z, 0, 1e-3);
    // Over empty sky (the ground moved far away) the answer is the zero vector.
    engine_->scene().FindRoot("Ground")->transform().SetPosition({500, 0, 0});
    // No frame runs between the move and this query, so the answer has to follow the new position
    // at once.
    EXPECT_EQ(main_->GetWorldPosFromScreen({270, 480, 0}), Vector3::zero());
}

} // namespace
} // namespace rh::test
