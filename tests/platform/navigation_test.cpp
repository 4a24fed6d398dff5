/*
 * Checks how an agent walks a given path, with exact numbers and no mesh: NullNavigation answers a
 * path request with just the start and the end. The fixture puts one agent at the origin with
 * speed 2; tests give it a destination, advance the engine and compare where it stands.
 * CornerNavigation replaces just the path, so the same walking code can be checked round a bend.
 * The last test asks the static NavMesh functions, which find the navigation system through the
 * engine that is alive.
 */
#include "platform/engine/Engine.h"
#include "platform/io/Log.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NullNavigation.h"

#include <gtest/gtest.h>

#include <memory>

namespace rh {
namespace {

constexpr double kFrame = 1.0 / 64.0; // sums of these are exact

void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Routes every path round a corner at (4, 0, 0), as a mesh with a wall in the way would.
class CornerNavigation : public NullNavigation {
public:
    std::optional<std::vector<Vector3>> CalculatePath(Vector3 from, Vector3 to,
                                                      const NavMeshQueryFilter&) override {
        return std::vector<Vector3>{from, {4, 0, 0}, to};
    }
};

class NavigationTest : public ::testing::Test {
protected:
    // The default argument lets gtest create the fixture without arguments, while a derived
    // fixture passes in its own system. The system is added before the agent, so it is there from
    // the agent's start.
    explicit NavigationTest(std::unique_ptr<NavigationSystem> nav = std::make_unique<NullNavigation>()) {
        engine.AddSystem(std::move(nav));
        agent = engine.scene().CreateGameObject("Survivor")->AddComponent<NavMeshAgent>();
        agent->speed = 2.0f;
    }
    Engine engine{EngineOptions{}};
    NavMeshAgent* agent = nullptr;
};

TEST_F(NavigationTest, AgentWalksStraightAtItsSpeedAndStopsAtTheStoppingDistance) {
    agent->stoppingDistance = 0.5f;
    ASSERT_TRUE(agent->SetDestination({10, 0, 0}));
    EXPECT_TRUE(agent->hasPath());
    EXPECT_FALSE(agent->pathPending());
    EXPECT_FLOAT_EQ(agent->remainingDistance(), 10.0f) << "known as soon as the path is";

    engine.Advance(1.0, kFrame);
    // There is no speeding up here: one second at speed 2 gives 2 units to within 0.0001.
    ExpectNear(agent->transform().position(), {2, 0, 0});
    EXPECT_NEAR(agent->remainingDistance(), 8.0f, 1e-4f);
    ExpectNear(agent->velocity(), {2, 0, 0});
    ExpectNear(agent->desiredVelocity(), {2, 0, 0});
    ExpectNear(agent->transform().forward(), {1, 0, 0}, 1e-3f);

    engine.Advance(4.0, kFrame); // 9.5 m would be reached at 4.75 s
    ExpectNear(agent->transform().position(), {9.5f, 0, 0});
    EXPECT_NEAR(agent->remainingDistance(), 0.5f, 1e-4f);
    ExpectNear(agent->velocity(), {0, 0, 0});
    ExpectNear(agent->desiredVelocity(), {0, 0, 0});
    ExpectNear(agent->destination(), {10, 0, 0});

    // The agent kept its path when it stopped, so a smaller stopping distance alone sends it on.
    // The last 0.5 units take 0.25 of the 0.5 seconds.
    agent->stoppingDistance = 0.0f;
    engine.Advance(0.5, kFrame);
    ExpectNear(agent->transform().position(), {10, 0, 0});
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
}

TEST_F(NavigationTest, StoppedOrPausedAgentsKeepTheirPathWithoutMoving) {
    ASSERT_TRUE(agent->SetDestination({0, 0, 10}));
    agent->isStopped = true;
    engine.Advance(1.0, kFrame);
    ExpectNear(agent->transform().position(), {0, 0, 0});
    EXPECT_TRUE(agent->hasPath());
    EXPECT_FLOAT_EQ(agent->remainingDistance(), 10.0f);

    agent->isStopped = false;
    engine.time().timeScale = 0.0f;
    engine.Advance(1.0, kFrame);
    ExpectNear(agent->transform().position(), {0, 0, 0});

    engine.time().timeScale = 1.0f;
    // The paused second is not made up: one second at speed 2 ends at z = 2.
    engine.Advance(1.0, kFrame);
    ExpectNear(agent->transform().position(), {0, 0, 2});
}

TEST_F(NavigationTest, WarpAndResetPathDropThePath) {
    ASSERT_TRUE(agent->SetDestination({10, 0, 0}));
    ASSERT_TRUE(agent->Warp({-3, 0, 7}));
    ExpectNear(agent->transform().position(), {-3, 0, 7});
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
    // Time has to pass here, since a leftover path would show only by moving the agent.
    engine.Advance(1.0, kFrame);
    ExpectNear(agent->transform().position(), {-3, 0, 7});

    ASSERT_TRUE(agent->SetDestination({0, 0, 7}));
    agent->ResetPath();
    EXPECT_FALSE(agent->hasPath());
    engine.Advance(1.0, kFrame);
    ExpectNear(agent->transform().position(), {-3, 0, 7});
}

TEST_F(NavigationTest, ADisabledAgentRefusesDestinationsAndComesBackWithoutItsOldPath) {
    ASSERT_TRUE(agent->SetDestination({10, 0, 0}));
    agent->SetEnabled(false);
    EXPECT_FALSE(agent->hasPath());
    {
        // The block limits the capture to the refused call, which must log exactly one error.
        Log::Capture log;
        EXPECT_FALSE(agent->SetDestination({5, 0, 0}));
        EXPECT_EQ(log.ErrorCount(), 1);
    }
    agent->transform().SetPosition({1, 0, 1}); // carried to a seat meanwhile
    agent->SetEnabled(true);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->hasPath());
    ExpectNear(agent->transform().position(), {1, 0, 1});
    EXPECT_TRUE(agent->SetDestination({1, 0, 3}));
}

class CornerNavigationTest : public NavigationTest {
protected:
    CornerNavigationTest() : NavigationTest(std::make_unique<CornerNavigation>()) {}
};

TEST_F(CornerNavigationTest, AgentFollowsEveryCornerOfItsPath) {
    ASSERT_TRUE(agent->SetDestination({4, 0, 3}));
    // 4 units to the corner and 3 from there, counted along the path; the straight line to the
    // target would be 5.
    EXPECT_FLOAT_EQ(agent->remainingDistance(), 7.0f);
    engine.Advance(2.5, kFrame); // 5 m: round the corner and 1 m on
    ExpectNear(agent->transform().position(), {4, 0, 1});
    EXPECT_NEAR(agent->remainingDistance(), 2.0f, 1e-4f);
    ExpectNear(agent->desiredVelocity(), {0, 0, 2});
}

TEST(NavMeshQueries, NullNavigationPlacesPointsWhereTheyAreAndWithoutItNothingIsFound) {
    {
        Engine engine{EngineOptions{}};
        // An engine without a navigation system gives no hit, just as having no engine does at the
        // end.
        EXPECT_FALSE(NavMesh::SamplePosition({1, 2, 3}, 5.0f));
        engine.AddSystem(std::make_unique<NullNavigation>());
        auto hit = NavMesh::SamplePosition({1, 2, 3}, 5.0f, NavMesh::AllAreas);
        ASSERT_TRUE(hit);
        ExpectNear(hit->position, {1, 2, 3});
        EXPECT_EQ(hit->distance, 0.0f);
        auto path = NavMesh::CalculatePath({0, 0, 0}, {3, 0, 4});
        ASSERT_TRUE(path);
        EXPECT_EQ(path->size(), 2u);
    }
    EXPECT_FALSE(NavMesh::SamplePosition({1, 2, 3}, 5.0f)) << "no engine";
}

} // namespace
} // namespace rh
