/*
 * Runs the updater on a small physics scene and judges it by the mesh that results, using path and
 * point queries. A helper object reports a change inside its trigger volume, the updater edits its
 * cached build sources and rebuilds a little later, and a counter on its completion event tells
 * how many rebuilds ran. Time moves only through the engine's Advance, so a test must settle after
 * a change before it queries the mesh. The last test calls the source collection directly.
 */
#include "navigation/GeometryHelperForNavMeshUpdater.h"
#include "navigation/NavMeshUpdater.h"
#include "platform/engine/Engine.h"
#include "platform/io/Log.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshModifier.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/recast/RecastNavigation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/scene/Transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace rh {
namespace {

// A power of two has an exact binary value, so adding up frames brings no rounding error: 0.5 s is
// 32 frames.
constexpr double kFrame = 1.0 / 64.0;

// A 40 x 40 ground cut by a wall along z = 0 with a 4-unit gap in the middle, and the updater.
class NavMeshUpdaterTest : public ::testing::Test {
protected:
    NavMeshUpdaterTest() {
        RecastNavigation::Options o;
        o.workerThreads = 2;
        // The engine owns the navigation system; this pointer is only borrowed for queries.
        nav = &engine.AddSystem(std::make_unique<RecastNavigation>(o));
        Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
        // Centred at -11 and 18 wide, it spans x -20 to -2. Its twin spans 2 to 20, which leaves
        // the gap from -2 to 2. The ground's top lies at y = 0.
        Box("WallLeft", {-11, 1, 0}, {18, 2, 1});
        Box("WallRight", {11, 1, 0}, {18, 2, 1});
        surface = engine.scene().CreateGameObject("Surface")->AddComponent<NavMeshSurface>();
        surface->useGeometry = NavMeshCollectGeometry::PhysicsColliders;
        BoxCollider* world = Box("World", {0, 0, 0}, {44, 10, 44});
        // As a trigger it marks the area without becoming geometry; a solid box of this size would
        // enclose the whole scene.
        world->isTrigger = true;
        updater = engine.scene().CreateGameObject("NavMeshUpdater")->AddComponent<NavMeshUpdater>();
        updater->navMeshSurfacesList = {surface->RefAs<NavMeshSurface>()};
        updater->worldArea = world->RefAs<Collider>();
        // Subscribed before any frame runs, so the full rebuild at the start is counted too.
        updater->OnUpdateComplete.Add([this] { ++rebuilds; });
    }

    BoxCollider* Box(const std::string& name, Vector3 at, Vector3 size, GameObject* parent = nullptr) {
        GameObject* o = engine.scene().CreateGameObject(name);
        if (parent)
            o->SetParent(parent, true);
        // Placed after the parenting, so `at` is a world position for children as well.
        o->transform().SetPosition(at);
        auto* b = o->AddComponent<BoxCollider>();
        b->size = size;
        return b;
    }
    // An object with a trigger as its change volume and the helper.
    GeometryHelperForNavMeshUpdater* Helper(const std::string& name, Vector3 at, Vector3 size) {
        BoxCollider* bounds = Box(name, at, size);
        bounds->isTrigger = true;
        return bounds->gameObject().AddComponent<GeometryHelperForNavMeshUpdater>();
    }
    // The ends lie 10 units to either side of the wall, so a path exists only if the gap can be
    // walked.
    bool Open() { return nav->CalculatePath({0, 0, -10}, {0, 0, 10}, {}).has_value(); }
    // The small search radius keeps a blocked point from passing on account of mesh further away.
    bool Walkable(Vector3 p) { return nav->SamplePosition(p, 0.3f, {}).has_value(); }
    void Settle(double seconds = 0.5) { engine.Advance(seconds, kFrame); }
    // Compares plain pointers, so the collider is only identified and never used.
    static bool Holds(const std::vector<Ref<Collider>>& list, const Collider* c) {
        return std::any_of(list.begin(), list.end(), [&](const Ref<Collider>& r) { return r.Raw() == c; });
    }

