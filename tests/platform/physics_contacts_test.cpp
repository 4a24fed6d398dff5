/*
 * Drives the physics system through a real engine on a simulated clock and checks what it reports.
 * A test builds objects under a shared fixture, edits them, advances the engine in 0.02 s frames,
 * and then looks at ray and overlap answers, poses, velocities or a log of contact callbacks.
 * Listener components write their callbacks as text lines into one log owned by the fixture, so
 * comparing the whole log checks order, count and the absence of stray events at once. Edits need
 * a step before the check, because the physics system picks up changed poses, shapes and flags
 * when it steps. Random scenes and tables of cases cover the broad phase and pairs at rest.
 */
#include "../TestCaseNames.h"
#include "core/ColliderHelper.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace rh {
namespace {

using Log = std::vector<std::string>;

// Writes every contact callback of its object into a shared log: "<object> <event> <other object>".
class ContactLog : public Component {
public:
    // Borrowed from the fixture and set by Listen after the component exists; while it is null,
    // callbacks leave no line.
    Log* log = nullptr;
    std::vector<Collision> collisions; // OnCollisionEnter records, copied

    void OnTriggerEnter(Collider& o) override { Add("TriggerEnter", o); }
    void OnTriggerStay(Collider& o) override { Add("TriggerStay", o); }
    void OnTriggerExit(Collider& o) override { Add("TriggerExit", o); }
    void OnCollisionEnter(const Collision& c) override {
        collisions.push_back(c);
        // The record names the other side's collider, so the line reads the same way round as the
        // trigger lines do.
        Add("CollisionEnter", *c.collider);
    }
    void OnCollisionStay(const Collision& c) override { Add("CollisionStay", *c.collider); }
    void OnCollisionExit(const Collision& c) override { Add("CollisionExit", *c.collider); }

private:
    // The second name is that of the object holding the other collider, which need not be the
    // object holding its Rigidbody: a child collider appears under the child's name.
    void Add(const char* what, Collider& other) {
        if (log)
            log->push_back(gameObject().name() + " " + what + " " + other.gameObject().name());
    }
};

// Counts exact, whole-line matches, so a misspelt object or event name gives 0 rather than an
// error. Tests that expect 0 depend on the names being spelt as they were passed to Object.
int CountOf(const Log& log, const std::string& line) {
    return static_cast<int>(std::count(log.begin(), log.end(), line));
}

// Holds one engine with one physics system for each test. Objects belong to the engine's scene;
// the pointers the helpers return are borrowed and must not be used once the object is destroyed
// and a step has run.
class PhysicsContactsTest : public ::testing::Test {
protected:
    PhysicsContactsTest() : engine(Options()) {
        // The engine takes ownership of the system and the fixture keeps only a plain pointer for
        // the counters and the broad phase switch.
        physics = &engine.AddSystem(std::make_unique<PhysicsSystem>(engine));
    }
    // Static because it runs in the constructor's initialiser list, before any member exists.
    static EngineOptions Options() {
        EngineOptions o;
        o.simulatedClock = true;
        return o;
    }

    // The position is local, so with a parent it is an offset from that parent; without one it is
    // the world position.
    GameObject* Object(const char* name, Vector3 position, GameObject* parent = nullptr) {
        GameObject* o = engine.scene().CreateGameObject(name, parent);
        o->transform().SetLocalPosition(position);
        return o;
    }
    // Events sent before this call are lost to the test. Several objects can listen at once, and
    // their lines interleave in the order the callbacks were made.
    ContactLog* Listen(GameObject* o) {
        auto* l = o->AddComponent<ContactLog>();
        l->log = &log;
        return l;
    }
    // The box is 1 high and centred at y = -0.5, so its top face lies at y = 0 and a resting
    // object's height equals its own half height. It has no Rigidbody, which makes it static.
    BoxCollider* Ground() {
        GameObject* g = Object("Terrain", {0, -0.5f, 0});
        auto* box = g->AddComponent<BoxCollider>();
        box->size = {200, 1, 200};
        return box;
    }
    // One frame of 0.02 s is treated as one physics step throughout, so 50 steps are one second
    // and expected Stay counts can be read straight off n.
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(0.02);
    }

    Engine engine;
    PhysicsSystem* physics = nullptr;
    Log log;
};

// ---- the broad phase against every collider ------------------------------------------------------------

struct SceneMaker {
    // Every random draw of a scene and its queries comes from this one generator. Adding or
    // removing a draw therefore shifts everything after it and changes what a given seed tests.
    std::mt19937 rng;
    float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }
    int Int(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); }
    // The braces make the three draws happen from left to right, so x, y and z take the same draws
    // on each run. Heights stay within -2 to 12, which keeps the scene flat and wide.
    Vector3 Point(float extent) {
        return {Uniform(-extent, extent), Uniform(-2, 12), Uniform(-extent, extent)};
    }
};

// Distances are compared without a tolerance: the grid may only narrow down the candidates, and
// the hit itself must come out bit for bit the same.
void ExpectSameHit(const std::optional<RaycastHit>& a, const std::optional<RaycastHit>& b) {
    // Stops here when just one side has a hit, since the lines below read both. It leaves only
    // this helper; the caller carries on with its other checks.
    ASSERT_EQ(a.has_value(), b.has_value());
    if (a) {
        EXPECT_EQ(a->collider, b->collider);
        EXPECT_EQ(a->distance, b->distance);
    }
}

