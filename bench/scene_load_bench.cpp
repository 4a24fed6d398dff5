// Loading a large scene: N objects with 2N components (fields of every common kind and references between
// objects, half of them forward), at 10,000 objects and at 200,000 (near the 250,000 a scene may make).
// Goals: 10,000 objects under 150 ms; 200,000 in proportion (under 3 s), from parsed JSON or from the
// file, and replacing a loaded scene of 200,000 objects by the next in proportion too (no step that
// grows with the square of the scene).
#include "platform/engine/Engine.h"
#include "platform/reflect/TypeRegistry.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace rh {
namespace {

class BenchMover : public Component {
public:
    float speed = 0;
    int count = 0;
    std::string label;
    Ref<GameObject> target;
    template <class V> static void Fields(V& v) {
        v("speed", &BenchMover::speed);
        v("count", &BenchMover::count);
        v("label", &BenchMover::label);
        v("target", &BenchMover::target);
    }
};

class BenchStore : public Component {
public:
    float capacity = 0;
    int level = 0;
    std::string kind;
    Ref<BenchMover> supplier;
    template <class V> static void Fields(V& v) {
        v("capacity", &BenchStore::capacity);
        v("level", &BenchStore::level);
        v("kind", &BenchStore::kind);
        v("supplier", &BenchStore::supplier);
    }
};

void Register() {
    auto& r = TypeRegistry::Instance();
    r.RegisterComponent<BenchMover>("BenchMover");
    r.RegisterComponent<BenchStore>("BenchStore");
}

Json MakeScene(int objectCount) {
    Json objects = Json::array();
    for (int i = 0; i < objectCount; ++i) {
        std::string next = "Obj" + std::to_string((i + 1) % objectCount);
        std::string prev = "Obj" + std::to_string((i + objectCount - 1) % objectCount);
        objects.push_back({{"name", "Obj" + std::to_string(i)},
                           {"position", {i * 0.5, 0, -i * 0.25}},
                           {"components",
                            {{{"type", "BenchMover"},
                              {"speed", 1.5 + i % 7},
                              {"count", i},
                              {"label", "mover"},
                              {"target", next}},
                             {{"type", "BenchStore"},
                              {"capacity", 100.0},
                              {"level", i % 5},
                              {"kind", "wood"},
                              {"supplier", prev}}}}});
    }
    return {{"name", "Big"}, {"objects", objects}};
}

EngineOptions Options() {
    EngineOptions o;
    o.simulatedClock = true;
    return o;
}

void Count(benchmark::State& state) {
    state.counters["objects"] = static_cast<double>(state.range(0));
    state.counters["components"] = 2.0 * static_cast<double>(state.range(0));
}

void BM_LoadSceneFromParsedJson(benchmark::State& state) {
    Register();
    Json doc = MakeScene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>(Options());
        state.ResumeTiming();
        LoadResult r = engine->LoadSceneJson(doc, "big.json", "Big");
        benchmark::DoNotOptimize(r);
        state.PauseTiming();
        if (!r.ok())
            state.SkipWithError(r.errors.front().c_str());
        engine.reset();
        state.ResumeTiming();
    }
    Count(state);
}
BENCHMARK(BM_LoadSceneFromParsedJson)->Arg(10'000)->Arg(200'000)->Unit(benchmark::kMillisecond);

// Through the file reader the game uses: reading, parsing within the limits, counting, building.
void BM_LoadSceneFromFile(benchmark::State& state) {
    Register();
    const auto file = std::filesystem::temp_directory_path() /
                      ("rh-scene-load-bench-" + std::to_string(::getpid()) + ".json");
    std::ofstream(file) << MakeScene(static_cast<int>(state.range(0))).dump();
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>(Options());
        state.ResumeTiming();
        LoadResult r = engine->LoadSceneFile(file, "Big");
        benchmark::DoNotOptimize(r);
        state.PauseTiming();
        if (!r.ok())
            state.SkipWithError(r.errors.front().c_str());
        engine.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(std::filesystem::file_size(file)));
    std::filesystem::remove(file);
    Count(state);
}
BENCHMARK(BM_LoadSceneFromFile)->Arg(10'000)->Arg(200'000)->Unit(benchmark::kMillisecond);

// Loading the next scene over a loaded one: the old scene's teardown.
void BM_ReplaceLoadedScene(benchmark::State& state) {
    Register();
    Json doc = MakeScene(static_cast<int>(state.range(0)));
    const Json empty = {{"objects", Json::array()}};
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>(Options());
        engine->LoadSceneJson(doc, "big.json", "Big");
        engine->Frame(0.0);
        state.ResumeTiming();
        LoadResult r = engine->LoadSceneJson(empty, "empty.json", "Empty");
        benchmark::DoNotOptimize(r);
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    Count(state);
}
BENCHMARK(BM_ReplaceLoadedScene)->Arg(10'000)->Arg(200'000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace rh
