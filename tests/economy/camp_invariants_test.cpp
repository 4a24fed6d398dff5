// The camp's invariants: each rule is told, with the object and its values, when the camp breaks it, and
// what the economy allows (an upgrade's deliveries, a stock it left behind being used up) is no break.
#include "../survivors/SurvivorCamp.h"
#include "../ui/FirstLevelTest.h"

#include "core/world/CampInvariants.h"
#include "economy/AbstractStorage.h"
#include "platform/navigation/NavMeshAgent.h"
#include "survivors/CollectResourceTask.h"

#include <functional>
#include <set>

namespace rh::test {
namespace {

constexpr ResourceType kWood = ResourceType::buildingMaterial;

class CampInvariantsTest : public SurvivorCamp {
protected:
    CampInvariants& Checks() { return AddCampInvariants(*engine_).invariants; }
    const InvariantBreak* Found(const std::string& rule, const std::string& object) {
        for (const auto& b : Checks().breaks())
            if (b.rule == rule && b.object == object)
                return &b;
        return nullptr;
    }
    static void Deliver(AbstractStorage& storage, float count) { GiveStock(storage, kWood, count); }
};

TEST_F(CampInvariantsTest, EachRuleIsToldWithTheObjectAndTheValuesThatBrokeIt) {
    expectInvariantBreaks_ = true;
    struct Case {
        std::string rule, object, detail;
        std::function<void()> breakIt;
    };
    const Case cases[] = {
        {"stock", "Store", "buildingMaterial held -5",
         [this] { At<AbstractStorage>("Craft/Store")->ReceiveResource(kWood, -5, false); }},
        {"capacity", "Store", "buildingMaterial held 45 above its capacity 30",
         [this] { Deliver(*At<AbstractStorage>("Craft/Store"), 45); }},
        {"conservation", "buildingMaterial", "held 5 where 0 is accounted for",
         [this] { At<AbstractStorage>("Craft/Store")->ReceiveResource(kWood, 5, false); }},
        {"busy", "Survivor 1", "with no assignment",
         [this] {
             Person(1)->isBusy = true;
             Run(CampInvariants::kStallBound + 2 * CampInvariants::kWorkSampling);
         }},
        {"busy", "Survivor 1", "without coming nearer than",
         [this] {
             // Sent away by a move job, it cannot take a step.
             Person(1)->agent->isStopped = true;
             auto walk = std::make_shared<CollectResourceTask>();
             walk->collectorActionType = CollectorActionType::move;
             walk->needCollectorsCount = 1;
             walk->target = RefTo(engine_->scene().FindByPath("World/Spot"));
             Manager().CreateMoveTask(walk);
             Run(CampInvariants::kStallBound + 2 * CampInvariants::kWorkSampling);
         }},
        {"waiting", "Bench", "buildingMaterial that Heap gives",
         [this] {
             // A job nobody is given: the free survivor never asks for work.
             Person(1)->isBusy = true;
             auto job = std::make_shared<CollectResourceTask>();
             auto* bench = At<ItemImprovement>("Craft/Bench");
             job->SOData = bench->GetSOData();
             job->itemImprovement = bench->RefAs<ItemImprovement>();
             Manager().AddNewResourceTask(job, {});
             Person(1)->isBusy = false;
             Person(1)->idleReportInterval = 1e9f;
             Run(CampInvariants::kStallBound + 2 * CampInvariants::kWorkSampling);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule + ": " + c.detail);
        engine_.reset();
        log_.Clear();
        LoadCamp(1, Source("Heap", "Heap", 0, 10) + R"(,{"name": "Spot", "position": [20, 0, 20]})");
        AddCampInvariants(*engine_).everyTick = true; // stalls are timed from tick to tick
        Checks().Check(*engine_);
        ASSERT_EQ(Checks().breakCount(), 0) << "a fresh camp keeps every rule";
        c.breakIt();
        Checks().Check(*engine_);
        const InvariantBreak* b = Found(c.rule, c.object);
        ASSERT_NE(b, nullptr) << log_.Text();
        EXPECT_NE(b->detail.find(c.detail), std::string::npos) << b->detail;
        EXPECT_TRUE(log_.Contains("invariant broken: " + c.rule + ": " + c.object + ": ")) << log_.Text();
        nlohmann::json verdict;
        Checks().Write(verdict);
        EXPECT_FALSE(verdict["ok"].get<bool>());
    }
}

// Every survivor a bedroom brings is named "Survivor(Clone)": the walks of two of them are watched apart,
// or the nearest distance one came to its goal would count against the other's long walk.
TEST_F(CampInvariantsTest, WalksOfSurvivorsSharingANameAreWatchedApart) {
    LoadCamp(2, Source("Heap", "Heap", 0, 10) +
                    R"(,{"name": "Far", "position": [-20, 0, 20]},{"name": "Near", "position": [3, 0, 0]})");
    AddCampInvariants(*engine_).everyTick = true;
    HumanCollector* slow = Person(1);
    HumanCollector* held = Person(2);
    slow->gameObject().SetName("Survivor(Clone)");
    held->gameObject().SetName("Survivor(Clone)");
    // One walks a long way slowly but steadily; the other is held for a while a few steps from its goal,
    // then arrives.
    held->agent->isStopped = true;
    for (HumanCollector* p : {slow, held})
        p->isBusy = true;
    slow->MoveToTarget(engine_->scene().FindByPath("World/Far"), 0);
    held->MoveToTarget(engine_->scene().FindByPath("World/Near"), 0);
    for (double t = 0; t < CampInvariants::kStallBound + 40; t += kTick) {
        slow->agent->speed = 0.3f; // the walk's own pace would be reset by its animation
        if (t >= 20 && held->agent->isStopped)
            held->agent->isStopped = false;
        if (t >= 30)
            held->isBusy = false; // arrived long since: nothing more to do
        Run(kTick);
    }
    ASSERT_GT(slow->agent->remainingDistance(), 1.0f) << "still on its long walk";
    EXPECT_EQ(Checks().breakCount(), 0)
        << (Checks().breaks().empty() ? "" : Checks().breaks().front().detail);
}

// The checks look at the walks once a second: a survivor that sets out on its next walk as it arrives may
// be seen on the way at every look, and never nearer to the end than early in the first walk.
TEST_F(CampInvariantsTest, ASurvivorSettingOutAgainAsItArrivesIsNoStall) {
    LoadCamp(1, R"({"name": "East", "position": [3, 0, -4]},{"name": "West", "position": [-3, 0, -4]})");
    AddCampInvariants(*engine_).everyTick = true;
    HumanCollector* walker = Person(1);
    walker->isBusy = true;
    GameObject* ends[] = {engine_->scene().FindByPath("World/East"),
                          engine_->scene().FindByPath("World/West")};
    int walks = 0;
    for (double t = 0; t < CampInvariants::kStallBound + 20; t += kTick) {
        if (!walker->IsOnTheWay())
            walker->MoveToTarget(ends[walks++ % 2], 0);
        Run(kTick);
    }
    ASSERT_GT(walks, 10) << "it walked to and fro";
    EXPECT_EQ(Checks().breakCount(), 0)
        << (Checks().breaks().empty() ? "" : Checks().breaks().front().detail);
}

TEST_F(CampInvariantsTest, AnUpgradesDeliveriesMayPassTheCapacityAndWhatTheyLeaveMayOnlyShrink) {
    expectInvariantBreaks_ = true;
    LoadCamp(0, "");
    auto* store = At<AbstractStorage>("Craft/Store");
    Checks().Check(*engine_);
    store->isInImproveProgress = true;
    Deliver(*store, 40);
    Checks().Check(*engine_);
    store->isInImproveProgress = false;
    Checks().Check(*engine_);
    store->TakeStorageResource(kWood, 5);
    Checks().Check(*engine_);
    EXPECT_EQ(Checks().breakCount(), 0) << log_.Text();
    Deliver(*store, 3);
    Checks().Check(*engine_);
    const InvariantBreak* b = Found("capacity", "Store");
    ASSERT_NE(b, nullptr) << "38 held after 35 is a stock above the capacity that grew";
    EXPECT_NE(b->detail.find("and the 35 it had"), std::string::npos) << b->detail;
}

using CheckCommand = FirstLevelTest;

TEST_F(CheckCommand, PrintsTheVerdictAsJsonAndFailsOnceTheCampBreaksARule) {
    expectInvariantBreaks_ = true;
    // On from the first tick in every build (release builds start with the checks off).
    ASSERT_TRUE(Run("check on")) << err.str();
    ASSERT_TRUE(Run("advance 30")) << err.str();
    ASSERT_TRUE(Run("check")) << err.str();
    nlohmann::json verdict = nlohmann::json::parse(out.str());
    EXPECT_TRUE(verdict["ok"].get<bool>());
    EXPECT_EQ(verdict["breaks"].size(), 0u);
    EXPECT_GE(verdict["checks"].get<long>(), 1);
    EXPECT_GT(verdict["resources"]["buildingMaterial"]["taken"].get<double>(), 0) << verdict.dump();

    ASSERT_TRUE(Run("check off")) << err.str();
    EXPECT_FALSE(nlohmann::json::parse(out.str())["everyTick"].get<bool>());
    EXPECT_FALSE(Run("check sometimes"));
    EXPECT_NE(err.str().find("check takes nothing, on or off"), std::string::npos) << err.str();

    // Seven units that came from nowhere, into a store that is full by now.
    Comp<AbstractStorage>("Craft/Storages/BuildingMaterialStorage")->ReceiveResource(kWood, 7, false);
    EXPECT_FALSE(Run("check"));
    EXPECT_NE(err.str().find("the camp broke"), std::string::npos) << err.str();
    verdict = nlohmann::json::parse(out.str());
    EXPECT_FALSE(verdict["ok"].get<bool>());
    std::set<std::string> rules;
    for (const auto& b : verdict["breaks"]) {
        EXPECT_EQ(b["object"], b["rule"] == "conservation" ? "buildingMaterial" : "BuildingMaterialStorage");
        rules.insert(b["rule"].get<std::string>());
    }
    EXPECT_TRUE(rules.count("conservation")) << verdict.dump();
}

} // namespace
} // namespace rh::test
