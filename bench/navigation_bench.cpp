// Navigation on a 200 x 200 level with 100 boxes, the default build settings, 2 build workers.
// Goals: full build <= 150 ms; a local 10 x 10 change <= 5 ms of worker time and <= 0.2 ms on the main
// thread for the swap; findPath median <= 20 us (the whole query, with both end snaps and the corners, is
// reported beside it); the crowd update <= 3 us per agent per tick at 1,000 agents without avoidance
// (reported with avoidance too, and with our own per-agent work apart from the crowd's).
#include "platform/engine/Engine.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/recast/RecastMeshData.h"
#include "platform/navigation/recast/RecastNavigation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Transform.h"
#include "platform/services/Random.h"

#include <benchmark/benchmark.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <chrono>

namespace rh {
namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double>& v) {
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

struct Level {
    explicit Level(bool avoidance = true) {
        RecastNavigation::Options o;
        o.workerThreads = 2;
        o.avoidance = avoidance;
        nav = &engine.AddSystem(std::make_unique<RecastNavigation>(o));
        Box({0, -0.5f, 0}, {200, 1, 200});
        std::uint32_t seed = 12345;
        auto next = [&] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        };
        for (int i = 0; i < 100; ++i)
            Box({-90 + next() * 180, 1, -90 + next() * 180}, {1 + next() * 6, 2, 1 + next() * 6});
        request.geometry = NavMeshCollectGeometry::PhysicsColliders;
        settings = nav->GetSettingsByID(0);
    }
    BoxCollider* Box(Vector3 at, Vector3 size) {
        GameObject* o = engine.scene().CreateGameObject("Box");
        o->transform().SetPosition(at);
        auto* b = o->AddComponent<BoxCollider>();
        b->size = size;
        return b;
    }
    std::shared_ptr<NavMeshData> Build() {
        return nav->BuildNavMeshData(settings, nav->CollectSources(request), bounds);
    }

    Engine engine{EngineOptions{}};
    RecastNavigation* nav = nullptr;
    NavMeshCollectRequest request;
    NavMeshBuildSettings settings;
    Bounds bounds{Vector3(0, 0, 0), Vector3(200, 6, 200)};
};

void BM_NavFullBuild(benchmark::State& state) {
    Level level;
    for (auto _ : state)
        benchmark::DoNotOptimize(level.Build());
}
BENCHMARK(BM_NavFullBuild)->Unit(benchmark::kMillisecond);