// Asks each random question twice, once with the grid and once against every collider, and expects
// equal answers. The moduli 5, 3, 4 and 2 vary direction, length, mask and trigger handling out of
// step with each other, so their combinations get mixed. Query 0, for example, is a straight-down
// ray of infinite length over all layers that ignores triggers.
void CompareQueries(PhysicsSystem& physics, SceneMaker& m, int count) {
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE("query " + std::to_string(i));
        Ray ray{m.Point(70), {m.Uniform(-1, 1), m.Uniform(-1, 1), m.Uniform(-1, 1)}};
        if (i % 5 == 0)
            ray.direction = {0, -1, 0}; // straight down, as the tilt rays are
        const float dist = i % 3 == 0 ? kInfiniteDistance : m.Uniform(0, 150);
        // The random masks use only the four lowest bits, while the scene also has objects on
        // layer 4; those are reached through Everything, on every fourth query.
        const int mask = i % 4 == 0 ? LayerMask::Everything : m.Int(0, 15);
        const auto triggers = i % 2 ? QueryTriggers::Collide : QueryTriggers::Ignore;
        const Vector3 center = m.Point(70);
        const float radius = m.Uniform(0, 12);

        // All random values are drawn by now, so switching modes cannot alter the question.
        physics.useBroadPhase = true;
        auto gridHit = physics.Raycast(ray, dist, mask, triggers);
        auto gridAll = physics.RaycastAll(ray, dist, mask, triggers);
        auto gridOverlap = physics.OverlapSphere(center, radius, mask, triggers);
        // Half the time the nearest hit's object is the one excepted, so the answer rests on the rest.
        const GameObject* except = i % 2 && !gridAll.empty() ? gridAll.front().gameObject : nullptr;
        // With no exception the pointer is null, which equals no hit's object, so the expected
        // value below becomes simply whether there is a hit at all.
        const bool gridAny = physics.RaycastAny(ray, dist, mask, triggers, except);
        physics.useBroadPhase = false;
        auto bruteHit = physics.Raycast(ray, dist, mask, triggers);
        auto bruteAll = physics.RaycastAll(ray, dist, mask, triggers);
        auto bruteOverlap = physics.OverlapSphere(center, radius, mask, triggers);
        const bool expectAny = std::any_of(bruteAll.begin(), bruteAll.end(),
                                           [&](const RaycastHit& h) { return h.gameObject != except; });
        // Restored so that the steps and edits the caller makes next run with the grid on.
        physics.useBroadPhase = true;

        EXPECT_EQ(gridAny, expectAny);

        ExpectSameHit(gridHit, bruteHit);
        // Must stop on a mismatch, as the loop indexes both lists by the size of the first.
        ASSERT_EQ(gridAll.size(), bruteAll.size());
        for (size_t k = 0; k < gridAll.size(); ++k) {
            EXPECT_EQ(gridAll[k].collider, bruteAll[k].collider);
            EXPECT_EQ(gridAll[k].distance, bruteAll[k].distance);
        }
        // Compares the lists element by element, so the two modes must agree on the order of the
        // overlapping colliders and not only on the set.
        EXPECT_EQ(gridOverlap, bruteOverlap);
    }
}

class BroadPhaseSeeds : public PhysicsContactsTest, public ::testing::WithParamInterface<unsigned> {};

// Builds a mixed scene of 400 colliders plus the ground, compares queries, changes part of it and
// compares again. The second round matters most: a collider left in its old cells would be missed
// by the grid but found by the full test.
TEST_P(BroadPhaseSeeds, AnswersLikeTestingEveryCollider) {
    SceneMaker m{std::mt19937(GetParam())};
    Ground()->gameObject().SetLayer(1);
    std::vector<Collider*> all;
    for (int i = 0; i < 400; ++i) {
        // Every seventh collider hangs under a group object, which lets a later edit move it
        // without writing its own transform.
        GameObject* parent = i % 7 == 0 ? Object("Group", m.Point(50)) : nullptr;
        GameObject* o =
            Object("C", parent ? Vector3(m.Uniform(-3, 3), 0, m.Uniform(-3, 3)) : m.Point(60), parent);
        o->transform().SetLocalEulerAngles({m.Uniform(0, 360), m.Uniform(0, 360), m.Uniform(0, 360)});
        o->transform().SetLocalScale({m.Uniform(0.3f, 3), m.Uniform(0.3f, 3), m.Uniform(0.3f, 3)});
        o->SetLayer(m.Int(0, 4));
        Collider* c = nullptr;
        switch (i % 3) {
        case 0:
            c = o->AddComponent<BoxCollider>();
            break;
        case 1:
            c = o->AddComponent<SphereCollider>();
            break;
        default: {
            auto* cap = o->AddComponent<CapsuleCollider>();
            cap->direction = m.Int(0, 2);
            cap->height = m.Uniform(1, 6);
            c = cap;
        }
        }
        if (i % 40 == 0) { // a few long walls, wider than a cell
            // Replaces the random scale set above. The shape still follows i % 3, so among these
            // are stretched spheres (i = 40) and capsules (i = 80) as well as boxes (i = 0).
            o->transform().SetLocalScale({m.Uniform(10, 40), 2, 1});
        }
        // Every multiple of 9 is also a multiple of 3, so all triggers start out as boxes. Spheres
        // and capsules can become triggers only through the edits further down.
        c->isTrigger = i % 9 == 0;
        if (i % 13 == 0)
            c->SetEnabled(false);
        // Disabled colliders go in too, so a later edit can switch them on for the first time.
        all.push_back(c);
    }
    Steps(1);
    CompareQueries(*physics, m, 300);

    // Move, rescale, disable and re-enable some, edit shapes, turn solids into triggers and back; after
    // the next step the answers agree again.
    for (int i = 0; i < 150; ++i) {
        // Picks with repetition: one collider may get several edits before the step, and a flag
        // toggled twice ends where it began.
        Collider* c = all[static_cast<size_t>(m.Int(0, static_cast<int>(all.size()) - 1))];
        switch (i % 5) {
        case 0:
            c->transform().SetPosition(m.Point(60));
            break;
        case 1:
            c->transform().SetLocalScale({m.Uniform(0.3f, 4), 1, m.Uniform(0.3f, 4)});
            break;
        case 2:
            c->SetEnabled(!c->enabled());
            break;
        case 3:
            c->isTrigger = !c->isTrigger;
            break;
        default:
            // Spheres change shape without a transform write; other shapes move only through their
            // parent. A box or capsule without a parent is left as it is.
            if (auto* s = dynamic_cast<SphereCollider*>(c))
                s->radius = m.Uniform(0.2f, 3);
            else if (c->gameObject().parent())
                c->gameObject().parent()->transform().SetPosition(m.Point(60));
        }
    }
    Steps(1);
    // Guards against an empty comparison: if the step had noticed no change, agreement afterwards
    // would prove little.
    EXPECT_GT(physics->MovedAtLastSync(), 0u);
    CompareQueries(*physics, m, 300);
}

