// Resource sources: timed trips, totals, requirements, registration with the scheduler, claims and the
// saved state.
#include "../core/GameFixture.h"

#include "core/IDHelper.h"
#include "core/world/Main.h"
#include "economy/SimpleCraftItem.h"
#include "economy/SimpleStorage.h"
#include "persistence/SavingManager.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Scene.h"
#include "sources/IResourceProducerExtention.h"
#include "sources/SimpleResourceProducer.h"
#include "survivors/ResourceManager.h"

#include <string>
#include <utility>
#include <vector>

namespace rh::test {
namespace {

// The Yard asset yields wood and parts but no food, so food serves as the type a source is asked
// for and does not have.
constexpr ResourceType kWood = ResourceType::buildingMaterial;
constexpr ResourceType kParts = ResourceType::parts;
constexpr ResourceType kFood = ResourceType::food;

// A save that finishes loading only when the test says so.
class DeferredSaver : public SavingManager {
public:
    // The empty body means that starting a load does nothing, so isSavingDataLoadComplete has to
    // be set by hand in the test.
    void StartLoadData() override {}
};

// Counts the emptying and the recovery, which the base leaves to its kinds.
class CountingProducer : public AbstractResourceProducer {
public:
    int emptied = 0;
    int recovered = 0;
    std::vector<float> procedureAmounts;
    // Counts first and then calls the base, so the source still goes through its normal end while
    // the test watches. A source can be emptied more than once, which is why this is a counter and
    // not a flag.
    void ResourceIsEmpty() override {
        ++emptied;
        AbstractResourceProducer::ResourceIsEmpty();
    }

protected:
    // Only counts, so nothing is given back to the source here and its amounts stay as the last
    // trip left them.
    void RecoverResource() override { ++recovered; }
    // Keeps the amount of each trip in the order the trips end, to be compared with what the
    // callbacks reported.
    void GetResourceProcedure(const ProduceResource&, float canGive, AbstractResourceCollector*) override {
        procedureAmounts.push_back(canGive);
    }
};

// A pile spawned at run time, as the save sees it.
class SpawnedPile : public AbstractResourceProducer, public IResourceProducerExtention {
public:
    ResourceList contents;
    void SetResourceList(const ResourceList& list) override { contents = list; }
    ResourceList GetResourceList() const override { return contents; }
    ResourceProducerType GetProducerType() const override { return ResourceProducerType::loot; }
};

// The outcome of one trip. Read done before the numbers: remain can be negative in a real answer,
// such as -2 when 12 of 10 have been given, so -1 alone does not mean that the trip is still
// running.
struct Trip {
    float given = -1;
    float remain = -1;
    bool done = false;
};

// Each test calls LoadCamp first, then moves time by hand with Advance and reads the results of
// Ask or Drain.
class ResourceProducer : public GameFixture {
protected:
    // The component types and the asset files must exist before LoadCamp runs, because the scene
    // refers to both by name.
    void SetUp() override {
        GameFixture::SetUp();
        auto& r = TypeRegistry::Instance();
        r.RegisterComponent<DeferredSaver>("DeferredSaver");
        r.RegisterComponent<CountingProducer>("CountingProducer");
        r.RegisterComponent<SpawnedPile>("SpawnedPile");
        // Wood: 4 a trip, 10 in all, 2 s a trip. Parts: 6 a trip, 10 in all, 1 s a trip.
        WriteContent("assets/Yard.json", R"({"type": "ResourceProducerSO", "recoveryTime": 30, "priority": 5,
            "itemsList": [
                {"produceResourceType": "buildingMaterial", "produceCount": 4, "maxProduceCount": 10,
                 "produceTime": 2, "stopDistance": 1.5},
                {"produceResourceType": "parts", "produceCount": 6, "maxProduceCount": 10,
                 "produceTime": 1, "stopDistance": 3}]})");
        // Wood needs the workbench at level 2; food needs 5 parts in a built storage.
        WriteContent("assets/Gated.json", R"({"type": "ResourceProducerSO", "itemsList": [
                {"produceResourceType": "buildingMaterial", "produceCount": 1, "maxProduceCount": 5,
                 "produceTime": 1, "needResource": {"needResourceLevel": 2,
                     "collectablesItemCount": {"resourceType": "workbench", "count": 0}}},
                {"produceResourceType": "food", "produceCount": 1, "maxProduceCount": 5,
                 "produceTime": 1, "needResource":
                     {"collectablesItemCount": {"resourceType": "parts", "count": 5}}}]})");
        // Gives the bench the craft item workbench, the name that the wood line of Gated asks for.
        // The storage below has room for 50 parts, so the 10 parts used in the requirement cases
        // fit.
        WriteContent("assets/Bench.json", R"({"type": "RequiredResourcesSO", "craftItem": "workbench"})");
        WriteContent("assets/Store.json",
                     R"({"type": "StorageSO", "craftItem": "partsStorage", "capacity": 50})");
    }

    // The services, a saver of `saverType`, and `sources` (scene objects) under "World".
    void LoadCamp(const std::string& sources, const std::string& saverType = "SavingManager") {
        // The bench and the storage both start at level 1. That is one level short of what Gated
        // wants for wood, so the gated source can produce nothing until a test raises the bench.
        Load(R"({"objects": [
            {"name": "Main", "components": [{"type": "Main", "craftFolder": "Craft",
                                               "savingManager": "Saver"}]},
            {"name": "Saver", "components": [{"type": ")" +
             saverType + R"("}]},
            )" +
             ServiceObjects() +
             R"(,
            {"name": "Craft", "children": [
                {"name": "Bench", "components": [{"type": "SimpleCraftItem", "SOData": "Bench", "level": 1}]},
                {"name": "Store", "components": [{"type": "SimpleStorage", "SOData": "Store", "level": 1,
                    "resourceTypeList": ["parts"]}]}]},
            {"name": "Survivor A", "components": [{"type": "HumanCollector"}]},
            {"name": "Survivor B", "components": [{"type": "HumanCollector"}]},
            {"name": "World", "children": [)" +
             sources + R"(]}
        ]})");
        manager_ = SharedService<ResourceManager>();
        // A failed ASSERT leaves only this helper, not the test that called it, so the test would
        // go on with a null manager_.
        ASSERT_NE(manager_, nullptr);
    }
    // The name is also used as the saved id. Whatever is passed in extra is pasted straight after
    // the id, so it must start with a comma, as in the level field of the saved state test.
    static std::string Source(const std::string& name, const std::string& asset,
                              const std::string& extra = "", const std::string& type = "CountingProducer") {
        return R"({"name": ")" + name + R"(", "components": [{"type": ")" + type + R"(", "SOData": ")" +
               asset + R"(", "isEnable": true, "id": ")" + name + "\"" + extra + "}]}";
    }
    // Gives null when the path or the component is missing. Many tests dereference the result at
    // once, so a renamed object has to be renamed in their paths too.
    template <class T = CountingProducer> T* At(const std::string& path) {
        GameObject* o = engine_->scene().FindByPath(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    // Starts a trip whose outcome lands in the returned record.
    static std::shared_ptr<Trip> Ask(AbstractResourceProducer& p, ResourceType type, float count) {
        // The callback holds its own share of the record, because it may run long after this
        // helper has returned, during a later Advance. The trip has no collector, hence the null
        // last argument.
        auto trip = std::make_shared<Trip>();
        p.GetResource(
            type, count,
            [trip](float given, float remain) {
                *trip = {given, remain, true};
            },
            nullptr);
        return trip;
    }
    // Trips one after the other until the line reports nothing left; what each gave.
    std::vector<float> Drain(AbstractResourceProducer& p, ResourceType type, float ask, double tripSeconds) {
        std::vector<float> given;
        // The limit of 50 trips ends the loop for a source that never runs out. Each trip gets
        // tripSeconds, which must be a little more than its produce time, for example 2.1 for the
        // 2 s of wood.
        for (int i = 0; i < 50; ++i) {
            auto trip = Ask(p, type, ask);
            engine_->Advance(tripSeconds);
            EXPECT_TRUE(trip->done);
            given.push_back(trip->given);
            // Stops on the trip that takes the last of the line, so no trailing zero is added: 10
            // wood at 4 a trip gives 4, 4, 2. An unfinished trip also stops it and leaves -1 as
            // the last entry.
            if (!trip->done || trip->remain <= 0)
                break;
        }
        return given;
    }
    // The registered (type, source name) pairs, in order.
    std::vector<std::pair<ResourceType, std::string>> Registered() const {
        std::vector<std::pair<ResourceType, std::string>> out;
        // A null entry is listed as gone instead of being dereferenced, so a failed comparison can
        // still print the whole list.
        for (auto& [type, producer] : manager_->activeResourceProducersList)
            out.emplace_back(type, producer ? producer->gameObject().name() : "<gone>");
        return out;
    }

    // Set by LoadCamp and null before it, so Registered must not be called earlier.
    ResourceManager* manager_ = nullptr;
};

using Pairs = std::vector<std::pair<ResourceType, std::string>>;

TEST_F(ResourceProducer, TripTakesItsProduceTimeAndGivesPerTripAmountsUntilTheTotalRunsOut) {
    LoadCamp(Source("Yard", "Yard"));
    CountingProducer& yard = *At("World/Yard");
    // The lines are registered in the order of the asset's itemsList, and this is done by the time
    // the load returns.
    ASSERT_EQ(Registered(), (Pairs{{kWood, "Yard"}, {kParts, "Yard"}}));

    // Asks for far more than a trip yields, so the 4 that comes back is the limit of the trip and
    // not of the request.
    auto first = Ask(yard, kWood, 100);
    // The two steps, 1.9 s and then 0.2 s, fall on either side of the 2 s trip and so pin down its
    // length.
    engine_->Advance(1.9);
    EXPECT_FALSE(first->done);
    EXPECT_EQ(yard.GetRemainResourceCount(kWood), 10) << "booked only when the trip ends";
    engine_->Advance(0.2);
    ASSERT_TRUE(first->done);
    EXPECT_FLOAT_EQ(first->given, 4);
    EXPECT_FLOAT_EQ(first->remain, 6);

    // The first trip left 6, so draining adds 4 and then 2, and the whole list sums to the total
    // of 10.
    std::vector<float> given{first->given};
    for (float g : Drain(yard, kWood, 4, 2.1))
        given.push_back(g);
    EXPECT_EQ(given, (std::vector<float>{4, 4, 2}));
    // The hook for the source's kind and the callback must be told the same amounts, once per
    // trip.
    EXPECT_EQ(yard.procedureAmounts, given);
    // Wood is gone from the scheduler; parts are still there, so the source stays up.
    EXPECT_EQ(Registered(), (Pairs{{kParts, "Yard"}}));
    EXPECT_TRUE(yard.isEnable);
    EXPECT_EQ(yard.emptied, 0);
}

TEST_F(ResourceProducer, TheLastLineRunningOutDisablesHidesAndRecoversLater) {
    LoadCamp(Source("Yard", "Yard"));
    CountingProducer& yard = *At("World/Yard");
    EXPECT_EQ(Drain(yard, kWood, 4, 2.1), (std::vector<float>{4, 4, 2}));
    EXPECT_TRUE(yard.isEnable);
    // Parts are the last line left, so their second trip, which gives 4 after 6, also ends the
    // source as a whole.
    EXPECT_EQ(Drain(yard, kParts, 6, 1.1), (std::vector<float>{6, 4}));
    EXPECT_FALSE(yard.isEnable);
    EXPECT_FALSE(yard.gameObject().activeSelf());
    EXPECT_EQ(yard.emptied, 1);
    EXPECT_TRUE(Registered().empty());
    // The recovery time of 30 s counts from the end of the last trip, about 0.1 s before Drain
    // returned. This step therefore reaches about 29.1 s and the next one about 31.1 s. The timer
    // must run on although the object is inactive.
    engine_->Advance(29);
    EXPECT_EQ(yard.recovered, 0);
    engine_->Advance(2);
    EXPECT_EQ(yard.recovered, 1);
}

TEST_F(ResourceProducer, OneTripIsCappedByWhatIsLeftWhenItEnds) {
    struct Case {
        float alreadyGiven;
        float ask;
        float given;
        float remain;
    };
    const Case cases[] = {
        {0, 100, 4, 6}, // never more than a trip's amount
        {0, 0, 0, 10},  // nothing asked: nothing given, the remaining amount reported
        {0, -3, 0, 10}, // a negative ask is nothing
        {8, 3, 2, 0},   // the rest
        {6, 4, 4, 0},   // exactly the rest
        {10, 3, 0, 0},  // exhausted
        {12, 3, 0, -2}, // more given than the total (a level lowered): nothing, never a negative amount
    };
    LoadCamp(Source("Yard", "Yard"));
    CountingProducer& yard = *At("World/Yard");
    // All rows share one source. Parts are never asked for, so the source still has something left
    // and stays enabled even after rows that use up the wood.
    for (const Case& c : cases) {
        yard.resourceGiven.clear();
        // Sets what has been given so far. With 8 of 10 given and 3 asked, 2 are left, so the
        // smallest of 4, 3 and 2 is given and 0 remains.
        yard.resourceGiven.insert(kWood, c.alreadyGiven);
        auto trip = Ask(yard, kWood, c.ask);
        engine_->Advance(2.1);
        ASSERT_TRUE(trip->done);
        EXPECT_FLOAT_EQ(trip->given, c.given) << "given " << c.alreadyGiven << ", ask " << c.ask;
        EXPECT_FLOAT_EQ(trip->remain, c.remain) << "given " << c.alreadyGiven << ", ask " << c.ask;
    }
}

TEST_F(ResourceProducer, TripsRunningAtOnceNeverGiveMoreThanTheTotal) {
    LoadCamp(Source("Yard", "Yard"));
    CountingProducer& yard = *At("World/Yard");
    yard.resourceGiven.clear(); // registering looked wood up already
    // Marks wood as used up, so that parts are the last line and running out of them empties the
    // whole source.
    yard.resourceGiven.insert(kWood, 10);
    std::vector<std::shared_ptr<Trip>> trips;
    for (int i = 0; i < 3; ++i)
        trips.push_back(Ask(yard, kParts, 6));
    // All three trips end in this step, and each is settled against what the one before it left: 6
    // leaves 4, the second gets those 4, and the third gets 0. The third must still answer,
    // although the source has been emptied by then.
    engine_->Advance(1.1);
    std::vector<std::pair<float, float>> got;
    for (auto& t : trips) {
        ASSERT_TRUE(t->done);
        got.emplace_back(t->given, t->remain);
    }
    EXPECT_EQ(got, (std::vector<std::pair<float, float>>{{6, 4}, {4, 0}, {0, 0}}));
    EXPECT_FLOAT_EQ(yard.resourceGiven.at(kParts), 10);
    // Every trip that found the source empty empties it again, and schedules its own recovery.
    EXPECT_EQ(yard.emptied, 2);
    // Goes past the 30 s recovery time of both emptyings, which fell in the same step.
    engine_->Advance(31);
    EXPECT_EQ(yard.recovered, 2);
}

TEST_F(ResourceProducer, TotalScalesWithLevelWhenTheSourceSaysSo) {
    struct Case {
        bool dependsOnLevel;
        int level;
        float total;
    };
    // Level 3 changes nothing while the flag is off. With it on, the total is 10 times the level,
    // so level 1 gives the plain 10 and level 3 gives 30.
    const Case cases[] = {{false, 3, 10}, {true, 1, 10}, {true, 3, 30}};
    LoadCamp(Source("Yard", "Yard"));
    CountingProducer& yard = *At("World/Yard");
    for (const Case& c : cases) {
        yard.isMaxCountDependsOnLevel = c.dependsOnLevel;
        yard.level = c.level;
        // Forgets what the previous row gave, so each row drains a full source. The largest total,
        // 30, takes eight trips, well within the limit of Drain.
        yard.resourceGiven.clear();
        float sum = 0;
        for (float g : Drain(yard, kWood, 4, 2.1))
            sum += g;
        EXPECT_FLOAT_EQ(sum, c.total) << c.dependsOnLevel << " level " << c.level;
        EXPECT_EQ(yard.GetResourceProduceCount(kWood), 4) << "the per-trip amount is never scaled";
    }
}

TEST_F(ResourceProducer, RequirementsOfEarlierLinesBlockLaterOnes) {
    struct Case {
        const char* what;
        int benchLevel;
        float partsInStore;
        int storeLevel;
        bool enabled;
        bool wood;
        bool food;
    };
    // Lines are checked in asset order, wood before food. In the first row the 10 parts would be
    // enough for food, yet food is refused because the wood line ahead of it is not met.
    const Case cases[] = {
        {"bench too low blocks both lines", 1, 10, 1, true, false, false},
        {"everything met", 2, 10, 1, true, true, true},
        {"too few parts", 2, 4, 1, true, true, false},
        {"parts in a storage not built", 2, 10, 0, true, true, false},
        {"disabled", 2, 10, 1, false, false, false},
    };
    LoadCamp(Source("Gated", "Gated"));
    CountingProducer& gated = *At("World/Gated");
    auto* bench = At<SimpleCraftItem>("Craft/Bench");
    auto* store = At<SimpleStorage>("Craft/Store");
    for (const Case& c : cases) {
        bench->level = c.benchLevel;
        // The storage is set to built while it is filled and only then gets the level of the row,
        // so the unbuilt case has its 10 parts inside and fails because of the level alone.
        store->level = 1;
        // Empties the storage first, since otherwise the parts of earlier rows would add up and
        // the row with 4 would pass.
        store->SetCollectedList({});
        store->ReceiveResource(kParts, c.partsInStore, false);
        store->level = c.storeLevel;
        gated.isEnable = c.enabled;
        EXPECT_EQ(gated.CanProduce(kWood), c.wood) << c.what;
        EXPECT_EQ(gated.CanProduce(kFood), c.food) << c.what;
        // Parts appear in this asset only as a requirement for food, and that must not make them
        // something the source can produce.
        EXPECT_FALSE(gated.CanProduce(kParts)) << c.what << ": not a line of this source";
    }
}

TEST_F(ResourceProducer, RegistrationWaitsForTheSaveToLoad) {
    LoadCamp(Source("Yard", "Yard") + "," + Source("Gated", "Gated"), "DeferredSaver");
    // Looks the saver up by its base type, which also finds the deferred one.
    auto* saver = engine_->scene().FindObjectOfType<SavingManager>();
    At("World/Yard")->SetEnable(true); // again, before the load: still one registration per line
    engine_->Advance(1);
    EXPECT_TRUE(Registered().empty());
    saver->isSavingDataLoadComplete = true;
    // One frame after the flag is set must be enough for the waiting sources to register.
    engine_->Frame(1.0 / 60);
    // The gated source's first line waits on the workbench, and so does its second.
    EXPECT_EQ(Registered(), (Pairs{{kWood, "Yard"}, {kParts, "Yard"}}));
    // New registrations leave the list marked as unsorted, so its order here is that of
    // registering and not of priority.
    EXPECT_FALSE(manager_->isResourceListSorted);
}

TEST_F(ResourceProducer, DisablingKeepsRegistrationsAndEnablingAddsThemAgain) {
    LoadCamp(Source("Yard", "Yard"));
    CountingProducer& yard = *At("World/Yard");
    yard.SetEnable(false);
    // Gives the change a frame to take effect before the list is read.
    engine_->Frame(1.0 / 60);
    // Disabling leaves the list as it was. It is CanProduce that turns the source down, so whoever
    // reads the list has to ask it.
    EXPECT_EQ(Registered().size(), 2u);
    EXPECT_FALSE(yard.CanProduce(kWood));
    manager_->RemoveResourceProducerFromList(kWood, &yard);
    manager_->RemoveResourceProducerFromList(kWood, &yard); // absent: nothing
    EXPECT_EQ(Registered(), (Pairs{{kParts, "Yard"}}));
    yard.SetEnable(true);
    engine_->Frame(1.0 / 60);
    // Enabling appends both lines without looking for entries already there, so parts, which had
    // stayed in the list, now appear twice.
    EXPECT_EQ(Registered(), (Pairs{{kParts, "Yard"}, {kWood, "Yard"}, {kParts, "Yard"}}));
}

TEST_F(ResourceProducer, ATypeTheSourceDoesNotYieldAnswersSafely) {
    LoadCamp(Source("Yard", "Yard"));
    CountingProducer& yard = *At("World/Yard");
    EXPECT_EQ(yard.GetRemainResourceCount(kFood), 0);
    // A type without a line gets the stop distance 2, which differs from the 1.5 and 3 of the
    // asset, so a value taken from a wrong line would show.
    EXPECT_EQ(yard.GetStopDistance(kFood), 2);
    EXPECT_EQ(yard.GetResourceProduceCount(kFood), 0);
    EXPECT_EQ(yard.GetStopDistance(kParts), 3);
    auto trip = Ask(yard, kFood, 3);
    // No time has been advanced since the request, so the callback must have run inside
    // GetResource itself.
    EXPECT_TRUE(trip->done) << "nothing to wait for";
    EXPECT_EQ(trip->given, 0);
    EXPECT_EQ(trip->remain, 0);
    // Asking must not leave an entry for the foreign type, and its remaining 0 must not be taken
    // for the source running out.
    EXPECT_FALSE(yard.resourceGiven.contains(kFood));
    EXPECT_TRUE(yard.isEnable);
}

TEST_F(ResourceProducer, OnlySourcesOnTheReservedLayerAreClaimed) {
    LoadCamp(Source("Pile", "Yard") + "," + Source("Field", "Yard"));
    // Both sources use the same asset, so the layer is the one difference that can explain why the
    // pile is claimed and the field is not.
    engine_->scene().FindByPath("World/Pile")->SetLayer(AbstractResourceProducer::kReservedLayer);
    auto* a = At<AbstractResourceCollector>("Survivor A");
    auto* b = At<AbstractResourceCollector>("Survivor B");
    CountingProducer& pile = *At("World/Pile");
    CountingProducer& field = *At("World/Field");
    pile.Reserve(*a);
    // Reserving a source on another layer is accepted but has no effect, so callers need not check
    // the layer first.
    field.Reserve(*a);
    EXPECT_TRUE(pile.IsReservedByOther(b));
    // The holder itself is not refused, so it can go on using what it has claimed.
    EXPECT_FALSE(pile.IsReservedByOther(a));
    EXPECT_FALSE(field.IsReservedByOther(b));
    pile.ReleaseReservation(*b);
    EXPECT_TRUE(pile.IsReservedByOther(b)) << "only the holder releases";
    pile.ReleaseReservation(*a);
    EXPECT_FALSE(pile.IsReservedByOther(b));
}

TEST_F(ResourceProducer, SavedStateRestoresASourcePlacedInTheScene) {
    LoadCamp(Source("Yard", "Yard", R"(, "level": 2, "isMaxCountDependsOnLevel": true)") + "," +
             Source("Copy", "Yard"));
    CountingProducer& yard = *At("World/Yard");
    // Moves the source away from where the scene put it, so the saved position must come from the
    // transform at the time of saving.
    yard.transform().SetPosition({1, 2, 3});
    auto trip = Ask(yard, kWood, 4);
    engine_->Advance(2.1);
    ASSERT_TRUE(trip->done);
    ResourceProducerState s = yard.GetProducerState();
    EXPECT_EQ(s.id, "Yard");
    EXPECT_TRUE(s.isEnable);
    EXPECT_TRUE(s.isVisible);
    EXPECT_EQ(s.level, 2);
    EXPECT_FLOAT_EQ(s.resourceGiven.at(kWood), 4);
    EXPECT_EQ(s.pos, (Vector3Serialized{1, 2, 3}));
    EXPECT_EQ(s.producerType, ResourceProducerType::onScene);
    EXPECT_FALSE(s.producerContainerId.has_value());

    CountingProducer& copy = *At("World/Copy");
    // Set by hand so that the level from the state counts: level 2 makes the total 20, and the 4
    // already given leave 16.
    copy.isMaxCountDependsOnLevel = true;
    // The source was visible when saved. Changing this shows that restoring switches the object
    // itself off.
    s.isVisible = false;
    copy.RestoreProducerState(s);
    EXPECT_EQ(copy.GetRemainResourceCount(kWood), 16);
    EXPECT_FALSE(copy.gameObject().activeSelf());
}

TEST_F(ResourceProducer, SavedStateOfASpawnedSourceNamesItsKindContentsAndContainer) {
    // The id sits on the crate, two levels above the pile, and the bag between them has none. The
    // search for a container must go on past the direct parent.
    LoadCamp(R"({"name": "Crate", "components": [{"type": "IDHelper", "id": "crate-7"}], "children": [
        {"name": "Bag", "children": [)" +
             Source("Pile", "Yard", "", "SpawnedPile") + "]}]}");
    auto* pile = At<SpawnedPile>("World/Crate/Bag/Pile");
    pile->contents = {std::make_shared<CollectablesItemCount>(CollectablesItemCount{kFood, 3})};
    ResourceProducerState s = pile->GetProducerState();
    // The kind and the contents come from the extension interface, while a source without it is
    // saved as onScene.
    EXPECT_EQ(s.producerType, ResourceProducerType::loot);
    ASSERT_EQ(s.resourcesList.size(), 1u);
    EXPECT_EQ(*s.resourcesList[0], (CollectablesItemCount{kFood, 3}));
    EXPECT_EQ(s.producerContainerId, std::optional<std::string>("crate-7"));
}

} // namespace
} // namespace rh::test
