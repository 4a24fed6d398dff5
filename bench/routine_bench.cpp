// Resuming 10,000 routines that wait a frame at a time, all in one frame. Goal: under 1 ms.
#include "platform/engine/Engine.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/routines/Routine.h"

#include <benchmark/benchmark.h>

namespace rh {
namespace {

// Measures one engine frame that resumes many coroutines, all started on a single component. Each
// one loops forever, waiting a frame and then adding to a shared counter, which afterwards proves
// that the timed frames did the full work.
class BenchHost : public Component {};

Routine EveryFrame(std::int64_t* resumes) {
    for (;;) {
        co_await WaitFrame();
        ++*resumes;
    }
}

constexpr int kRoutines = 10'000;

void BM_ResumeWaitFrameRoutines(benchmark::State& state) {
    TypeRegistry::Instance().RegisterComponent<BenchHost>("BenchHost");
    EngineOptions o;
    o.simulatedClock = true;
    Engine engine(o);
    auto* host = engine.scene().CreateGameObject("Host")->AddComponent<BenchHost>();
    std::int64_t resumes = 0;
    for (int i = 0; i < kRoutines; ++i)
        host->StartRoutine(EveryFrame(&resumes));
    // Runs untimed to keep start-up work out of the figures; the counter is zeroed after it.
    engine.Frame(1.0 / 60.0);
    resumes = 0;
    for (auto _ : state)
        engine.Frame(1.0 / 60.0);
    // Three timed frames must give exactly 30,000; a missed or doubled resume fails the run.
    if (resumes != static_cast<std::int64_t>(state.iterations()) * kRoutines)
        state.SkipWithError("not every routine resumed every frame");
    state.SetItemsProcessed(resumes);
}
BENCHMARK(BM_ResumeWaitFrameRoutines)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace rh
