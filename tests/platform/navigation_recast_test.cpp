/*
 * Drives the Recast navigation through a real Engine, one fixed frame at a time, on a small level
 * made of box colliders. GateLevel sets up that level with short helpers; the fixture builds a
 * fresh one for each test, and RunCrowd builds its own. Tests either ask the mesh directly for
 * points and paths or put agents on it and advance the engine. A rebuild follows one order:
 * collect the sources, start the update, then run a frame, since the old mesh answers until the
 * swap.
 */
#include "platform/engine/Engine.h"
#include "platform/io/Log.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/recast/RecastNavigation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace rh {
namespace {

constexpr double kFrame = 1.0 / 64.0;

// A 40 x 40 ground with a wall across z = 0 whose middle 4 units are a gate.
struct GateLevel {
    GateLevel() {
        RecastNavigation::Options o;
        o.workerThreads = 2;
        // The engine takes over the system, so nav and the pointers set below are borrowed and
        // last only as long as engine does.
        nav = &engine.AddSystem(std::make_unique<RecastNavigation>(o));
        // The top face lies at y = 0 (centre -0.5 plus half the height 1), which is why the tests
        // place agents at y = 0. The ground reaches from -20 to 20 both ways.
        Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
        // The three boxes close the ground from edge to edge: x from -20 to -2, 2 to 20, and the
        // gate's -2 to 2. Each is 1 deep, so its faces stand at z = -0.5 and 0.5.
        Box("WallLeft", {-11, 1, 0}, {18, 2, 1});
        Box("WallRight", {11, 1, 0}, {18, 2, 1});
        gate = Box("Gate", {0, 1, 0}, {4, 2, 1});
        surface = engine.scene().CreateGameObject("Surface")->AddComponent<NavMeshSurface>();
        surface->useGeometry = NavMeshCollectGeometry::PhysicsColliders;
    }

    BoxCollider* Box(const std::string& name, Vector3 center, Vector3 size) {
        GameObject* o = engine.scene().CreateGameObject(name);
        o->transform().SetPosition(center);
        auto* b = o->AddComponent<BoxCollider>();
        b->size = size;
        return b;
    }
    NavMeshAgent* Agent(Vector3 at) {
        GameObject* o = engine.scene().CreateGameObject("Survivor");
        o->transform().SetPosition(at);
        return o->AddComponent<NavMeshAgent>();
    }
    std::vector<NavMeshBuildSource> Sources() { return nav->CollectSources(surface->CollectRequest()); }
    // Updates the surface's existing navMeshData, which stays null until the mesh is first needed.
    // A test must therefore have queried the mesh or run an agent on it before calling this.
    std::shared_ptr<AsyncOperation> Rebuild(std::vector<NavMeshBuildSource> sources) {
        return nav->UpdateNavMeshDataAsync(surface->navMeshData, nav->GetSettingsByID(0), std::move(sources),
                                           surface->BuildBounds());
    }
    // True only for a route that reaches b. With the gate closed it is false across the wall,
    // although an agent's SetDestination to the far side still succeeds and leads it up to the
    // gate.
    bool PathExists(Vector3 a, Vector3 b) { return nav->CalculatePath(a, b, {}).has_value(); }

