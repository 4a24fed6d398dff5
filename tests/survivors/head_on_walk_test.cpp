// Two survivors that meet head-on at the corner of an obstacle, each walking through the spot the other
// stands on: the crowd pushes them into each other for ever unless one of them gives way.
#include "SurvivorCamp.h"

#include "platform/navigation/NavMeshAgent.h"

namespace rh::test {
namespace {

class HeadOnWalk : public SurvivorCamp {};

TEST_F(HeadOnWalk, SurvivorsMeetingHeadOnAtAnObstaclesCornerBothGetWhereTheyGo) {
    // A felled tree's stump, and where each of the two is going: one round the stump's corner to its
    // far side, the other past the first and away to the south.
    LoadCamp(2, R"({"name": "Stump", "position": [-12, 0, 12], "components": [
                      {"type": "CapsuleCollider", "radius": 0.4, "height": 3, "center": [0, 1.5, 0]}]},
                   {"name": "Behind", "position": [-11.93, 0, 12.81]},
                   {"name": "Away", "position": [-13, 0, 5.4]})");
    HumanCollector* round = Person(1);
    HumanCollector* past = Person(2);
    ASSERT_TRUE(round->agent->Warp({-10.9f, 0, 12.33f}));
    ASSERT_TRUE(past->agent->Warp({-10.95f, 0, 13.03f}));
    Run(0.1);
    round->isBusy = past->isBusy = true;
    round->MoveToTarget(engine_->scene().FindByPath("World/Behind"), 0);
    past->MoveToTarget(engine_->scene().FindByPath("World/Away"), 0);
    EXPECT_TRUE(RunUntil([&] { return !round->IsOnTheWay() && !past->IsOnTheWay(); }, 30))
        << "round the stump: " << round->agent->remainingDistance()
        << " left; past it: " << past->agent->remainingDistance() << " left";
}

} // namespace
} // namespace rh::test