INSTANTIATE_TEST_SUITE_P(Seeds, BroadPhaseSeeds, ::testing::Values(1u, 2u, 3u, 17u, 2024u),
                         [](const auto& info) { return "Seed" + std::to_string(info.param); });

// Walks one box through a move, a shape edit, disabling, deactivation and destruction, with a step
// after each stage. The ray starts at the origin along +z, so the expected distance is the box's
// centre z less half its depth.
TEST_F(PhysicsContactsTest, MovedAndDisabledCollidersAreSeenAfterTheNextStep) {
    auto* wall = Object("Wall", {0, 0, 10})->AddComponent<BoxCollider>();
    const Ray ray{{0, 0, 0}, {0, 0, 1}};
    ASSERT_TRUE(Physics::Raycast(ray));
    // A unit box at z = 10 has its near face at 10 - 0.5 = 9.5. No step has run yet, so a newly
    // added collider has to be visible to rays at once.
    EXPECT_NEAR(Physics::Raycast(ray)->distance, 9.5f, 1e-4f);

    wall->transform().SetPosition({0, 0, 40}); // far outside the cells it was in
    Steps(1);
    ASSERT_TRUE(Physics::Raycast(ray));
    EXPECT_NEAR(Physics::Raycast(ray)->distance, 39.5f, 1e-4f);
    // The face is now at 39.5, beyond the 20 the ray may travel.
    EXPECT_FALSE(Physics::Raycast(ray, 20.0f));

    wall->size = {1, 1, 9}; // a shape edit, not a move
    Steps(1);
    // Half of the new depth is 4.5, so the near face comes forward to 40 - 4.5 = 35.5.
    EXPECT_NEAR(Physics::Raycast(ray)->distance, 35.5f, 1e-4f);

    wall->SetEnabled(false);
    Steps(1);
    EXPECT_FALSE(Physics::Raycast(ray));
    // Both flags change before one step, which checks that a collider counts only when it is
    // enabled and its object is active.
    wall->gameObject().SetActive(false);
    wall->SetEnabled(true);
    Steps(1);
    EXPECT_FALSE(Physics::Raycast(ray)) << "enabled, but its object is inactive";
    wall->gameObject().SetActive(true);
    Steps(1);
    EXPECT_TRUE(Physics::Raycast(ray));

    engine.scene().Destroy(&wall->gameObject());
    Steps(1);
    EXPECT_FALSE(Physics::Raycast(ray));
    EXPECT_EQ(physics->ColliderCount(), 0u);
}

// The first step settles all 51 new colliders, so the counts that follow reflect only the cart's
// move: 1 at the step after it, then 0 again.
TEST_F(PhysicsContactsTest, StaticCollidersAreNotRePlacedEveryStep) {
    for (int i = 0; i < 50; ++i)
        Object("Rock", {static_cast<float>(i), 0, 0})->AddComponent<SphereCollider>();
    auto* mover = Object("Cart", {0, 0, 5})->AddComponent<BoxCollider>();
    Steps(1);
    mover->transform().SetPosition({3, 0, 5});
    Steps(1);
    EXPECT_EQ(physics->MovedAtLastSync(), 1u);
    Steps(1);
    EXPECT_EQ(physics->MovedAtLastSync(), 0u);
}

