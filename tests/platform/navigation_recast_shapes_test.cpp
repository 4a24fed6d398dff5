#include "../TestCaseNames.h"
#include "platform/engine/Engine.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/recast/RecastNavigation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Transform.h"

#include <gtest/gtest.h>

#include <memory>

namespace rh {
namespace {

// A 6 x 2 x 6 block turned on a flat ground: the ground it stands on is gone, the ground a little
// beyond its turned sides stays, wherever that falls inside or outside its axis-aligned bounds.
struct TurnedBlockCase {
    const char* name;
    Vector3 euler;
};

class RecastTurnedBlockTest : public ::testing::TestWithParam<TurnedBlockCase> {};

TEST_P(RecastTurnedBlockTest, CoversExactlyItsOwnFootprint) {
    Engine engine{EngineOptions{}};
    RecastNavigation::Options o;
    o.workerThreads = 2;
    auto* nav = &engine.AddSystem(std::make_unique<RecastNavigation>(o));
    auto box = [&](Vector3 at, Vector3 size, Quaternion rotation) {
        GameObject* g = engine.scene().CreateGameObject("Box");
        g->transform().SetPosition(at);
        g->transform().SetRotation(rotation);
        g->AddComponent<BoxCollider>()->size = size;
    };
    box({0, -0.5f, 0}, {40, 1, 40}, Quaternion::identity());
    const Quaternion turn = Quaternion::Euler(GetParam().euler);
    box({0, 1, 0}, {6, 2, 6}, turn);
    engine.scene().CreateGameObject("Surface")->AddComponent<NavMeshSurface>()->useGeometry =
        NavMeshCollectGeometry::PhysicsColliders;

    // Points given in the block's own frame, taken to the ground below.
    auto ground = [&](float x, float z) {
        Vector3 p = turn * Vector3(x, 0, z);
        p.y = 0;
        return nav->SamplePosition(p, 0.4f, {});
    };
    for (Vector3 inside : {Vector3(0, 0, 0), Vector3(2.2f, 0, 2.2f), Vector3(-2.2f, 0, 1.5f)})
        EXPECT_FALSE(ground(inside.x, inside.z)) << "under (" << inside.x << ", " << inside.z << ")";
    for (Vector3 beyond : {Vector3(4.5f, 0, 0), Vector3(0, 0, -4.5f), Vector3(-4.5f, 0, 2)})
        EXPECT_TRUE(ground(beyond.x, beyond.z)) << "beside (" << beyond.x << ", " << beyond.z << ")";
}

INSTANTIATE_TEST_SUITE_P(Turns, RecastTurnedBlockTest,
                         ::testing::Values(TurnedBlockCase{"Straight", {0, 0, 0}},
                                           TurnedBlockCase{"Quarter", {0, 90, 0}},
                                           TurnedBlockCase{"Diagonal", {0, 45, 0}},
                                           TurnedBlockCase{"Odd", {0, 17, 0}},
                                           TurnedBlockCase{"TiltedSlightly", {8, 30, 0}}),
                         test::NamedBy<&TurnedBlockCase::name>());

} // namespace
} // namespace rh
