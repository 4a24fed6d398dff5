// Physics queries and the fixed step on a camp-sized world: 5,000 colliders (boxes, spheres, capsules)
// over 200 x 200 units on a terrain. Goal: a ray cast against them in at most 2 µs.
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace rh {
namespace {

// Times ray casts, sphere overlaps and the fixed step against a random world built from a fixed
// seed, so runs can be compared. The queries and the static step share one world, built on first
// use and outside the timed loops. The falling-crate benchmark builds its own, because stepping
// moves its bodies. The shared world outlives each benchmark, so a setting changed on it must be
// put back before the next one runs.
constexpr int kColliders = 5'000;
constexpr float kHalfWorld = 100.0f;

// The raw pointers stay valid when a World is moved: the engine sits on the heap, so only its
// owning pointer changes hands.
struct World {
    std::unique_ptr<Engine> engine;
    PhysicsSystem* physics = nullptr;
    std::vector<Rigidbody*> bodies;
};

World MakeWorld(int dynamicBodies) {
    EngineOptions o;
    o.simulatedClock = true;
    World w;
    w.engine = std::make_unique<Engine>(o);
    w.physics = &w.engine->AddSystem(std::make_unique<PhysicsSystem>(*w.engine));
    Scene& scene = w.engine->scene();
    GameObject* terrain = scene.CreateGameObject("Terrain");
    terrain->transform().SetLocalPosition({0, -0.5f, 0});
    terrain->AddComponent<BoxCollider>()->size = {2 * kHalfWorld, 1, 2 * kHalfWorld};

    std::mt19937 rng(7);
    std::uniform_real_distribution<float> xz(-kHalfWorld, kHalfWorld), size(0.5f, 2.0f), angle(0, 360);
    for (int i = 0; i < kColliders; ++i) {
        GameObject* o = scene.CreateGameObject("Prop");
        o->transform().SetLocalPosition({xz(rng), size(rng), xz(rng)});
        o->transform().SetLocalEulerAngles({0, angle(rng), 0});
        // Layers 0 to 10. As 3 and 11 share no factor, each of the three shapes turns up on each
        // layer, so a mask thins them out alike.
        o->SetLayer(i % 11);
        if (i % 3 == 0)
            o->AddComponent<BoxCollider>()->size = {size(rng), size(rng), size(rng)};
        else if (i % 3 == 1)
            o->AddComponent<SphereCollider>()->radius = size(rng) * 0.5f;
        else
            o->AddComponent<CapsuleCollider>()->radius = size(rng) * 0.3f;
    }
    // Drawn after the props, so the props lie the same with or without crates.
    for (int i = 0; i < dynamicBodies; ++i) {
        GameObject* o = scene.CreateGameObject("Crate");
        o->transform().SetLocalPosition({xz(rng), 3.0f + size(rng), xz(rng)});
        o->AddComponent<BoxCollider>()->size = {0.6f, 0.6f, 0.6f};
        w.bodies.push_back(o->AddComponent<Rigidbody>());
    }
    w.engine->Frame(0.02); // one step places everything
    return w;
}

World& Shared() {
    static World w = MakeWorld(0);
    return w;
}

std::vector<Ray> Rays(int kind) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> xz(-kHalfWorld, kHalfWorld), unit(-1, 1);
    std::vector<Ray> rays;
    // A power of two, so callers can wrap their index with & 1023: cast number 1,024 uses ray 0
    // again.
    for (int i = 0; i < 1024; ++i) {
        if (kind == 0) // a tap: from a camera 30 units up towards the ground
            rays.push_back({{xz(rng), 30, xz(rng)}, {unit(rng), -1.2f, unit(rng)}});
        else if (kind == 1) // straight down, as the tilt rays are
            rays.push_back({{xz(rng), 5, xz(rng)}, {0, -1, 0}});
        else // a level sight line between two points, as the obstacle test is
            rays.push_back({{xz(rng), 1, xz(rng)}, {unit(rng), 0, unit(rng)}});
    }
    return rays;
}

void Raycast(benchmark::State& state, int kind, float distance, int mask, bool broadPhase) {
    World& w = Shared();
    w.physics->useBroadPhase = broadPhase;
    // Reseeded on each call, so benchmarks of the same kind cast the same rays and differ only in
    // mask, distance or broad phase.
    auto rays = Rays(kind);
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        auto hit = w.physics->Raycast(rays[i++ & 1023], distance, mask, QueryTriggers::Collide);
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    // Without this, the benchmarks that run after BM_RaycastTapEveryCollider would go without the
    // broad phase too.
    w.physics->useBroadPhase = true;
    state.counters["hit_rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void BM_RaycastTap(benchmark::State& s) {
    // -1541 is ~(4 + 512 + 1024), which leaves out layers 2, 9 and 10. A tap ray drops 30 and
    // drifts at most 30 / 1.2 = 25 on each axis, so the ground is at most about 46 units along it,
    // well within 100.
    Raycast(s, 0, 100.0f, -1541, true);
}
void BM_RaycastDown(benchmark::State& s) {
    Raycast(s, 1, 10.0f, ~LayerMask::Bit(2), true);
}
void BM_RaycastLevel(benchmark::State& s) {
    // These rays run level at y = 1 and the terrain's top is at y = 0, so only props can stop
    // them.
    Raycast(s, 2, 30.0f, LayerMask::Everything, true);
}
void BM_RaycastTapEveryCollider(benchmark::State& s) {
    Raycast(s, 0, 100.0f, -1541, false);
}

void BM_RaycastAllLevel(benchmark::State& state) {
    World& w = Shared();
    auto rays = Rays(2);
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            w.physics->RaycastAll(rays[i++ & 1023], 30.0f, LayerMask::Everything, QueryTriggers::Collide));
}

void BM_OverlapSphere(benchmark::State& state) {
    World& w = Shared();
    auto rays = Rays(2);
    size_t i = 0;
    // The origins lie 1 above the terrain, so at radius 2 or 8 the sphere reaches it as well as
    // the props nearby.
    const float radius = static_cast<float>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(w.physics->OverlapSphere(rays[i++ & 1023].origin, radius,
                                                          LayerMask::Everything, QueryTriggers::Collide));
}

// A fixed step with nothing moving: the cost of noticing that nothing moved.
void BM_StepStatic5000(benchmark::State& state) {
    World& w = Shared();
    for (auto _ : state)
        w.physics->Step(*w.engine);
}

// 200 crates falling onto and resting on the terrain among the 5,000 props.
void BM_Step200Dynamic(benchmark::State& state) {
    World w = MakeWorld(200);
    for (int i = 0; i < 100; ++i) // most have landed by now
        w.physics->Step(*w.engine);
    for (auto _ : state)
        w.physics->Step(*w.engine);
}

BENCHMARK(BM_RaycastTap);
BENCHMARK(BM_RaycastDown);
BENCHMARK(BM_RaycastLevel);
BENCHMARK(BM_RaycastTapEveryCollider);
BENCHMARK(BM_RaycastAllLevel);
BENCHMARK(BM_OverlapSphere)->Arg(2)->Arg(8);
BENCHMARK(BM_StepStatic5000);
BENCHMARK(BM_Step200Dynamic)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace rh
