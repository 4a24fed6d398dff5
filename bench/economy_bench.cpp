// The camp economy at scale: N survivors on a 200 x 200 camp with 200 heaps and four large storages,
// idle-fetching and building, on the straight-line mover.
// Goal: the game's cost (fixed plus frame ticks, without the crowd) at most 5 us per survivor per tick at
// 1,000 survivors, and at most 1.5 times the per-survivor cost at 10 (compare the us_per_survivor_tick
// counters). The mover stands in for the crowd: its time is measured apart and left out of that counter;
// with_crowd_us counts it in.
// BM_CampTickGrown runs 1,000 survivors on a camp grown in proportion, for the same comparison at the
// same crowding.
#include "core/world/GameTypes.h"
#include "core/world/Main.h"
#include "platform/PlatformTypes.h"
#include "platform/engine/Engine.h"
#include "platform/navigation/NullNavigation.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>

namespace rh {
namespace {

namespace fs = std::filesystem;

fs::path Content() {
    const fs::path dir = fs::temp_directory_path() / ("rh-economy-bench-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "assets");
    fs::copy(fs::path(RH_DEFAULT_CONTENT_DIR) / "templates", dir / "templates", fs::copy_options::recursive);
    fs::copy(fs::path(RH_DEFAULT_CONTENT_DIR) / "assets", dir / "assets", fs::copy_options::recursive);
    std::ofstream(dir / "assets/BenchStore.json")
        << R"({"type": "StorageSO", "craftItem": "buildingMaterialStorage",
        "capacity": 100000, "stopingDistance": 1.5, "collectorsCount": 2})";
    std::ofstream(dir / "assets/BenchPantry.json") << R"({"type": "StorageSO", "craftItem": "foodStorage",
        "capacity": 100000, "stopingDistance": 1.5, "collectorsCount": 2})";
    std::ofstream(dir / "assets/BenchHeap.json")
        << R"({"type": "ResourceProducerSO", "priority": 1, "itemsList": [
        {"produceResourceType": "buildingMaterial", "produceCount": 1, "maxProduceCount": 1000000, "produceTime": 0.5,
         "stopDistance": 1.4},
        {"produceResourceType": "food", "produceCount": 1, "maxProduceCount": 1000000, "produceTime": 0.5,
         "stopDistance": 1.4}]})";
    return dir;
}