    Engine engine{EngineOptions{}};
    RecastNavigation* nav = nullptr;
    NavMeshSurface* surface = nullptr;
    NavMeshUpdater* updater = nullptr;
    int rebuilds = 0;
};

TEST_F(NavMeshUpdaterTest, OpeningAGateDropsItsLeavesAndSurvivorsPathThroughAfterTheRebuild) {
    auto* gate = Helper("Gate", {0, 1, 0}, {5, 3, 2});
    // Two leaves, each 2 wide, fill the gap from -2 to 2 exactly, and the 5-unit volume of the
    // gate encloses both.
    Box("LeafL", {-1, 1, 0}, {2, 2, 1}, &gate->gameObject());
    Box("LeafR", {1, 1, 0}, {2, 2, 1}, &gate->gameObject());
    Settle();
    EXPECT_EQ(rebuilds, 1) << "the full rebuild at start";
    EXPECT_FALSE(Open());

    // The leaves swing open but keep their colliders: only the cache forgets them.
    gate->UpdateGeometry(false);
    EXPECT_TRUE(gate->collectedList.empty());
    // Half of the delay, to show that the change is not applied at once.
    engine.Advance(0.05, kFrame);
    EXPECT_FALSE(Open()) << "the local rebuild waits 0.1 s";
    Settle();
    EXPECT_EQ(rebuilds, 2);
    EXPECT_TRUE(Open());

    auto* agent = engine.scene().CreateGameObject("Survivor")->AddComponent<NavMeshAgent>();
    agent->Warp({0, 0, -10});
    ASSERT_TRUE(agent->SetDestination({0, 0, 10}));
    // The way is a straight 20 units, so ten seconds are enough at a little over 2 units a second.
    engine.Advance(10.0, kFrame);
    EXPECT_LT(Vector3::Distance(agent->transform().position(), {0, 0, 10}), 0.5f);
}

TEST_F(NavMeshUpdaterTest, AHideBlockSwapsItsGeometryAndTheSecondChangeDropsWhatTheFirstCollected) {
    // The volume covers x -4 to 4 and z -3 to 1, so it holds both the rubble in the gap and the
    // fence in front of it.
    auto* hide = Helper("Hide", {0, 1, -1}, {8, 3, 4});
    BoxCollider* rubble = Box("Rubble", {0, 1, 0}, {4, 2, 1}, &hide->gameObject());
    BoxCollider* fence = Box("Fence", {0, 1, -2}, {6, 2, 1}, &hide->gameObject());
    // Switched off before the first rebuild, so the starting mesh knows only the rubble.
    fence->gameObject().SetActive(false);
    Settle();
    EXPECT_FALSE(Walkable({0, 0, 0}));
    EXPECT_TRUE(Walkable({0, 0, -2}));

    rubble->gameObject().SetActive(false);
    fence->gameObject().SetActive(true);
    // With true the helper collects what is active inside its bounds now, which is the fence and
    // no longer the rubble.
    hide->UpdateGeometry(true);
    EXPECT_TRUE(Holds(hide->collectedList, fence));
    EXPECT_FALSE(Holds(hide->collectedList, rubble));
    Settle();
    EXPECT_TRUE(Walkable({0, 0, 0})) << "the rubble left the mesh";
    EXPECT_FALSE(Walkable({0, 0, -2})) << "the fence joined it";
    // The fence reaches from x -3 to 3, past both edges of the gap, and stands only 1 unit from
    // the wall, so it blocks the way in place of the rubble.
    EXPECT_FALSE(Open());

    // The fence stays where it is; the second change still drops it, as collected at the first.
    hide->UpdateGeometry(false);
    Settle();
    EXPECT_TRUE(Walkable({0, 0, -2}));
    EXPECT_TRUE(Open());
    // The one at the start and one for each of the two changes.
    EXPECT_EQ(rebuilds, 3);
}

TEST_F(NavMeshUpdaterTest, ExceptedCollidersNeverLeaveOrEnterThroughTheObject) {
    auto* gate = Helper("Gate", {0, 1, 0}, {5, 3, 2});
    BoxCollider* left = Box("LeafL", {-1, 1, 0}, {2, 2, 1}, &gate->gameObject());
    BoxCollider* right = Box("LeafR", {1, 1, 0}, {2, 2, 1}, &gate->gameObject());
    // Set before the first frame, so that the collection at the start already leaves this leaf
    // out.
    gate->exceptCollidersList = {right->RefAs<Collider>()};
    Settle();
    EXPECT_TRUE(Holds(gate->collectedList, left));
    EXPECT_FALSE(Holds(gate->collectedList, right));

    gate->UpdateGeometry(false);
    Settle();
    // Only the left half of the gap is free now: the same call dropped one leaf and passed over
    // the other.
    EXPECT_TRUE(Walkable({-1, 0, 0}));
    EXPECT_FALSE(Walkable({1, 0, 0})) << "the excepted leaf stays in the cache";

    gate->UpdateGeometry(true);
    EXPECT_FALSE(Holds(gate->collectedList, right));
    Settle();
    // The leaf never moved or went inactive, so a call with true finds it again.
    EXPECT_FALSE(Walkable({-1, 0, 0})) << "collected again inside the bounds";
}

TEST_F(NavMeshUpdaterTest, AnObjectWithoutItsOwnColliderCannotReportAChange) {
    auto* helper = engine.scene().CreateGameObject("Loose")->AddComponent<GeometryHelperForNavMeshUpdater>();
    Settle();
    // Capturing begins after the first rebuild, so the message found must come from the call
    // below.
    Log::Capture log;
    helper->UpdateGeometry(true);
    EXPECT_TRUE(log.Contains("Bounds collider not set"));
    Settle();
    // Still only the rebuild from the start: the rejected report scheduled none.
    EXPECT_EQ(rebuilds, 1);
}

TEST_F(NavMeshUpdaterTest, CollectingInsideBoundsAppliesModifiersAndLeavesOutAgentsAndObstacles) {
    Box("Crate", {5, 0.5f, 5}, {1, 1, 1});
    BoxCollider* mud = Box("Mud", {-5, 0.05f, 5}, {2, 0.1f, 2});
    mud->gameObject().AddComponent<NavMeshModifier>()->overrideArea = true;
    mud->gameObject().GetComponent<NavMeshModifier>()->area = 3;
    BoxCollider* hidden = Box("Hidden", {0, 0.5f, 5}, {1, 1, 1});
    hidden->gameObject().AddComponent<NavMeshModifier>()->ignoreFromBuild = true;
    BoxCollider* elsewhere = Box("OtherLayer", {2, 0.5f, 5}, {1, 1, 1});
    elsewhere->gameObject().SetLayer(5);
    elsewhere->gameObject().AddComponent<NavMeshModifier>()->ignoreFromBuild = true;
    Box("Walker", {1, 0.5f, 5}, {1, 1, 1})->gameObject().AddComponent<NavMeshAgent>();
    Box("Truck", {3, 0.5f, 5}, {1, 1, 1})->gameObject().AddComponent<NavMeshObstacle>();
    surface->layerMask = LayerMask::Everything; // the modifier on layer 5 counts too
    Settle();

    // Joins name and area, so one comparison checks which sources were taken, their order and the
    // area the modifier gave them.
    auto names = [&](const std::vector<NavMeshBuildSource>& v) {
        std::vector<std::string> out;
        for (auto& s : v)
            out.push_back(s.component->gameObject().name() + ":" + std::to_string(s.area));
        return out;
    };
    // Spans x -7 to 7 and z 3.5 to 6.5, which takes in all the small boxes and the ground but not
    // the walls at z = 0.
    const Bounds strip(Vector3(0, 0.5f, 5), Vector3(14, 2, 3));
    EXPECT_EQ(names(updater->CollectSources(*surface, strip)),
              (std::vector<std::string>{"Ground:0", "Crate:0", "Mud:3"}));

    // OtherLayer stays out for a different reason now: its modifier is disregarded, but its layer
    // is no longer collected. The truck comes in because obstacles are not skipped any more.
    surface->layerMask = ~LayerMask::Bit(5); // the modifier on layer 5 no longer counts
    surface->ignoreNavMeshObstacle = false;
    EXPECT_EQ(names(updater->CollectSources(*surface, strip)),
              (std::vector<std::string>{"Ground:0", "Crate:0", "Mud:3", "Truck:0"}));
}

} // namespace
} // namespace rh