    Engine engine{EngineOptions{}};
    RecastNavigation* nav = nullptr;
    NavMeshSurface* surface = nullptr;
    BoxCollider* gate = nullptr;
};

class RecastNavTest : public ::testing::Test, public GateLevel {};

TEST_F(RecastNavTest, TheMeshIsBuiltWhenFirstNeededAndAnswersSamplesWithinTheirRadius) {
    EXPECT_EQ(surface->navMeshData, nullptr);
    EXPECT_TRUE(nav->HasMesh());
    ASSERT_NE(surface->navMeshData, nullptr);

    struct Case {
        Vector3 at;
        float radius;
        bool found;
        const char* what;
    } cases[] = {
        {{5, 0, 5}, 1.0f, true, "on the ground"},
        {{5, 3, 5}, 5.0f, true, "above, within reach"},
        {{5, 3, 5}, 2.0f, false, "above, out of reach"},
        {{0, 1, 0}, 5.0f, true, "inside the gate: the nearest free ground"},
        {{0, 1, 0}, 0.5f, false, "inside the gate, small radius"},
        {{80, 0, 0}, 5.0f, false, "far off the level"},
        {{5, 0, 5}, -1.0f, false, "negative radius"},
    };
    for (const Case& c : cases) {
        auto hit = nav->SamplePosition(c.at, c.radius, {});
        EXPECT_EQ(hit.has_value(), c.found) << c.what;
        if (hit && c.found) {
            EXPECT_LE(hit->distance, c.radius) << c.what;
            EXPECT_NEAR(hit->distance, Vector3::Distance(hit->position, c.at), 1e-4f) << c.what;
            EXPECT_NEAR(hit->position.y, 0.0f, 0.3f) << c.what;
            // For points at z = 0 the hit must lie more than 0.9 from the wall's middle line: 0.5
            // of wall and at least 0.4 of clearance. For the others the bound is -0.5, which
            // passes for any z.
            EXPECT_GT(std::fabs(hit->position.z), 0.5f + (c.at.z == 0 ? 0.4f : -1.0f)) << c.what;
        }
    }
}

TEST_F(RecastNavTest, RemovingTheGateLetsAnAgentThroughOnlyOnceTheRebuildIsSwappedIn) {
    const Vector3 south(0, 0, -10), north(0, 0, 10);
    EXPECT_FALSE(PathExists(south, north)) << "the gate closes the wall";
    auto sources = Sources();
    std::erase_if(sources, [&](const NavMeshBuildSource& s) { return s.component.Raw() == gate; });
    auto op = Rebuild(sources);
    ASSERT_NE(op, nullptr);
    EXPECT_FALSE(op->IsDone()) << "never done in the frame that started it";
    EXPECT_FALSE(PathExists(south, north)) << "the old mesh stays in use until the swap";
    engine.Frame(kFrame);
    EXPECT_TRUE(op->IsDone());
    auto path = nav->CalculatePath(south, north, {});
    ASSERT_TRUE(path);
    EXPECT_NEAR(path->front().z, -10.0f, 0.3f);
    EXPECT_NEAR(path->back().z, 10.0f, 0.3f);

    NavMeshAgent* agent = Agent(south);
    agent->stoppingDistance = 0.5f;
    ASSERT_TRUE(agent->SetDestination(north));
    // The path is planned in a later frame here, so the agent accepts the target before it has a
    // route.
    EXPECT_TRUE(agent->pathPending());
    engine.Advance(12.0, kFrame);
    EXPECT_FALSE(agent->pathPending());
    EXPECT_LT(Vector3::Distance(agent->transform().position(), north), 0.8f);
    EXPECT_LE(agent->remainingDistance(), 0.5f);
    EXPECT_EQ(agent->desiredVelocity(), Vector3::zero());
}

TEST_F(RecastNavTest, ABuildingDroppedOnStandingAgentsLeavesNoneStuck) {
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j)
            agents.push_back(Agent({-12.5f + static_cast<float>(i), 0, -12.5f + static_cast<float>(j)}));
    engine.Frame(kFrame);
    for (auto* a : agents)
        ASSERT_TRUE(a->isOnNavMesh());

    Box("Building", {-10, 1.5f, -10}, {8, 3, 8}); // covers every agent
    auto op = Rebuild(Sources());
    engine.Frame(kFrame);
    ASSERT_TRUE(op->IsDone());
    // Open ground 4 units beyond the building's edge at z = -14. A path to it shows that an agent
    // was not left on a cut-off patch.
    const Vector3 target(-10, 0, -18);
    for (auto* a : agents) {
        Vector3 p = a->transform().position();
        EXPECT_TRUE(a->isOnNavMesh());
        // Being clear on one axis is enough: (-14.5, -9) is outside, because 4.5 is past the half
        // width of 4 although z is only 1 from the centre.
        EXPECT_TRUE(std::fabs(p.x + 10) >= 4.0f || std::fabs(p.z + 10) >= 4.0f) << "outside the building";
        EXPECT_NEAR(p.y, 0.0f, 0.3f) << "on the ground, not the roof";
        EXPECT_TRUE(PathExists(p, target));
    }
}

TEST_F(RecastNavTest, AnObstacleCutsTheGroundWhileSwitchedOn) {
    // No Rebuild is needed: the mesh is not built before the PathExists below, and by then the
    // gate is already off.
    gate->gameObject().SetActive(false);
    EXPECT_TRUE(PathExists({0, 0, -10}, {0, 0, 10}));
    GameObject* truck = engine.scene().CreateGameObject("Truck");
    truck->transform().SetPosition({0, 1, 0});
    auto* obstacle = truck->AddComponent<NavMeshObstacle>();
    obstacle->size = {4, 2, 2};
    engine.Frame(kFrame); // the cut starts
    engine.Frame(kFrame); // and is swapped in
    EXPECT_FALSE(PathExists({0, 0, -10}, {0, 0, 10}));
    obstacle->SetEnabled(false);
    engine.Frame(kFrame);
    engine.Frame(kFrame);
    EXPECT_TRUE(PathExists({0, 0, -10}, {0, 0, 10}));
}