// The per-step check trusts a transform not written since it was seen; a write, even of the same pose, or
// a write of an ancestor's pose, makes it look again.
TEST_F(PhysicsContactsTest, CollidersAreRePlacedExactlyWhenTheirPoseOrAnAncestorsChanged) {
    GameObject* yard = Object("Yard", {0, 0, 0});
    GameObject* shed = Object("Shed", {0, 0, 0}, yard);
    auto* wall = Object("Wall", {0, 0, 10}, shed)->AddComponent<BoxCollider>();
    const Ray ray{{0, 0, 0}, {0, 0, 1}};
    // The cases run in order on the same objects, each starting from the pose the last one left. A
    // new case in the middle therefore changes the distances expected after it.
    struct Case {
        const char* what;
        std::function<void()> write;
        size_t moved;
        float distance;
    };
    // The distance is the sum of the z offsets less half the wall's depth: with the wall at 12 and
    // the yard at 3, 12 + 3 - 0.5 = 14.5. The moved count depends on the pose found at the step,
    // so a write that restores the old pose, or a move undone before the step, counts as 0.
    const Case cases[] = {
        {"nothing written", [] {}, 0, 9.5f},
        {"its own pose written as it was",
         [&] {
             wall->transform().SetLocalPosition({0, 0, 10});
         },
         0, 9.5f},
        {"its own pose moved",
         [&] {
             wall->transform().SetLocalPosition({0, 0, 12});
         },
         1, 11.5f},
        {"the parent's pose written as it was",
         [&] {
             shed->transform().SetLocalScale({1, 1, 1});
         },
         0, 11.5f},
        {"the grandparent moved",
         [&] {
             yard->transform().SetPosition({0, 0, 3});
         },
         1, 14.5f},
        {"the grandparent moved back",
         [&] {
             yard->transform().SetLocalPosition({0, 0, 0});
         },
         1, 11.5f},
        {"the grandparent moved and back between steps",
         [&] {
             yard->transform().SetLocalPosition({0, 0, 7});
             yard->transform().SetLocalPosition({0, 0, 0});
         },
         0, 11.5f},
    };
    Steps(1);
    for (const Case& c : cases) {
        c.write();
        Steps(1);
        EXPECT_EQ(physics->MovedAtLastSync(), c.moved) << c.what;
        ASSERT_TRUE(Physics::Raycast(ray)) << c.what;
        EXPECT_NEAR(Physics::Raycast(ray)->distance, c.distance, 1e-4f) << c.what;
    }
}

// ---- triggers ------------------------------------------------------------------------------------------

TEST_F(PhysicsContactsTest, TriggerEnterStayExitAsABodyPassesThrough) {
    // The listener on the rock is there to catch unwanted events: each comparison is of the full
    // log, so any line from it would fail the test.
    GameObject* zone = Object("Zone", {0, 0, 0});
    zone->AddComponent<BoxCollider>()->isTrigger = true;
    Listen(zone);
    GameObject* walker = Object("Walker", {-3, 0, 0});
    walker->AddComponent<SphereCollider>();
    walker->AddComponent<Rigidbody>()->isKinematic = true;
    Listen(walker);
    GameObject* rock = Object("Rock", {0, 0, 0}); // static inside the static trigger: no events
    rock->AddComponent<SphereCollider>()->radius = 0.2f;
    Listen(rock);

    Steps(2);
    EXPECT_TRUE(log.empty());
    // The ball has radius 0.5, so it reaches x = -0.4, just past the zone's face at -0.5, while
    // still 0.9 from the rock's centre.
    walker->transform().SetPosition({-0.9f, 0, 0}); // touching from the side
    Steps(1);
    // The side created first (the lower instance id) hears first.
    EXPECT_EQ(log, (Log{"Zone TriggerEnter Walker", "Walker TriggerEnter Zone"}));
    log.clear();
    // Here the ball also overlaps the solid rock, as 0.5 + 0.2 is more than 0.4. A kinematic body
    // against a static collider gives no collision, so only the trigger lines are expected.
    walker->transform().SetPosition({0.4f, 0, 0});
    Steps(2);
    EXPECT_EQ(log, (Log{"Zone TriggerStay Walker", "Walker TriggerStay Zone", "Zone TriggerStay Walker",
                        "Walker TriggerStay Zone"}));
    log.clear();
    walker->transform().SetPosition({3, 0, 0});
    // The second step shows that the exit is sent once and not repeated.
    Steps(2);
    EXPECT_EQ(log, (Log{"Zone TriggerExit Walker", "Walker TriggerExit Zone"}));
}

TEST_F(PhysicsContactsTest, DisablingOrDeactivatingEndsATrigger) {
    GameObject* zone = Object("Zone", {0, 0, 0});
    auto* trigger = zone->AddComponent<BoxCollider>();
    trigger->isTrigger = true;
    Listen(zone);
    GameObject* walker = Object("Walker", {0, 0, 0});
    walker->AddComponent<CapsuleCollider>();
    // This body is not kinematic, so gravity is turned off to keep it inside the zone for the
    // whole test.
    walker->AddComponent<Rigidbody>()->useGravity = false;
    Listen(walker);

    Steps(1);
    ASSERT_EQ(CountOf(log, "Walker TriggerEnter Zone"), 1);
    log.clear();
    trigger->SetEnabled(false);
    Steps(2);
    EXPECT_EQ(log, (Log{"Zone TriggerExit Walker", "Walker TriggerExit Zone"}));

    log.clear();
    trigger->SetEnabled(true);
    Steps(1);
    EXPECT_EQ(log, (Log{"Zone TriggerEnter Walker", "Walker TriggerEnter Zone"}));
    log.clear();
    walker->SetActive(false);
    Steps(1);
    // The walker still has its listener, yet only the zone's line appears.
    EXPECT_EQ(log, (Log{"Zone TriggerExit Walker"})) << "nothing is sent to an inactive object";
}

