// A walk the crowd holds: a survivor that comes no nearer for two seconds and already stands by the end of
// its path counts as arrived, also when the standing point it was given lies inside an obstacle and the
// navigation ends the path at the obstacle's edge.
#include "SurvivorCamp.h"

#include "platform/navigation/NavMeshAgent.h"
#include "sources/AbstractResourceProducer.h"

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

TEST_F(BlockedWalk, ASurvivorThatCannotGetToItsSourceFetchesFromAnother) {
    // The store keeps building material, so the idle survivor goes for it, to the nearer heap first.
    LoadCamp(1, Source("Near", "Heap", 8, -8) + "," + Source("Far", "Heap", -14, 6));
    HumanCollector* walker = Person(1);
    ASSERT_TRUE(RunUntil([&] { return walker->resourceProducer.Get() != nullptr; }, 5));
    ASSERT_EQ(walker->resourceProducer->gameObject().name(), "Near");
    NavMeshAgent& agent = *walker->agent;
    // Held on its way for good, as by a colleague in a passage too narrow to step aside in.
    const bool turned = RunUntil(
        [&] {
            agent.speed = 0;
            AbstractResourceProducer* p = walker->resourceProducer.Get();
            return p && p->gameObject().name() == "Far";
        },
        40);
    ASSERT_TRUE(turned) << "still walking to "
                        << (walker->resourceProducer ? walker->resourceProducer->gameObject().name()
                                                     : "nothing");
    // Let go, it fetches there.
    agent.speed = 3.5f;
    EXPECT_TRUE(RunUntil([&] { return walker->backpackCollectedCount > 0; }, 30));
    EXPECT_EQ(walker->resourceProducer->gameObject().name(), "Far");
}

} // namespace
} // namespace rh::test