TEST_F(RecastNavTest, AgentsStopWarpAndSurviveBeingDisabledAndCarried) {
    gate->gameObject().SetActive(false);
    NavMeshAgent* agent = Agent({-5, 0, -10});
    agent->speed = 2.0f;
    ASSERT_TRUE(agent->SetDestination({-5, 0, 10}));
    engine.Advance(1.0, kFrame);
    const float left = agent->remainingDistance();
    // Round the wall end to the gap: 2 x sqrt(3.6^2 + 10^2) = 21.3 in all, 1.75 of it walked in a second.
    EXPECT_GT(left, 18.5f);
    // 21.3 less 1.75 is about 19.55, between the two bounds. A straight line through the wall
    // would leave only about 18.25 and fail the lower one.
    EXPECT_LT(left, 20.5f);
    EXPECT_NEAR(agent->desiredVelocity().Magnitude(), 2.0f, 0.1f);

    agent->isStopped = true;
    // Gives the agent time to come to rest, so that the second measured after it shows only drift
    // and not slowing down.
    engine.Advance(0.5, kFrame);
    const Vector3 held = agent->transform().position();
    engine.Advance(1.0, kFrame);
    EXPECT_LT(Vector3::Distance(agent->transform().position(), held), 0.01f);
    EXPECT_TRUE(agent->hasPath());
    agent->isStopped = false;

    ASSERT_TRUE(agent->Warp({8, 0, 8}));
    EXPECT_LT(Vector3::Distance(agent->transform().position(), {8, 0, 8}), 0.1f);
    EXPECT_FALSE(agent->hasPath());
    EXPECT_FALSE(agent->Warp({90, 0, 90})) << "nowhere near the mesh";

    GameObject* seat = engine.scene().CreateGameObject("Seat");
    seat->transform().SetPosition({12, 0, -12});
    // Switched off before it is carried, so that navigation does not steer the transform while the
    // seat holds it. Leaving the seat with true keeps the world position, so the agent comes back
    // at (12, 0, -12) and not at its last place on the mesh.
    agent->SetEnabled(false);
    agent->gameObject().SetParent(seat, false);
    agent->transform().SetLocalPosition({0, 0, 0});
    engine.Advance(0.5, kFrame);
    agent->gameObject().SetParent(nullptr, true);
    agent->SetEnabled(true);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_LT(Vector3::Distance(agent->transform().position(), {12, 0, -12}), 0.1f);
    ASSERT_TRUE(agent->SetDestination({12, 0, -6}));
    engine.Advance(5.0, kFrame);
    EXPECT_LT(Vector3::Distance(agent->transform().position(), {12, 0, -6}), 0.3f);
}

TEST_F(RecastNavTest, ASwapLeavesWalkersOffTheRebuiltTilesOnTheirWay) {
    NavMeshBuildSettings small = nav->GetSettingsByID(0);
    small.tileSize = 32; // tiles of about 5 units: the gate's rebuild stays near the wall
    nav->SetSettings(small);
    // Walks 30 units along z = -16, more than 15 away from the wall and so outside the tiles that
    // opening the gate changes.
    NavMeshAgent* far = Agent({-15, 0, -16});
    ASSERT_TRUE(far->SetDestination({15, 0, -16}));
    NavMeshAgent* through = Agent({0, 0, -4});
    ASSERT_TRUE(through->SetDestination({0, 0, 10})); // only as far as the closed gate, for now
    engine.Advance(1.0, kFrame);
    ASSERT_NEAR(far->velocity().Magnitude(), far->speed, 0.1f);

    auto sources = Sources();
    std::erase_if(sources, [&](const NavMeshBuildSource& s) { return s.component.Raw() == gate; });
    auto op = Rebuild(sources);
    engine.Frame(kFrame); // swapped in, after this frame's crowd update
    ASSERT_TRUE(op->IsDone());
    // The first crowd update on the new mesh. Before it, velocity would still show the pace from
    // the old one.
    engine.Frame(kFrame);
    // Placed again, it would start from a standstill (an eighth of its speed after one frame).
    EXPECT_NEAR(far->velocity().Magnitude(), far->speed, 0.1f) << "kept its pace through the swap";
    engine.Advance(8.0, kFrame);
    EXPECT_LT(Vector3::Distance(through->transform().position(), {0, 0, 10}), 0.8f)
        << "the path through the rebuilt tiles was planned again";
}