// Runs the same scene twice, swapping which side is destroyed. Both objects are gone at the end of
// each round, so the next starts with an empty scene.
TEST_F(PhysicsContactsTest, DestroyingOneSideSendsTheOtherItsExitOnly) {
    for (bool destroyTheBody : {false, true}) {
        SCOPED_TRACE(destroyTheBody ? "the body is destroyed" : "the trigger is destroyed");
        log.clear();
        GameObject* zone = Object("Zone", {0, 0, 0});
        zone->AddComponent<SphereCollider>()->isTrigger = true;
        Listen(zone);
        GameObject* walker = Object("Walker", {0.5f, 0, 0});
        walker->AddComponent<BoxCollider>();
        walker->AddComponent<Rigidbody>()->isKinematic = true;
        Listen(walker);
        Steps(1);
        ASSERT_EQ(log.size(), 2u);
        log.clear();

        GameObject* doomed = destroyTheBody ? walker : zone;
        GameObject* survivor = destroyTheBody ? zone : walker;
        // A Ref shows whether its object still exists, so the later check proves that destroying
        // one side did not take the other with it.
        Ref<GameObject> survivorRef = survivor->ref();
        engine.scene().Destroy(doomed);
        // Three steps, so that a repeated exit, or a pair left alive after its object has gone,
        // would add lines.
        Steps(3);
        EXPECT_EQ(log, (Log{destroyTheBody ? "Zone TriggerExit Walker" : "Walker TriggerExit Zone"}));
        ASSERT_TRUE(survivorRef);
        engine.scene().Destroy(survivor);
        Steps(1);
    }
}

// ---- bodies --------------------------------------------------------------------------------------------

TEST_F(PhysicsContactsTest, AFallingCrateLandsOnTheTerrainOnceAndRests) {
    Listen(&Ground()->gameObject());
    GameObject* crate = Object("Crate", {3, 5, 2});
    crate->AddComponent<BoxCollider>();
    crate->AddComponent<Rigidbody>();
    ContactLog* crateLog = Listen(crate);

    Steps(150); // 3 s: a 4.5 m fall takes under 1 s
    EXPECT_EQ(CountOf(log, "Crate CollisionEnter Terrain"), 1);
    EXPECT_EQ(CountOf(log, "Terrain CollisionEnter Crate"), 1);
    EXPECT_EQ(CountOf(log, "Crate CollisionExit Terrain"), 0);
    // The fall takes about 48 of the 150 steps, which leaves roughly 100 at rest; 50 is a loose
    // lower bound.
    EXPECT_GT(CountOf(log, "Crate CollisionStay Terrain"), 50);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.01f);
    EXPECT_NEAR(crate->transform().position().x, 3.0f, 1e-4f);
    // One step of gravity adds about 9.8 * 0.02 = 0.2 m/s, so the limit tolerates a body that
    // gains that much before the ground stops it.
    EXPECT_LT(crate->GetComponent<Rigidbody>()->velocity.Magnitude(), 0.25f);

    ASSERT_EQ(crateLog->collisions.size(), 1u);
    const Collision& hit = crateLog->collisions[0];
    EXPECT_EQ(hit.gameObject->name(), "Terrain");
    // The relative velocity is the other side's minus the crate's own: 0 less a downward speed
    // comes out positive.
    EXPECT_GT(hit.relativeVelocity.y, 8.0f) << "the ground comes up at the crate at about 9.9 m/s";
    ASSERT_FALSE(hit.contacts.empty());
    for (const ContactPoint& p : hit.contacts) {
        // From the crate's side the normal points up, out of the ground and towards the crate.
        EXPECT_NEAR(p.normal.y, 1.0f, 1e-4f);
        EXPECT_NEAR(p.point.y, 0.0f, 0.3f);
        // The crate is 1 wide and centred at x = 3, so contact points lie within 0.5 of that, with
        // 0.01 to spare.
        EXPECT_NEAR(p.point.x, 3.0f, 0.51f);
        EXPECT_EQ(p.otherCollider->gameObject().name(), "Terrain");
    }
}

TEST_F(PhysicsContactsTest, KinematicBodiesDoNotFallUntilReleased) {
    Ground();
    GameObject* crate = Object("Crate", {0, 5, 0});
    crate->AddComponent<SphereCollider>();
    auto* body = crate->AddComponent<Rigidbody>();
    body->isKinematic = true;
    Listen(crate);
    Steps(50);
    EXPECT_EQ(crate->transform().position().y, 5.0f);
    // The bottom of the ball is then at -0.3, well inside the ground.
    crate->transform().SetPosition({0, 0.2f, 0}); // moved into the ground by hand: kinematic, no contact
    Steps(5);
    EXPECT_TRUE(log.empty());
    EXPECT_NEAR(crate->transform().position().y, 0.2f, 1e-6f);

    // The overlap is already there at release, so the first contact comes from a body starting
    // inside the ground rather than from a fall.
    body->isKinematic = false;
    Steps(20);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.01f) << "pushed out onto the ground";
    EXPECT_EQ(CountOf(log, "Crate CollisionEnter Terrain"), 1);
}

struct ForceCase {
    const char* what;
    ForceMode mode;
    float mass;
    float drag;
    Vector3 localForce;
    Vector3 velocityAfterOneStep; // world, after 0.02 s
};