// `heaps` heaps on a grid 10 apart in x and 20 in z, centred on the camp; `stores` storages in pairs
// (building material, food) on a ring around the survivors' start.
std::string Scene(int survivors, int heapCount = 200, int storeCount = 4) {
    std::string people, heaps, stores;
    for (int i = 0; i < survivors; ++i)
        people += std::string(i ? "," : "") + R"({"template": "Survivor", "name": "S)" + std::to_string(i) +
                  R"(", "position": [)" + std::to_string(-40 + (i % 80)) + ", 0, " +
                  std::to_string(-40 + i / 80) + "]}";
    const int columns = std::max(20, static_cast<int>(std::ceil(std::sqrt(heapCount * 2.0))));
    const int rows = (heapCount + columns - 1) / columns;
    for (int i = 0; i < heapCount; ++i)
        heaps +=
            std::string(i ? "," : "") + R"({"name": "Heap)" + std::to_string(i) + R"(", "position": [)" +
            std::to_string(-5 * columns + 5 + (i % columns) * 10) + ", 0, " +
            std::to_string(-10 * rows + 5 + (i / columns) * 20) +
            R"(], "components": [{"type": "SimpleResourceProducer", "SOData": "BenchHeap", "isEnable": true,
                 "animationType": "PickUp", "id": "h)" +
            std::to_string(i) + R"("}]})";
    const char* corners[] = {"[-60, 0, -60]", "[60, 0, -60]", "[-60, 0, 60]", "[60, 0, 60]"};
    for (int i = 0; i < storeCount; ++i) {
        const double angle = 2 * std::numbers::pi * i / storeCount;
        const std::string at = storeCount == 4
                                   ? std::string(corners[i])
                                   : "[" + std::to_string(std::lround(85 * std::cos(angle))) + ", 0, " +
                                         std::to_string(std::lround(85 * std::sin(angle))) + "]";
        stores += std::string(i ? "," : "") + R"({"name": "Store)" + std::to_string(i) +
                  R"(", "position": )" + at +
                  R"(, "components": [{"type": "SimpleStorage", "level": 1, "id": "st)" + std::to_string(i) +
                  R"(", "SOData": ")" + (i % 2 ? "BenchPantry" : "BenchStore") +
                  R"(", "resourceTypeList": [")" + (i % 2 ? "food" : "buildingMaterial") + R"("]}]})";
    }
    std::string services;
    for (const char* s : {"ResourceManager", "UI", "Tutorial", "ExpeditionTransportManager", "AdsHandler",
                          "Logger", "SharedObjects", "ClickablesContainersHandler", "ExpeditionHandler",
                          "SoundMusic", "GoldenDropHandler", "AnalyticsEventReporter", "GameEventsManager"})
        services += std::string(services.empty() ? "" : ",") + R"({"name": ")" + s +
                    R"(", "components": [{"type": ")" + s + R"("}]})";
    return R"({"name": "EconomyBench", "objects": [
        {"name": "Main", "components": [{"type": "Main", "craftFolder": "Craft", "collectorsFolder": "Collectors",
            "lobbyPoint": "LobbyPoint", "savingManager": "SavingManager", "collectorPrefabsList": ["Survivor"]}]},
        {"name": "SavingManager", "components": [{"type": "SavingManager"}]},
        {"name": "Services", "children": [)" +
           services + R"(]},
        {"name": "LobbyPoint", "position": [0, 0, 0]},
        {"name": "Craft", "children": [)" +
           stores + R"(]},
        {"name": "Collectors", "children": [)" +
           people + R"(]},
        {"name": "World", "children": [)" +
           heaps + R"(]}]})";
}

// The straight-line mover, timed: the crowd's share of each tick.
class TimedMover : public NullNavigation {
public:
    void Frame(Engine& engine) override {
        const auto start = std::chrono::steady_clock::now();
        NullNavigation::Frame(engine);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    double seconds = 0.0;
};

void RunCampTick(benchmark::State& state, int survivors, int heapCount, int storeCount) {
    RegisterGameTypes();
    const fs::path content = Content();
    EngineOptions o;
    o.contentDir = content;
    o.simulatedClock = true;
    o.seed = 11;
    Engine engine(o);
    PlatformBackends backends;
    auto mover = std::make_unique<TimedMover>();
    TimedMover& crowd = *mover;
    backends.navigation = std::move(mover);
    AddPlatformSystems(engine, std::move(backends));
    auto r = engine.LoadSceneJson(nlohmann::json::parse(Scene(survivors, heapCount, storeCount)),
                                  "bench.json", "EconomyBench");
    if (!r.errors.empty()) {
        state.SkipWithError(r.errors.front().c_str());
        return;
    }
    constexpr double kTick = 0.02;
    engine.Advance(20.0, kTick); // everyone at work
    std::int64_t ticks = 0;
    crowd.seconds = 0.0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        engine.Advance(kTick, kTick);
        ++ticks;
    }
    const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double perSurvivorTick = 1e6 / (static_cast<double>(std::max<std::int64_t>(ticks, 1)) * survivors);
    state.counters["us_per_survivor_tick"] = (total - crowd.seconds) * perSurvivorTick;
    state.counters["with_crowd_us"] = total * perSurvivorTick;
    fs::remove_all(content);
}
void BM_CampTick(benchmark::State& state) {
    RunCampTick(state, static_cast<int>(state.range(0)), 200, 4);
}
BENCHMARK(BM_CampTick)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The same camp grown with its people: one heap per five survivors (at least 200) and one storage per
// 25 (at least 4). On the fixed camp above, a thousand survivors queue at four storages; this variant
// separates that crowding from the cost per survivor.
void BM_CampTickGrown(benchmark::State& state) {
    const int survivors = static_cast<int>(state.range(0));
    RunCampTick(state, survivors, std::max(200, survivors / 5), std::max(4, 2 * (survivors / 50)));
}
BENCHMARK(BM_CampTickGrown)->Arg(1000)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace
} // namespace rh
