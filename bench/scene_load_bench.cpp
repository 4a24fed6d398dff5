// Loading a large scene: 10,000 objects with 20,000 components (fields of every common kind and
// references between objects, half of them forward). Goal: under 150 ms.
#include "platform/engine/Engine.h"
#include "platform/reflect/TypeRegistry.h"

#include <benchmark/benchmark.h>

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

constexpr int kObjects = 10'000;

void Register() {
    auto& r = TypeRegistry::Instance();
    r.RegisterComponent<BenchMover>("BenchMover");
    r.RegisterComponent<BenchStore>("BenchStore");
}

Json MakeScene() {
    Json objects = Json::array();
    for (int i = 0; i < kObjects; ++i) {
        std::string next = "Obj" + std::to_string((i + 1) % kObjects);
        std::string prev = "Obj" + std::to_string((i + kObjects - 1) % kObjects);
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

void BM_LoadSceneFromParsedJson(benchmark::State& state) {
    Register();
    Json doc = MakeScene();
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
    state.counters["objects"] = kObjects;
    state.counters["components"] = 2 * kObjects;
}
BENCHMARK(BM_LoadSceneFromParsedJson)->Unit(benchmark::kMillisecond);

void BM_LoadSceneFromText(benchmark::State& state) {
    Register();
    std::string text = MakeScene().dump();
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>(Options());
        state.ResumeTiming();
        LoadResult r = engine->LoadSceneJson(Json::parse(text), "big.json", "Big");
        benchmark::DoNotOptimize(r);
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_LoadSceneFromText)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace rh
