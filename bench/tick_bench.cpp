// One fixed tick over 20,000 components whose FixedUpdate does nothing: the cost of the dispatch itself.
// Goal: under 20 ns per component.
#include "platform/engine/Engine.h"
#include "platform/reflect/TypeRegistry.h"

#include <benchmark/benchmark.h>

namespace rh {
namespace {

class BenchTicker : public Component {
public:
    void FixedUpdate() override {}
};

constexpr int kComponents = 20'000;

std::unique_ptr<Engine> MakeEngine() {
    TypeRegistry::Instance().RegisterComponent<BenchTicker>("BenchTicker");
    EngineOptions o;
    o.simulatedClock = true;
    auto engine = std::make_unique<Engine>(o);
    for (int i = 0; i < kComponents / 2; ++i) {
        GameObject* go = engine->scene().CreateGameObject("Ticker" + std::to_string(i));
        go->AddComponent<BenchTicker>();
        go->AddComponent<BenchTicker>();
    }
    engine->Frame(0.0); // starts them all
    return engine;
}

void PerComponent(benchmark::State& state) {
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kComponents);
    state.counters["ns_per_component"] = benchmark::Counter(
        kComponents * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_FixedTickDispatch(benchmark::State& state) {
    auto engine = MakeEngine();
    for (auto _ : state)
        engine->scene().FixedUpdate();
    PerComponent(state);
}
BENCHMARK(BM_FixedTickDispatch)->Unit(benchmark::kMicrosecond);

// A whole frame of exactly one fixed step: fixed tick, frame tick, late tick, routines and flushes.
void BM_FrameWithOneFixedStep(benchmark::State& state) {
    auto engine = MakeEngine();
    const double step = engine->time().fixedDeltaTime;
    for (auto _ : state)
        engine->Frame(step);
    PerComponent(state);
}
BENCHMARK(BM_FrameWithOneFixedStep)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace rh
