// A walk the crowd holds: a survivor that comes no nearer for two seconds and already stands by the end of
// its path counts as arrived, also when the standing point it was given lies inside an obstacle and the
// navigation ends the path at the obstacle's edge.
#include "SurvivorCamp.h"

#include "platform/navigation/NavMeshAgent.h"

namespace rh::test {
namespace {

class BlockedWalk : public SurvivorCamp {};

TEST_F(BlockedWalk, HeldBesideTheEndOfAPathMovedOutOfAnObstacleCountsAsArrived) {
    // A crate the survivors cannot walk into, its standing point at its centre.
    LoadCamp(1, R"({"name": "Crate", "position": [14, 0, 6], "components": [
                      {"type": "BoxCollider", "size": [3, 2, 3], "center": [0, 1, 0]}]})");
    HumanCollector* walker = Person(1);
    GameObject* crate = engine_->scene().FindByPath("World/Crate");
    walker->isBusy = true;
    walker->MoveToTarget(crate, 0);
    Run(0.2);
    NavMeshAgent& agent = *walker->agent;
    ASSERT_TRUE(agent.hasPath());
    const Vector3 end = agent.destination();
    ASSERT_GT(Vector3::Distance({end.x, 0, end.z}, {14, 0, 6}), 1.2f) << "the path ends at the crate's edge";
    // Held by colleagues about 0.8 short of the end of its path, further than that from the crate's centre.
    for (double t = 0; t < 30 && agent.remainingDistance() > 0.8f; t += kTick)
        Run(kTick);
    ASSERT_TRUE(walker->IsOnTheWay());
    ASSERT_GT(agent.remainingDistance(), 0.65f);
    for (double t = 0; t < 3; t += kTick) {
        agent.speed = 0; // held where it stands, its path kept
        Run(kTick);
    }
    EXPECT_FALSE(walker->IsOnTheWay()) << "it stands by its goal and works from there";
}

} // namespace
} // namespace rh::test