// A swap asks again for the targets of the agents whose way it touched; a target whose ground it changed
// is looked for again on the new mesh, not taken from before.
TEST_F(RecastNavTest, ATargetUnderANewBuildingIsLookedForAgainAfterTheSwap) {
    NavMeshBuildSettings small = nav->GetSettingsByID(0);
    small.tileSize = 32;
    nav->SetSettings(small);
    gate->gameObject().SetActive(false);
    const Vector3 target(8, 0, 12);
    NavMeshAgent* walker = Agent({-8, 0, -12});
    ASSERT_TRUE(walker->SetDestination(target));
    engine.Advance(0.5, kFrame);
    ASSERT_LT(Vector3::Distance(walker->destination(), target), 0.1f);

    Box("Building", {8, 1.5f, 12}, {6, 3, 6});
    auto op = Rebuild(Sources());
    engine.Frame(kFrame);
    ASSERT_TRUE(op->IsDone());
    const Vector3 d = walker->destination();
    EXPECT_TRUE(std::fabs(d.x - 8) >= 3.0f || std::fabs(d.z - 12) >= 3.0f)
        << "the destination is beside the building, not inside it: " << d.x << ", " << d.z;
    engine.Advance(10.0, kFrame);
    EXPECT_LT(Vector3::Distance(walker->transform().position(), d), 0.5f) << "and it gets there";
}

TEST_F(RecastNavTest, OnlyMovingAgentsSampleAvoidanceVelocities) {
    gate->gameObject().SetActive(false);
    NavMeshAgent* walker = Agent({-5, 0, -8});
    NavMeshAgent* idler = Agent({-4, 0, -8}); // never given a target
    NavMeshAgent* halted = Agent({5, 0, -8});
    walker->speed = halted->speed = 3.0f;
    ASSERT_TRUE(walker->SetDestination({-5, 0, -4}));
    ASSERT_TRUE(halted->SetDestination({5, 0, 8}));
    engine.Advance(0.25, kFrame);
    EXPECT_GT(nav->lastVelocitySamples(), 0) << "walking agents steer around each other";

    halted->isStopped = true;
    engine.Advance(3.0, kFrame); // the walker arrives
    ASSERT_LT(Vector3::Distance(walker->transform().position(), {-5, 0, -4}), 0.3f);
    EXPECT_EQ(nav->lastVelocitySamples(), 0) << "arrived, stopped and idle agents have nothing to sample";
    const Vector3 held = halted->transform().position();
    const Vector3 idle = idler->transform().position();

    halted->isStopped = false;
    // One frame is enough, because a stopped agent keeps its path and goes on without a new
    // SetDestination.
    engine.Advance(kFrame, kFrame);
    EXPECT_GT(nav->lastVelocitySamples(), 0) << "walking again";
    EXPECT_LT(Vector3::Distance(idler->transform().position(), idle), 1e-4f);
    EXPECT_GT(Vector3::Distance(halted->transform().position(), held), 0.0f);
}

// The same inputs twice, with avoidance between agents crossing each other and a rebuild on the way.
std::vector<Vector3> RunCrowd() {
    GateLevel run;
    run.gate->gameObject().SetActive(false);
    std::vector<NavMeshAgent*> agents;
    // Even agents start north, odd ones south, and each heads for the point mirrored through the
    // origin: agent 0 goes from (-6, 0, 8) to (6, 0, -8), agent 1 from (-5, 0, -8) to (5, 0, 8).
    // So their ways cross in the 4-unit gap.
    for (int i = 0; i < 12; ++i) {
        const float x = -6.0f + static_cast<float>(i);
        agents.push_back(run.Agent({x, 0, i % 2 ? -8.0f : 8.0f}));
        agents.back()->SetDestination({-x, 0, i % 2 ? 8.0f : -8.0f});
    }
    run.engine.Advance(1.0, kFrame);
    run.Box("Crate", {0, 0.5f, 3}, {3, 1, 3});
    auto op = run.Rebuild(run.Sources());
    run.engine.Advance(4.0, kFrame);
    std::vector<Vector3> out;
    for (auto* a : agents)
        out.push_back(a->transform().position());
    return out;
}

TEST(RecastNavDeterminism, TheSameInputsGiveTheSamePositions) {
    auto a = RunCrowd();
    auto b = RunCrowd();
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        // No tolerance: a result that depended on which of the two worker threads finished first
        // could differ in the last bits and fail here.
        EXPECT_EQ(a[i].x, b[i].x) << i;
        EXPECT_EQ(a[i].z, b[i].z) << i;
    }
    EXPECT_GT(Vector3::Distance(a[0], {-6, 0, 8}), 5.0f) << "the agents did move";
}

TEST(RecastNavFallback, WithoutASurfacePointsStandWhereTheyAre) {
    Engine engine{EngineOptions{}};
    auto& nav = engine.AddSystem(std::make_unique<RecastNavigation>());
    // With no surface there is nothing to sample, so the point comes back unchanged, height 2
    // included, and HasMesh stays false.
    auto hit = nav.SamplePosition({1, 2, 3}, 5.0f, {});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->position, Vector3(1, 2, 3));
    EXPECT_FALSE(nav.HasMesh());
}

} // namespace
} // namespace rh
