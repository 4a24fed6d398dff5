// A zombie guarding its container: it walks between its points, stands while a loot panel is shown,
// stops for good once the opening is ordered, then turns at most a degree a frame towards the first
// survivor within reach and attacks it.
#include "../sources/SourcesFixture.h"

#include "platform/animation/Animator.h"
#include "platform/navigation/NavMeshAgent.h"
#include "sources/ClickablesContainersHandler.h"
#include "sources/SmallLootContainer.h"
#include "survivors/Zombie.h"

#include <cmath>

namespace rh::test {
namespace {

// Runs a zombie, the crate it guards and two survivors on a real navigation mesh, and judges it by
// position, yaw and animator flags after simulated time. The tests set its state from outside, by
// showing a panel, ordering the crate opened or moving a survivor, then let frames pass. Launch
// must come first in each test, since it builds the world the accessors look into.
class Zombies : public SourcesFixture {
protected:
    void SetUp() override {
        SourcesFixture::SetUp();
        WriteContent("assets/Crate.json", R"({"type": "ResourceProducerSO", "itemsList": [
            {"produceResourceType": "parts", "produceCount": 1, "maxProduceCount": 3, "produceTime": 1}],
            "additionalParamsList": [{"paramName": "OpenTime", "value": "5"}]})");
    }
    // The ground box is 1 high and centred at -0.5, so its top lies at height 0, where the crate
    // and the zombie stand. The zombie starts midway between its points at x -6 and 6, on the line
    // z 2, so its walk shows in x alone.
    void Launch() {
        LoadCamp(
            R"({"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [60, 1, 60]}]},
            {"name": "NavMesh", "components": [{"type": "NavMeshSurface"}]},
            {"name": "Crate", "position": [0, 0, 0], "components": [{"type": "SmallLootContainer", "SOData": "Crate",
                "isNeedTap": true, "id": "crate"}], "children": [
                {"name": "Zombie", "position": [0, 0, 2], "components": [{"type": "Zombie", "point1": "World/Crate/A",
                    "point2": "World/Crate/B"}, {"type": "NavMeshAgent", "speed": 1, "stoppingDistance": 0.2},
                    {"type": "Animator"}]},
                {"name": "A", "position": [-6, 0, 2]}, {"name": "B", "position": [6, 0, 2]}]})",
            "{}", 2);
        // The survivors are parked more than 20 units from the zombie's path, well out of reach,
        // so that none is attacked until a test moves it.
        for (int i = 0; i < 2; ++i)
            Survivor(i)->transform().SetPosition({-20.0f - static_cast<float>(i), 0, -20});
        engine_->Advance(0.5); // the first bake
    }
    // Looked up by path on each call instead of being kept, so the accessors still work after a
    // test discards the engine and launches again.
    Zombie& Z() { return *At<Zombie>("World/Crate/Zombie"); }
    SmallLootContainer& Crate() { return *At<SmallLootContainer>("World/Crate"); }
    Vector3 Where() { return Z().transform().position(); }
    float Yaw() { return Z().transform().eulerAngles().y; }
    bool Attacking() { return Z().animator->GetBool("Attack"); }
};

TEST_F(Zombies, StandsStillWhileALootPanelIsShownAndWalksOnWhenItCloses) {
    Launch();
    engine_->Advance(1.0);
    const Vector3 walked = Where();
    EXPECT_GT(walked.x, 0.3f) << "on its way to the second point";
    EXPECT_TRUE(Z().animator->GetBool("Run"));

    auto& handler = *SharedService<ClickablesContainersHandler>();
    // Point A's object serves as the panel because it is active in the scene.
    handler.lootContainerPanel = engine_->scene().FindByPath("World/Crate/A")->ref(); // any panel shown
    engine_->Advance(1.0);
    // The first second leaves room for slowing down, up to 0.25 units; the next one must show
    // practically no movement.
    EXPECT_LT(Vector3::Distance(Where(), walked), 0.25f) << "it brakes and stands";
    const Vector3 stood = Where();
    engine_->Advance(1.0);
    EXPECT_LT(Vector3::Distance(Where(), stood), 0.01f);
    EXPECT_FALSE(Z().animator->GetBool("Run"));

    handler.lootContainerPanel.Reset();
    engine_->Advance(1.0);
    EXPECT_GT(Where().x, stood.x + 0.3f) << "walks on to the same point";

    // Back and forth: past the second point it turns round for the first.
    engine_->Advance(12.0);
    EXPECT_EQ(Z().targetPoint.Get(), Z().point1.Get());
}

