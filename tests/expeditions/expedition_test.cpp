// Expeditions on the shipped first level, driven through the runner as a player would: the garage's
// vehicles, the expedition panel, boarding, the drive out and back on the navigation mesh, the UTC wait
// (also while the game is closed), the loot left on the vehicles, and the save.
#include "../core/CampChecks.h"
#include "../ui/LevelRunTest.h"
#include "economy/AbstractStorage.h"
#include "economy/ItemImprovement.h"
#include "expeditions/AbstractTransport.h"
#include "expeditions/ExpeditionHandler.h"
#include "expeditions/ExpeditionTransportManager.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "sources/AbstractResourceProducer.h"
#include "survivors/AbstractResourceCollector.h"
#include "survivors/HumanCraft.h"

#include <gtest/gtest.h>

namespace rh::test {
namespace {

// Each test changes the camp through the helpers here and then reads the state back from the same
// transport manager. The predicates are polled by AdvanceUntil while simulated time runs, so they
// only look and change nothing.
class ExpeditionRun : public LevelRunTest {
protected:
    void SetUp() override {
        LevelRunTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone. Without this check
        // the lines below would go on with a level that did not start.
        if (HasFatalFailure())
            return;
        ASSERT_NE(Manager(), nullptr);
        // The fuel depot is built in the camp before fuel can be kept, and so before anyone goes out.
        Comp<ItemImprovement>("Craft/Storages/FuelStorage")->level = 1;
    }
    // Null when the registered transport service is of another class, which SetUp checks once so
    // that the tests can use the result directly.
    ExpeditionTransportManager* Manager() {
        return dynamic_cast<ExpeditionTransportManager*>(SharedService<AbstractTransportManager>());
    }
    AbstractTransport* Vehicle(int i) { return Manager()->GetTransportList().at(i); }
    ItemImprovement* Garage() { return Comp<ItemImprovement>("Craft/Garage"); }
    AbstractStorage* Store(ResourceType type) {
        return SharedService<Main>()->GetStorageWithThisResource(type);
    }
    // Despite the name of the call, this is the amount stored and not the free room: it reads 0
    // once 9 of 9 fuel are spent.
    float Held(ResourceType type) { return Store(type)->GetStorageFillingSpace(type); }
    // The garage as built to `level`, and the stores the loot goes to.
    void Prepare(int garageLevel, float fuel) {
        // The reason is given here because the next line would otherwise crash on a level that
        // lacks the object.
        ASSERT_NE(Garage(), nullptr) << "the level has no garage";
        Garage()->level = garageLevel;
        // The level is written straight into the field, so the number of vehicles shown has to be
        // recomputed by hand afterwards.
        Manager()->CalculatePickupsCount();
        Comp<ItemImprovement>("Craft/Storages/FoodStorage")->level = 1;
        // The fuel is added to what the store holds, not set. The tests that count on exactly 9
        // rely on the level starting with none.
        if (fuel > 0)
            GiveStock(*Store(ResourceType::fuel), ResourceType::fuel, fuel);
        // The hub reads the button's state on its next frame.
        ASSERT_TRUE(Run("advance 0.1"));
    }
    int Seated() {
        int n = 0;
        for (AbstractTransport* v : Manager()->GetTransportList())
            n += static_cast<int>(v->GetCollectorsList().size());
        return n;
    }
    // Vehicles with nobody aboard are skipped, since they stay behind. The final Seated() check
    // keeps the answer false when all are empty, where the loop alone would pass. A survivor who
    // never found a seat does not hold it back.
    bool AllAtExpeditionPoint() {
        for (AbstractTransport* v : Manager()->GetTransportList())
            if (!v->GetCollectorsList().empty() && v->stateIndex != 2)
                return false;
        return Seated() > 0;
    }
    // Stricter than the check above: empty vehicles must be in state 0 as well, and the manager
    // must have closed the expedition. It also holds before a start, so it means "returned" only
    // after the departure has been seen.
    bool AllHome() {
        for (AbstractTransport* v : Manager()->GetTransportList())
            if (v->stateIndex != 0 || !v->GetCollectorsList().empty())
                return false;
        return !Manager()->isInProcess;
    }
    // Also true before any loot exists, so a test first asserts that a vehicle carries a source
    // and only then waits for this.
    bool LootEmptied() {
        for (AbstractTransport* v : Manager()->GetTransportList())
            if (v->CarriedSource())
                return false;
        return true;
    }
    // Sends `count` survivors and waits until they wait at the expedition point.
    void SendAndArrive(int count) {
        ASSERT_TRUE(Run("expedition " + std::to_string(count))) << err.str();
        ASSERT_TRUE(AdvanceUntil([&] { return AllAtExpeditionPoint(); }, 90)) << Dump();
    }
    // The first report is copied before the second command runs, because both write to the same
    // stream. After "<<" in an assertion this is evaluated only on failure, so passing tests do
    // not run the two commands.
    std::string Dump() {
        Run("vehicles");
        std::string text = out.str();
        Run("camp");
        return text + out.str();
    }
};

TEST_F(ExpeditionRun, OneVehicleIsShownPerSixGarageLevels) {
    struct Case {
        int level;
        bool first, second;
    };
    // The cases sit on both sides of each step: 1 and 6 show one vehicle, 7 and 12 show two. Level
    // 13 would round up to three, and the two vehicles simply stay shown.
    for (const Case c : {Case{0, false, false}, Case{1, true, false}, Case{6, true, false},
                         Case{7, true, true}, Case{12, true, true}, Case{13, true, true}}) {
        Garage()->level = c.level;
        Manager()->CalculatePickupsCount();
        EXPECT_EQ(Manager()->IsShown(*Vehicle(0)), c.first) << "garage level " << c.level;
        EXPECT_EQ(Manager()->IsShown(*Vehicle(1)), c.second) << "garage level " << c.level;
    }
}

TEST_F(ExpeditionRun, ThePanelOffersWhatFuelGarageSurvivorsAndSeatsAllow) {
    // The level has three survivors, 3 fuel a survivor, six authored seats a vehicle.
    struct Case {
        int garage;
        float fuel;
        int expected;
    };
    // The smallest limit wins. Fuel 10 pays for 10 / 3 = 3 survivors, garage level 2 allows two,
    // fuel 2 pays for nobody, 30 fuel at level 5 leaves the three survivors as the limit, and
    // level 1 allows one.
    for (const Case c : {Case{5, 10, 3}, Case{2, 30, 2}, Case{5, 2, 0}, Case{5, 30, 3}, Case{1, 30, 1}}) {
        Garage()->level = c.garage;
        Manager()->CalculatePickupsCount();
        AbstractStorage* fuel = Store(ResourceType::fuel);
        const float held = Held(ResourceType::fuel);
        // The cases share one store, so each moves the stock from where the last one left it: 10
        // to 30 adds 20, then 30 to 2 spends 28.
        if (held < c.fuel)
            GiveStock(*fuel, ResourceType::fuel, c.fuel - held);
        else
            fuel->SpendResource(ResourceType::fuel, held - c.fuel);
        EXPECT_EQ(Manager()->MaxExpeditionSurvivors(), c.expected)
            << "garage " << c.garage << ", fuel " << c.fuel;
    }
    // Checked by itself because seats never decide a case above: even the one vehicle shown up to
    // garage level 6 has room for all three survivors.
    EXPECT_EQ(Vehicle(0)->SeatCount(), 6);
}

TEST_F(ExpeditionRun, ThePanelShowsFuelTimeAndLootOfTheChoice) {
    Prepare(5, 10);
    // The button is clicked rather than the manager called, so this also covers the way from the
    // hub to the panel.
    ASSERT_TRUE(Run("click \"Canvas/HubBar/ExpeditionButton\"")) << err.str();
    const std::string ui = DumpUi();
    // The panel opens on the largest choice: 10 fuel is enough for all three, with 1 left over.
    EXPECT_NE(ui.find("Count  text \"3/3\""), std::string::npos) << ui;
    EXPECT_NE(ui.find("Value  text \"9\""), std::string::npos) << "3 survivors × 3 fuel\n" << ui;
    EXPECT_NE(ui.find("Value  text \"00:03:00\""), std::string::npos) << "3 × 60 s\n" << ui;
    ASSERT_TRUE(Run("click \"Canvas/PopupFolder/ExpeditionPanel(Clone)/Window/CancelBtn\"")) << err.str();
    // A little time passes before the lookup, so that the closed popup can leave the scene.
    ASSERT_TRUE(Run("advance 0.1"));
    EXPECT_EQ(Obj("Canvas/PopupFolder/ExpeditionPanel(Clone)"), nullptr);
    // Opening the panel and cancelling must not start anything.
    EXPECT_FALSE(Manager()->isInProcess);
}

// Both levels have the garage and its vehicles at the same spots; the second reaches them through its
// own yard.
class ExpeditionOnLevel : public ExpeditionRun, public ::testing::WithParamInterface<const char*> {
protected:
    // The test parameter is the scene name, so each TEST_P of this fixture runs once on every
    // level listed below.
    void Configure(RunOptions& o) override { o.scene = GetParam(); }
};

TEST_P(ExpeditionOnLevel, SurvivorsBoardDriveAwayComeBackParkAndTheLootIsStored) {
    Prepare(5, 9);
    const Vector3 home = Vehicle(0)->transform().position();
    // Parts may already be in store, so the gain is measured against this figure at the end.
    const float parts = Held(ResourceType::parts);
    ASSERT_TRUE(Run("expedition 3")) << err.str();
    EXPECT_EQ(Manager()->status, "Boarding");
    ASSERT_TRUE(AdvanceUntil([&] { return Seated() == 3; }, 60)) << Dump();
    // 9 fuel less 3 × 3 leaves nothing, and it is already gone by the time the last survivor is
    // seated.
    EXPECT_FLOAT_EQ(Held(ResourceType::fuel), 0) << "3 fuel a survivor went";
    ASSERT_TRUE(AdvanceUntil([&] { return AllAtExpeditionPoint(); }, 60)) << Dump();
    const Vector3 point = SharedService<ExpeditionHandler>()->transform().position();
    EXPECT_LT(Vector3::Distance(Vehicle(0)->transform().position(), point), 1.5f);
    // Three survivors take 3 × 60 = 180 s. The margin covers the time between the start of the
    // wait and the poll that notices the arrival.
    EXPECT_NEAR(Manager()->RemainingSeconds(), 180, 3);
    ASSERT_TRUE(Run("advance 60"));
    EXPECT_NEAR(Manager()->RemainingSeconds(), 120, 3) << "the wait counts on the simulated UTC clock";
    // Eight characters fit a time such as 00:01:59. Only the prefix is compared, as the exact
    // second depends on when the wait began.
    EXPECT_EQ(Manager()->status.size(), 8u) << Manager()->status;
    EXPECT_EQ(Manager()->status.substr(0, 4), "00:0") << "the button shows the time left";
    EXPECT_FALSE(Manager()->GetButtonState());

    ASSERT_TRUE(AdvanceUntil([&] { return AllHome(); }, 200, 1)) << Dump();
    EXPECT_EQ(Manager()->status, "GO!");
    EXPECT_LT(Vector3::Distance(Vehicle(0)->transform().position(), home), 1.0f) << "parked in its spot";
    // Boarding takes survivors out from under this object, so a count of three shows that each was
    // put back.
    EXPECT_EQ(Obj("Collectors")->childCount(), 3) << "everybody got out";
    ASSERT_NE(Vehicle(0)->CarriedSource(), nullptr);
    EXPECT_TRUE(Vehicle(0)->CarriedSource()->isEnable) << "the loot is handed to the camp";
    EXPECT_FALSE(Manager()->GetButtonState()) << "the loot must be collected first";

    // The camp used its material meanwhile, so that the yard has room for what came back.
    Store(ResourceType::buildingMaterial)
        ->SpendResource(ResourceType::buildingMaterial, Held(ResourceType::buildingMaterial));
    ASSERT_TRUE(AdvanceUntil([&] { return LootEmptied(); }, 300, 2)) << Dump();
    ASSERT_TRUE(Run("advance 20"));
    // Each of the three brings 8 building material and 4 parts, so at least 24 and 12 arrive; 0.01
    // allows for float rounding. The material store was emptied above, so its total can be
    // compared directly.
    EXPECT_GE(Held(ResourceType::buildingMaterial), 3 * 8 - 0.01f);
    EXPECT_GE(Held(ResourceType::parts) - parts, 3 * 4 - 0.01f);
    // With the loot gone from the vehicles, the next expedition may be started.
    EXPECT_TRUE(Manager()->GetButtonState());
}

INSTANTIATE_TEST_SUITE_P(Levels, ExpeditionOnLevel, ::testing::Values("Scene_0", "Scene_1"));

// A vehicle away and its survivors come back from the save; the wait is counted from the first start,
// whatever the clock did while the game was closed.
class ExpeditionSaved : public ExpeditionRun, public ::testing::WithParamInterface<double> {};

TEST_P(ExpeditionSaved, AReloadAfterTheReturnTimeBringsTheVehiclesBackWithTheirLoot) {
    Prepare(5, 9);
    SendAndArrive(2);
    ASSERT_TRUE(Run("save")) << err.str();
    // Only the clock moves and no frame runs, which stands for the time the game is closed.
    runner->engine().simulatedClock()->Advance(GetParam());
    ASSERT_TRUE(Run("load")) << err.str();
    ASSERT_TRUE(Run("advance 0.5"));
    EXPECT_EQ(Seated(), 2) << "the seated survivors are restored in their vehicle\n" << Dump();
    EXPECT_TRUE(Manager()->isInProcess);
    ASSERT_TRUE(AdvanceUntil([&] { return AllHome(); }, 60, 1)) << "it returns at once\n" << Dump();
    ASSERT_NE(Vehicle(0)->CarriedSource(), nullptr) << Dump();
    EXPECT_TRUE(Vehicle(0)->CarriedSource()->isEnable);
    // The two who went and the one who stayed at home.
    EXPECT_EQ(Obj("Collectors")->childCount(), 3);
}

// Two survivors are away for 2 × 60 = 120 s, so 200 s is just past the return and two days is far
// past it. Both must end the same way.
INSTANTIATE_TEST_SUITE_P(ClosedFor, ExpeditionSaved, ::testing::Values(200.0, 2 * 86400.0));

TEST_F(ExpeditionRun, AReloadWhileAwayResumesTheWaitFromTheFirstStart) {
    Prepare(5, 9);
    SendAndArrive(3);
    ASSERT_TRUE(Run("advance 30"));
    ASSERT_TRUE(Run("save")) << err.str();
    runner->engine().simulatedClock()->Advance(50);
    ASSERT_TRUE(Run("load")) << err.str();
    // The timer is not expected to run right after loading, so the remaining time is read only
    // once it is active.
    ASSERT_TRUE(AdvanceUntil([&] { return Manager()->expeditionTimer.isTimerActive(); }, 60)) << Dump();
    EXPECT_TRUE(AllAtExpeditionPoint());
    // 180 - 30 - 50 leaves 100 s, with 5 s to spare. A wait started afresh by the load would show
    // about 180 and fail.
    EXPECT_LT(Manager()->RemainingSeconds(), 180 - 30 - 50 + 5) << Dump();
    // The poll above may use up to 60 s of the 100 s, which leaves 40 as the lowest sound value.
    EXPECT_GT(Manager()->RemainingSeconds(), 40);
}

TEST_F(ExpeditionRun, AStartStoredInTheFutureIsClampedToOneExpedition) {
    Prepare(5, 9);
    SendAndArrive(3);
    ASSERT_TRUE(Run("save")) << err.str();
    // The clock is moved back ten days while the game is closed.
    auto* clock = runner->engine().simulatedClock();
    // The stored start now lies ten days ahead of the clock. Counted as it stands, the wait would
    // last those ten days and the expedition on top.
    clock->Set(clock->UtcNow() - TimeSpan::FromTicks(10 * TimeSpan::kTicksPerDay));
    ASSERT_TRUE(Run("load")) << err.str();
    ASSERT_TRUE(AdvanceUntil([&] { return Manager()->expeditionTimer.isTimerActive(); }, 60)) << Dump();
    // One full expedition of three is 180 s, and the half second is tolerance.
    EXPECT_LE(Manager()->RemainingSeconds(), 180.5f) << Dump();
    ASSERT_TRUE(AdvanceUntil([&] { return AllHome(); }, 240, 2)) << Dump();
}

TEST_F(ExpeditionRun, ASurvivorWithNoSeatLeftStaysInTheCamp) {
    // Both vehicles shown, each with one authored seat: the third survivor finds no seat anywhere.
    Prepare(7, 9);
    for (int i = 0; i < 2; ++i) {
        GameObject* seats = Vehicle(i)->pointsFolder.Get();
        // Starts at 1 to keep the first seat. Counting upwards works because destroyed children
        // stay in the list until a later frame; the advance below lets them go before the seats
        // are counted.
        for (int s = 1; s < seats->childCount(); ++s)
            runner->engine().scene().Destroy(seats->GetChild(s));
    }
    ASSERT_TRUE(Run("advance 0.1"));
    ASSERT_EQ(Vehicle(0)->SeatCount(), 1);
    EXPECT_EQ(Manager()->MaxExpeditionSurvivors(), 2) << "the panel counts the authored seats";
    // Called on the manager directly, because the panel would offer no more than two and this test
    // needs a third to be asked for.
    Manager()->CreateTransportTarget(TrasportTargetType::expedition, 3);
    ASSERT_TRUE(AdvanceUntil([&] { return AllAtExpeditionPoint(); }, 90)) << Dump();
    EXPECT_EQ(Seated(), 2);
    ASSERT_EQ(Obj("Collectors")->childCount(), 1) << "the one without a seat is still in the camp";
    const auto* left = Obj("Collectors")->GetChild(0)->GetComponent<AbstractResourceCollector>();
    ASSERT_NE(left, nullptr);
    // True for a survivor who still holds a collecting task and has finished walking to its
    // target, which is how one stuck beside a full vehicle would look.
    const bool toVehicle = left->managerParams && left->managerParams->collectResourceTask &&
                           left->managerParams->collectorActionType == CollectorActionType::moveFinished;
    EXPECT_FALSE(toVehicle) << "it is not left standing by a vehicle it cannot enter";
    // 9 less 2 × 3: the third survivor was asked for but not charged.
    EXPECT_FLOAT_EQ(Held(ResourceType::fuel), 3) << "fuel is paid for those who went";
}

TEST_F(ExpeditionRun, TheBotSendsAnExpeditionWhenTheFuelAllowsAndKeepsOneSurvivorHome) {
    Prepare(5, 9);
    ASSERT_TRUE(Run("autoplay 6")) << err.str();
    // 9 fuel would pay for all three, so the two sent show that the bot holds one back and is not
    // limited by fuel.
    EXPECT_NE(out.str().find("bot: send 2 survivors on an expedition"), std::string::npos) << out.str();
    EXPECT_TRUE(Manager()->isInProcess);
    EXPECT_EQ(Manager()->collectorsCount, 2);
}

TEST_F(ExpeditionRun, TheExpeditionSkillShortensTheTimeButNeverBelowZero) {
    auto* skills =
        dynamic_cast<HumanCraft*>(SharedService<Main>()->GetCraftItemImprovement(ResourceType::human));
    ASSERT_NE(skills, nullptr);
    const float levels = skills->SkillValue("levelCount", 0);
    ASSERT_GT(levels, 0);
    ExpeditionHandler* handler = SharedService<ExpeditionHandler>();
    struct Case {
        float skill, expected; // of 60 s
    };
    // The time falls in proportion to the skill: half the levels turn 60 s into 30, all of them
    // into 0. Two levels beyond the maximum would give a negative time without the clamp.
    for (const Case c : {Case{0, 60}, Case{levels / 2, 30}, Case{levels, 0}, Case{levels + 2, 0}}) {
        skills->collectorCraftData.expeditionLevel = static_cast<int>(c.skill);
        // The tolerance is the worth of one level, since the cast drops a fraction. With 5 levels,
        // half is 2.5 and becomes 2, giving 36 s where 30 is expected, within the 12 allowed.
        EXPECT_NEAR(handler->CalculateTime(60), c.expected, 60 / levels)
            << "skill " << c.skill << " of " << levels;
        EXPECT_GE(handler->CalculateTime(60), 0);
    }
    // Set before the panel opens, so that the text it shows is worked out from the excess level.
    skills->collectorCraftData.expeditionLevel = static_cast<int>(levels) + 2;
    Prepare(5, 9);
    ASSERT_TRUE(Run("click \"Canvas/HubBar/ExpeditionButton\"")) << err.str();
    const std::string ui = DumpUi();
    EXPECT_NE(ui.find("Value  text \"00:00:00\""), std::string::npos)
        << "the panel shows no time, not a negative one\n"
        << ui;
}

} // namespace
} // namespace rh::test