// With a step of 0.02 s, mass 2 and strength 10, the modes give 10 / 2 * 0.02 = 0.1 for a force,
// 10 * 0.02 = 0.2 for an acceleration, 10 / 2 = 5 for an impulse and 10 for a velocity change.
// Drag 5 then scales the speed by 1 - 5 * 0.02 = 0.9, so 10 becomes 9.
TEST_F(PhysicsContactsTest, ForcesActAlongTheBodysAxes) {
    const ForceCase cases[] = {
        // Local forward is world +x after the 90° turn about y.
        {"force", ForceMode::Force, 2.0f, 0.0f, {0, 0, 10}, {0.1f, 0, 0}},
        {"acceleration", ForceMode::Acceleration, 2.0f, 0.0f, {0, 0, 10}, {0.2f, 0, 0}},
        {"impulse", ForceMode::Impulse, 2.0f, 0.0f, {0, 0, 10}, {5, 0, 0}},
        {"velocity change", ForceMode::VelocityChange, 2.0f, 0.0f, {0, 0, 10}, {10, 0, 0}},
        {"local right is world -z", ForceMode::VelocityChange, 1.0f, 0.0f, {4, 0, 0}, {0, 0, -4}},
        {"drag", ForceMode::VelocityChange, 1.0f, 5.0f, {0, 0, 10}, {9, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* o = Object("Loot", {0, 50, 0});
        o->transform().SetLocalEulerAngles({0, 90, 0});
        auto* body = o->AddComponent<Rigidbody>();
        body->useGravity = false;
        body->mass = c.mass;
        body->drag = c.drag;
        body->AddRelativeForce(c.localForce, c.mode);
        Steps(1);
        EXPECT_NEAR(body->velocity.x, c.velocityAfterOneStep.x, 1e-4f);
        EXPECT_NEAR(body->velocity.y, c.velocityAfterOneStep.y, 1e-4f);
        EXPECT_NEAR(body->velocity.z, c.velocityAfterOneStep.z, 1e-4f);
        Vector3 moved = o->transform().position() - Vector3(0, 50, 0);
        // Position advances by the velocity as it stands after the step, not the one before it;
        // with the old velocity of 0 the body would not have moved yet.
        EXPECT_NEAR((moved - body->velocity * 0.02f).Magnitude(), 0.0f, 1e-4f) << "moved by its velocity";
        Steps(1);
        // Without a new force only drag acts: 9 becomes 9 * 0.9 = 8.1 in the drag case and the
        // others keep their speed. A force wrongly kept for a second step would double the 0.1.
        EXPECT_NEAR(body->velocity.x,
                    c.velocityAfterOneStep.x * std::clamp(1.0f - c.drag * 0.02f, 0.0f, 1.0f), 1e-4f)
            << "a Force lasts one step";
        engine.scene().Destroy(o);
        Steps(1);
    }
}

// A turn of 30° about y splits the forward part of 6 into 3 along x and about 5.2 along z, so the
// loot has to travel in both directions.
TEST_F(PhysicsContactsTest, ThrownLootComesToRestOnTheGround) {
    Ground();
    GameObject* loot = Object("Loot", {0, 1, 0});
    loot->AddComponent<SphereCollider>()->radius = 0.25f;
    auto* body = loot->AddComponent<Rigidbody>();
    loot->transform().SetLocalEulerAngles({0, 30, 0});
    body->AddRelativeForce({0, 3, 6}, ForceMode::Impulse);
    Steps(250);
    EXPECT_LT(body->velocity.Magnitude(), 0.01f);
    EXPECT_NEAR(loot->transform().position().y, 0.25f, 0.01f);
    Vector3 p = loot->transform().position();
    EXPECT_GT(p.x, 1.0f) << "it flew along its forward axis";
    EXPECT_GT(p.z, 1.0f);
    const Vector3 rested = p;
    Steps(50);
    // Another second at rest checks that the body does not creep, which a small remaining velocity
    // alone would not rule out.
    EXPECT_NEAR((loot->transform().position() - rested).Magnitude(), 0.0f, 1e-3f);
}

TEST_F(PhysicsContactsTest, DynamicBodiesStackOnEachOther) {
    Ground();
    GameObject* low = Object("Low", {0, 0.5f, 0});
    low->AddComponent<BoxCollider>();
    low->AddComponent<Rigidbody>();
    // Its bottom starts at 1.5, half a metre above the top of the lower crate, and it is set 0.2
    // off centre. It should settle at 1 + 0.5 = 1.5, and a single Enter shows that the contact
    // does not break and start again.
    GameObject* high = Object("High", {0.2f, 2.0f, 0});
    high->AddComponent<BoxCollider>();
    high->AddComponent<Rigidbody>();
    Listen(high);
    Steps(150);
    EXPECT_NEAR(low->transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(high->transform().position().y, 1.5f, 0.05f);
    EXPECT_EQ(CountOf(log, "High CollisionEnter Low"), 1);
}

// The wheel reaches 0.5 + 0.5 = 1 below the cart and the bed only 0.5, so the wheel alone touches
// the ground and the cart rests at y = 1. The listener sits on the cart, which has the body but no
// collider of its own.
TEST_F(PhysicsContactsTest, CollidersOfOneBodyIgnoreEachOtherAndCallbacksReachTheBodysObject) {
    Ground();
    GameObject* cart = Object("Cart", {0, 3, 0});
    cart->AddComponent<Rigidbody>();
    Listen(cart);
    GameObject* wheel = Object("Wheel", {0, -0.5f, 0}, cart);
    wheel->AddComponent<SphereCollider>();
    GameObject* bed = Object("Bed", {0, 0, 0}, cart);
    bed->AddComponent<BoxCollider>(); // overlaps the wheel: same body, no contact
    Listen(bed);
    Steps(100);
    EXPECT_EQ(CountOf(log, "Cart CollisionEnter Terrain"), 1) << "through the wheel";
    EXPECT_EQ(CountOf(log, "Bed CollisionEnter Wheel"), 0);
    EXPECT_NEAR(cart->transform().position().y, 1.0f, 0.01f) << "resting on the wheel of radius 0.5";
}

// ---- forwarding ----------------------------------------------------------------------------------------

class Receiver : public Component, public IColliderHelper {
public:
    // Kept separately from the fixture's log, since these lines also name the sender and say
    // whether a collision record came along.
    Log lines;
    void EnterCollider(Collider& other, GameObject& sender, const Collision* c) override {
        Add("Enter", other, sender, c);
    }
    void StayCollider(Collider& other, GameObject& sender, const Collision* c) override {
        Add("Stay", other, sender, c);
    }
    void ExitCollider(Collider& other, GameObject& sender, const Collision* c) override {
        Add("Exit", other, sender, c);
    }

private:
    // A null record marks a trigger event, which is how a receiver tells the two kinds apart.
    void Add(const char* what, Collider& other, GameObject& sender, const Collision* c) {
        lines.push_back(std::string(what) + " " + other.gameObject().name() + " from " + sender.name() +
                        (c ? " collision" : " trigger"));
    }
};

TEST_F(PhysicsContactsTest, ColliderHelperForwardsToTheReceiverAbove) {
    Ground();
    GameObject* camp = Object("Camp", {0, 0, 0});
    auto* receiver = camp->AddComponent<Receiver>();
    GameObject* gate = Object("Gate", {0, 1, 0}, camp);
    auto* sensor = gate->AddComponent<BoxCollider>();
    sensor->isTrigger = true;
    // Centred at y = 1 and 2 high, the gate spans y = 0 to 2, so the small crate lying on the
    // ground at y = 0.25 is still inside it.
    sensor->size = {2, 2, 2};
    gate->AddComponent<ColliderHelper>();

    GameObject* crate = Object("Crate", {0, 4, 0});
    crate->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
    crate->AddComponent<Rigidbody>();
    crate->AddComponent<ColliderHelper>(); // no receiver on it or above: ignored
    Steps(100);                            // falls through the trigger onto the ground, inside the trigger

    ASSERT_FALSE(receiver->lines.empty());
    EXPECT_EQ(receiver->lines.front(), "Enter Crate from Gate trigger");
    EXPECT_GT(std::count(receiver->lines.begin(), receiver->lines.end(), "Stay Crate from Gate trigger"), 10);
    crate->transform().SetPosition({10, 0.25f, 0});
    Steps(2);
    // The receiver is on the camp, the parent of the gate, yet the sender is the gate, whose
    // helper passed the event on.
    EXPECT_EQ(receiver->lines.back(), "Exit Crate from Gate trigger");

    // A solid collider forwards collisions with their record.
    receiver->lines.clear();
    // The crate is well away from the gate at this moment, so turning the trigger solid cannot
    // start with an overlap.
    sensor->isTrigger = false;
    // The crate's bottom is at 2.25, a quarter of a metre above the gate, so it has to fall onto
    // it within the 30 steps.
    crate->transform().SetPosition({0, 2.5f, 0}); // on top of the gate
    Steps(30);
    ASSERT_FALSE(receiver->lines.empty());
    EXPECT_EQ(receiver->lines.front(), "Enter Crate from Gate collision");
}

// ---- pairs at rest -------------------------------------------------------------------------------------

// A kinematic body standing in a static trigger (the camp gate in its yard) is told it stays every step
// without the two being tested again while neither changes; any change of either side that ends or
// starts the pair is seen at the next step all the same. The cases keep the two within each other's
// bounds, so only the exact test can tell: a ball of radius 2 about the yard's origin and a unit box
// near its rim, on the diagonal, touching it at (1.9, 0, 1.9) and clear of it at (2.1, 0, 2.1).
struct RestingChange {
    const char* name;
    bool touchingBefore;
    // A plain function pointer, so a case's lambda cannot capture; it gets all four objects and
    // uses the one it changes.
    void (*change)(GameObject& yard, GameObject& zone, SphereCollider& trigger, GameObject& gate);
    bool touchingAfter;
};

class RestingPairs : public PhysicsContactsTest, public ::testing::WithParamInterface<RestingChange> {};

TEST_P(RestingPairs, AChangeOfEitherSideIsSeenAtTheNextStep) {
    const RestingChange& c = GetParam();
    GameObject* yard = Object("Yard", {0, 0, 0});
    GameObject* zone = Object("Zone", {0, 0, 0}, yard);
    auto* trigger = zone->AddComponent<SphereCollider>();
    trigger->isTrigger = true;
    trigger->radius = 2.0f;
    // The box's near corner is 0.5 closer on each axis. From 1.9 it lies at (1.4, 1.4), about 1.98
    // from the centre and inside radius 2; from 2.1 it lies at (1.6, 1.6), about 2.26 away and
    // outside.
    const float at = c.touchingBefore ? 1.9f : 2.1f;
    GameObject* gate = Object("Gate", {at, 0, at});
    gate->AddComponent<BoxCollider>();
    gate->AddComponent<Rigidbody>()->isKinematic = true;
    Listen(gate);

    Steps(5);
    // The first of the five steps sends Enter and the other four send Stay. Only the gate listens,
    // so the zone's callbacks leave no lines.
    EXPECT_EQ(CountOf(log, "Gate TriggerStay Zone"), c.touchingBefore ? 4 : 0);
    log.clear();
    c.change(*yard, *zone, *trigger, *gate);
    // Two steps show both that the change is noticed at once and what follows it: a Stay after an
    // Enter, and nothing after an Exit.
    Steps(2);
    Log expected;
    if (c.touchingBefore && c.touchingAfter)
        expected = {"Gate TriggerStay Zone", "Gate TriggerStay Zone"};
    else if (c.touchingBefore)
        expected = {"Gate TriggerExit Zone"};
    else if (c.touchingAfter)
        expected = {"Gate TriggerEnter Zone", "Gate TriggerStay Zone"};
    EXPECT_EQ(log, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RestingPairs,
    ::testing::Values(
        RestingChange{"nothing changes", true, [](GameObject&, GameObject&, SphereCollider&, GameObject&) {},
                      true},
        RestingChange{"the trigger moves off", true,
                      [](GameObject&, GameObject& zone, SphereCollider&, GameObject&) {
                          // The near corner is then 1.7 away on each axis, about 2.4 in all and
                          // beyond the radius of 2.
                          zone.transform().SetPosition({-0.3f, 0, -0.3f});
                      },
                      false},
        RestingChange{"its parent carries the trigger off", true,
                      [](GameObject& yard, GameObject&, SphereCollider&, GameObject&) {
                          // The zone ends up in the same place as in the case before, but its own
                          // transform is not written, so the change must be noticed through the
                          // parent.
                          yard.transform().SetPosition({-0.3f, 0, -0.3f});
                      },
                      false},
        RestingChange{"the trigger shrinks", true,
                      [](GameObject&, GameObject&, SphereCollider& t, GameObject&) { t.radius = 1.8f; },
                      false},
        RestingChange{"the body moves off", true,
                      [](GameObject&, GameObject&, SphereCollider&, GameObject& gate) {
                          gate.transform().SetPosition({2.1f, 0, 2.1f});
                      },
                      false},
        RestingChange{"the trigger stops being one", true,
                      [](GameObject&, GameObject&, SphereCollider& t, GameObject&) { t.isTrigger = false; },
                      false},
        RestingChange{"the trigger grows", false,
                      [](GameObject&, GameObject&, SphereCollider& t, GameObject&) { t.radius = 2.4f; },
                      true},
        RestingChange{"the trigger moves closer", false,
                      [](GameObject&, GameObject& zone, SphereCollider&, GameObject&) {
                          // The near corner at (1.6, 1.6) is then 1.3 away on each axis, about
                          // 1.84 in all and within the radius of 2.
                          zone.transform().SetPosition({0.3f, 0, 0.3f});
                      },
                      true},
        RestingChange{"the body moves in", false,
                      [](GameObject&, GameObject&, SphereCollider&, GameObject& gate) {
                          gate.transform().SetPosition({1.9f, 0, 1.9f});
                      },
                      true}),
    test::NamedBy<&RestingChange::name>());

TEST_F(PhysicsContactsTest, ContactsReachComponentsAddedAndObjectsReparentedWhileAtRest) {
    GameObject* zone = Object("Zone", {0, 0, 0});
    auto* trigger = zone->AddComponent<BoxCollider>();
    trigger->isTrigger = true;
    trigger->size = {4, 4, 4};
    GameObject* gate = Object("Gate", {0, 0, 0});
    // The body sits on the gate and the collider on its child, so reparenting the child later
    // changes which body the collider belongs to.
    gate->AddComponent<Rigidbody>()->isKinematic = true;
    GameObject* leaf = Object("Leaf", {0, 0, 0}, gate);
    leaf->AddComponent<BoxCollider>();
    Steps(3);
    ASSERT_TRUE(log.empty());

    Listen(zone); // a listener arriving while the pair is at rest hears its next stay
    Steps(1);
    // The listener hears Stay and not Enter, because the pair began before it was added. The other
    // side is named after the collider's own object, the leaf.
    EXPECT_EQ(log, (Log{"Zone TriggerStay Leaf"}));
    log.clear();

    // The collider moves under another body in place: that body's object hears from now on.
    GameObject* cart = Object("Cart", {0, 0, 0});
    cart->AddComponent<Rigidbody>()->isKinematic = true;
    Listen(cart);
    // Everything stands at the origin, so the collider's place does not change and only its owning
    // body does.
    leaf->SetParent(cart, true);
    Steps(1);
    // The pair may carry on as a Stay or start anew as an Enter under the new body; the test
    // accepts either, but exactly one line must reach the cart.
    EXPECT_EQ(CountOf(log, "Cart TriggerStay Zone") + CountOf(log, "Cart TriggerEnter Zone"), 1)
        << log.size();
}

} // namespace
} // namespace rh