TEST_F(Zombies, OnceTheOpeningIsOrderedItHaltsForGoodAndAttacksOnlyWithinReach) {
    struct Case {
        float distance;
        bool attacked;
    };
    // The reach is strictly less than 3 units: 2.9 is attacked, exactly 3.0 is not.
    for (const Case c : {Case{2.9f, true}, Case{3.0f, false}}) {
        SCOPED_TRACE(c.distance);
        // Halting is final, so each case needs a fresh world; a zombie halted in the first case
        // could not show the change again.
        engine_.reset();
        Launch();
        engine_->Advance(1.0);
        Crate().CreateOpenContainerTask();
        ASSERT_TRUE(Crate().IsInHackProcess());
        engine_->Advance(0.5);
        EXPECT_TRUE(Z().IsHalted());
        EXPECT_EQ(Z().targetPoint.Get(), nullptr);
        // Round numbers, so that 3 units are exactly 3 in floats.
        Z().agent->Warp({1, Where().y, 2});
        const Vector3 here = Where();
        // Placed at the zombie's own height and z, so the distance is purely along x.
        Survivor(0)->transform().SetPosition(here + Vector3{c.distance, 0, 0});
        ASSERT_FLOAT_EQ(Vector3::Distance(Survivor(0)->transform().position(), here), c.distance);
        engine_->Advance(0.1);
        EXPECT_EQ(Attacking(), c.attacked);
        EXPECT_EQ(Z().attackingTr.Get(), c.attacked ? &Survivor(0)->gameObject() : nullptr);
        engine_->Advance(2.0);
        EXPECT_LT(Vector3::Distance(Where(), here), 0.01f) << "it never walks again";
    }
}

// The turn is measured as an absolute amount, because with the target straight behind either
// direction is equally short.
TEST_F(Zombies, TurnsTowardsItsTargetAtMostADegreeAFrame) {
    Launch();
    Crate().CreateOpenContainerTask();
    engine_->Advance(0.1);
    const Vector3 here = Where();
    const Vector3 forward = Z().transform().forward();
    // A survivor straight behind it, 2 units away.
    Survivor(0)->transform().SetPosition(here - forward * 2.0f);
    engine_->Frame(1.0 / 60);
    ASSERT_TRUE(Attacking());
    for (int frame = 0; frame < 30; ++frame) {
        const float before = Yaw();
        engine_->Frame(1.0 / 60);
        float turned = std::fabs(Yaw() - before);
        // Yaw wraps at 360: going from 359.5 to 0.5 gives a raw difference of 359, which this
        // turns back into 1.
        turned = std::min(turned, 360 - turned);
        EXPECT_LE(turned, 1.0f + 1e-3f) << "frame " << frame;
        // The lower bound shows that it keeps turning; the upper bound alone would also pass for a
        // zombie standing still.
        EXPECT_GT(turned, 0.5f) << "frame " << frame;
    }
    // The target moves to its right side: it keeps turning towards it, still a degree a frame.
    Survivor(0)->transform().SetPosition(here + Z().transform().right() * 2.0f);
    const float before = Yaw();
    engine_->Frame(1.0 / 60);
    float turned = std::fabs(Yaw() - before);
    EXPECT_NEAR(std::min(turned, 360 - turned), 1.0f, 1e-3f);
}

} // namespace
} // namespace rh::test