// A 10 x 10 building appears and goes again: the tiles under it are rebuilt. Arg 1 puts it across the
// corner of four tiles, the most a change of this size touches.
void BM_NavLocalChange(benchmark::State& state) {
    Level level;
    auto data = level.Build();
    auto sources = level.nav->CollectSources(level.request);
    const auto& grid = std::static_pointer_cast<recast::RecastMeshData>(data)->grid;
    const Vector3 at = state.range(0) == 0 ? Vector3(35, 1.5f, -25)
                                           : Vector3(grid.originX + grid.tileWorld * 8, 1.5f,
                                                     grid.originZ + grid.tileWorld * 5);
    BoxCollider* building = level.Box(at, {10, 3, 10});
    auto withBuilding = level.nav->CollectSources(level.request);
    building->gameObject().SetActive(false);
    double worker = 0, wall = 0, swap = 0, tiles = 0;
    bool on = false;
    for (auto _ : state) {
        on = !on;
        const auto t0 = Clock::now();
        auto op = std::static_pointer_cast<RecastBuildOperation>(level.nav->UpdateNavMeshDataAsync(
            data, level.settings, on ? withBuilding : sources, level.bounds));
        op->WaitForWorkers();
        const auto t1 = Clock::now();
        level.nav->CompletePendingUpdates();
        const auto t2 = Clock::now();
        worker += op->WorkerSeconds();
        tiles += static_cast<double>(op->TileCount());
        wall += std::chrono::duration<double>(t1 - t0).count();
        swap += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["worker_ms"] = worker / n * 1e3;
    state.counters["wall_ms"] = wall / n * 1e3;
    state.counters["swap_ms"] = swap / n * 1e3;
    state.counters["tiles"] = tiles / n;
    state.counters["worker_ms_per_tile"] = worker / tiles * 1e3;
}
BENCHMARK(BM_NavLocalChange)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_NavFindPath(benchmark::State& state) {
    Level level;
    auto data = level.Build();
    std::vector<std::pair<Vector3, Vector3>> pairs;
    Random random(7);
    while (pairs.size() < 512) {
        Vector3 a(random.RangeFloat(-95.0f, 95.0f), 0, random.RangeFloat(-95.0f, 95.0f));
        Vector3 b(random.RangeFloat(-95.0f, 95.0f), 0, random.RangeFloat(-95.0f, 95.0f));
        auto sa = level.nav->SamplePosition(a, 3, {}), sb = level.nav->SamplePosition(b, 3, {});
        if (sa && sb)
            pairs.emplace_back(sa->position, sb->position);
    }
    std::vector<double> times;
    size_t i = 0;
    for (auto _ : state) {
        const auto& [a, b] = pairs[i++ % pairs.size()];
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(level.nav->CalculatePath(a, b, {}));
        times.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
    }
    state.counters["query_median_us"] = Median(times) * 1e6;

    // findPath alone, between the same ends already snapped, with the filter the query uses.
    auto& mesh = *std::static_pointer_cast<recast::RecastMeshData>(data);
    dtQueryFilter filter;
    filter.setIncludeFlags(recast::FilterFlags(NavMeshQueryFilter{}.areaMask));
    filter.setExcludeFlags(0);
    struct Ends {
        dtPolyRef a = 0, b = 0;
        float pa[3], pb[3];
    };
    std::vector<Ends> ends;
    for (const auto& [a, b] : pairs) {
        Ends e;
        const float pa[3] = {a.x, a.y, a.z}, pb[3] = {b.x, b.y, b.z}, ext[3] = {1, 1, 1};
        mesh.query->findNearestPoly(pa, ext, &filter, &e.a, e.pa);
        mesh.query->findNearestPoly(pb, ext, &filter, &e.b, e.pb);
        if (e.a && e.b)
            ends.push_back(e);
    }
    std::vector<double> findPath;
    std::vector<dtPolyRef> polys(2048);
    for (int round = 0; round < 4; ++round)
        for (const Ends& e : ends) {
            int n = 0;
            const auto t0 = Clock::now();
            mesh.query->findPath(e.a, e.b, e.pa, e.pb, &filter, polys.data(), &n, 2048);
            findPath.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
            benchmark::DoNotOptimize(n);
        }
    state.counters["findPath_median_us"] = Median(findPath) * 1e6;
}
BENCHMARK(BM_NavFindPath)->Unit(benchmark::kMicrosecond);

// 1,000 survivors walking to random points; arg 1 turns avoidance on.
void BM_NavCrowdTick(benchmark::State& state) {
    Level level(state.range(0) != 0);
    auto data = level.Build();
    Random random(11);
    std::vector<NavMeshAgent*> agents;
    auto target = [&] {
        return Vector3(random.RangeFloat(-90.0f, 90.0f), 0, random.RangeFloat(-90.0f, 90.0f));
    };
    while (agents.size() < 1000) {
        auto at = level.nav->SamplePosition(target(), 3, {});
        if (!at)
            continue;
        GameObject* o = level.engine.scene().CreateGameObject("Survivor");
        o->transform().SetPosition(at->position);
        agents.push_back(o->AddComponent<NavMeshAgent>());
        agents.back()->SetDestination(target());
    }
    level.engine.time().deltaTime = 1.0f / 60.0f;
    for (int i = 0; i < 30; ++i) // paths planned, everyone under way
        level.nav->Frame(level.engine);
    double total = 0, crowd = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        level.nav->Frame(level.engine);
        total += std::chrono::duration<double>(Clock::now() - t0).count();
        crowd += level.nav->lastCrowdUpdateSeconds();
    }
    const double perAgent = 1e6 / static_cast<double>(state.iterations()) / 1000.0;
    state.counters["us_per_agent"] = total * perAgent;
    state.counters["crowd_us_per_agent"] = crowd * perAgent;
    state.counters["ours_us_per_agent"] = (total - crowd) * perAgent;
}
BENCHMARK(BM_NavCrowdTick)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A navigation mesh swap on the main thread with survivors walking: a small building appears in the
// middle of one tile and goes again, and the rebuilt tile is swapped in. Reports the swap and the crowd
// tick right after it beside the one before (goal: the swap <= 0.2 ms with 1,000 agents, the tick after
// within 1.2x of the one before). Arg: the number of agents.
void BM_NavSwapWithAgents(benchmark::State& state) {
    Level level;
    auto data = level.Build();
    const auto& grid = std::static_pointer_cast<recast::RecastMeshData>(data)->grid;
    const Vector3 at(grid.originX + grid.tileWorld * 4.5f, 1.5f, grid.originZ + grid.tileWorld * 3.5f);
    BoxCollider* building = level.Box(at, {grid.tileWorld * 0.3f, 3, grid.tileWorld * 0.3f});
    auto withBuilding = level.nav->CollectSources(level.request);
    building->gameObject().SetActive(false);
    auto without = level.nav->CollectSources(level.request);
    Random random(13);
    auto point = [&] {
        return Vector3(random.RangeFloat(-90.0f, 90.0f), 0, random.RangeFloat(-90.0f, 90.0f));
    };
    std::vector<NavMeshAgent*> agents;
    while (agents.size() < static_cast<size_t>(state.range(0))) {
        auto p = level.nav->SamplePosition(point(), 3, {});
        if (!p)
            continue;
        GameObject* o = level.engine.scene().CreateGameObject("Survivor");
        o->transform().SetPosition(p->position);
        agents.push_back(o->AddComponent<NavMeshAgent>());
        agents.back()->SetDestination(point());
    }
    level.engine.time().deltaTime = 1.0f / 60.0f;
    for (int i = 0; i < 30; ++i)
        level.nav->Frame(level.engine);
    std::vector<double> swap, before, after;
    bool on = false;
    for (auto _ : state) {
        for (NavMeshAgent* a : agents) // everyone keeps walking
            if (!a->pathPending() && a->remainingDistance() < 2.0f)
                a->SetDestination(point());
        for (int i = 0; i < 3; ++i)
            level.nav->Frame(level.engine);
        on = !on;
        auto op = std::static_pointer_cast<RecastBuildOperation>(level.nav->UpdateNavMeshDataAsync(
            data, level.settings, on ? withBuilding : without, level.bounds));
        op->WaitForWorkers();
        level.nav->Frame(level.engine);
        before.push_back(level.nav->lastCrowdUpdateSeconds());
        const auto t0 = Clock::now();
        level.nav->CompletePendingUpdates();
        const auto t1 = Clock::now();
        level.nav->Frame(level.engine);
        after.push_back(level.nav->lastCrowdUpdateSeconds());
        swap.push_back(std::chrono::duration<double>(t1 - t0).count());
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    state.counters["swap_ms"] = Median(swap) * 1e3;
    state.counters["tick_before_ms"] = Median(before) * 1e3;
    state.counters["tick_after_ms"] = Median(after) * 1e3;
    state.counters["tick_after_ratio"] = Median(after) / std::max(Median(before), 1e-12);
}
BENCHMARK(BM_NavSwapWithAgents)->Arg(100)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace rh
