// What a game reaches without being handed it (time, input, services, log, random numbers, the current
// engine) belongs to its engine: engines taking turns on one thread, or running at once on two, each see
// only their own, and each plays as it does alone.
#include "SceneTestKit.h"

#include "platform/PlatformTypes.h"
#include "platform/io/Log.h"
#include "platform/routines/Routine.h"
#include "platform/services/Random.h"
#include "platform/services/ServiceLocator.h"

#include <string>
#include <thread>

namespace rh::test {
namespace {

// Every frame it draws a number, reads the clock and the current engine, and sometimes makes a short-lived
// object or writes a log line; a routine waits random spans. All of it goes into its trace.
class ContextProbe : public Component {
public:
    std::string trace;

    void Start() override { StartRoutine(Wander()); }
    void Update() override {
        const std::uint32_t draw = Random::Global().NextUInt32();
        trace += std::to_string(draw % 1000) + "@" + std::to_string(Time::FrameCount()) + " ";
        if (Engine::Current() != &engine() || &Input::Main() != &engine().input() ||
            &Services() != &engine().services() || &Time::Current() != &engine().time())
            trace += "(another game's state) ";
        if (draw % 5 == 0)
            scene().Destroy(scene().CreateGameObject("Spark"), 0.1f);
        if (draw % 11 == 0)
            Log::Info("probe " + std::to_string(draw % 1000) + " at " + std::to_string(Time::GameTime()));
    }

private:
    Routine Wander() {
        for (;;) {
            co_await Wait(Random::Global().RangeFloat(0.05f, 0.2f));
            trace += "w" + std::to_string(scene().ObjectCount()) + " ";
        }
    }
};

void RegisterProbe() {
    static const bool registered = [] {
        RegisterKitTypes();
        TypeRegistry::Instance().RegisterComponent<ContextProbe>("ContextProbe");
        return true;
    }();
    (void)registered;
}

constexpr int kFrames = 240;

// One engine with the probe, its log captured on the engine's own route.
class ProbedEngine {
public:
    explicit ProbedEngine(std::uint64_t seed) {
        EngineOptions o = TestEngineOptions();
        o.seed = seed;
        engine = std::make_unique<Engine>(o);
        log = std::make_unique<Log::Capture>();
        AddPlatformSystems(*engine);
        auto r = engine->LoadSceneJson(
            Json::parse(R"({"objects": [{"name": "Probe", "components": [{"type": "ContextProbe"}]}]})"),
            "probe.json", "Probe");
        EXPECT_TRUE(r.ok());
    }
    ~ProbedEngine() {
        log.reset();
        engine.reset();
    }
    std::string Result() {
        auto* probe = engine->scene().FindByPath("Probe")->GetComponent<ContextProbe>();
        return probe->trace + "\n" + log->Text();
    }

    std::unique_ptr<Engine> engine;
    std::unique_ptr<Log::Capture> log;
};

std::string PlayAlone(std::uint64_t seed) {
    ProbedEngine e(seed);
    for (int i = 0; i < kFrames; ++i)
        e.engine->Frame(kFrame);
    return e.Result();
}

TEST(EngineContext, TheNewestEngineIsCurrentBetweenFramesAndEachFrameRunsInItsOwn) {
    RegisterProbe();
    Log::Capture threadLog;
    EngineContext& own = EngineContext::Current();
    EXPECT_EQ(own.engine(), nullptr) << "a thread with no engine has a context of its own";
    {
        auto a = std::make_unique<Engine>(TestEngineOptions());
        EXPECT_EQ(Engine::Current(), a.get());
        auto b = std::make_unique<Engine>(TestEngineOptions());
        EXPECT_EQ(Engine::Current(), b.get());
        Engine* seen = nullptr;
        a->scene().CreateGameObject("Hook")->AddComponent<TestHook>()->onUpdate = [&](TestHook&) {
            seen = Engine::Current();
        };
        a->Frame(kFrame);
        EXPECT_EQ(seen, a.get()) << "a's frame runs in a";
        EXPECT_EQ(Engine::Current(), b.get()) << "and gives the thread back to b";
        Log::Info("b's line");
        b.reset();
        EXPECT_EQ(Engine::Current(), a.get()) << "b's end gives the thread back to a";
    }
    EXPECT_EQ(&EngineContext::Current(), &own);
    EXPECT_TRUE(threadLog.Contains("b's line")) << "a capture made before an engine sees its lines";
}

TEST(EngineContextThreads, TwoEnginesTakingTurnsOrOnTwoThreadsPlayAsTheyDoAlone) {
    RegisterProbe();
    const std::string alone1 = PlayAlone(1);
    const std::string alone2 = PlayAlone(2);
    ASSERT_TRUE(alone1 != alone2) << "the seeds make different games";
    EXPECT_EQ(alone1.find("another game"), std::string::npos) << alone1;
    EXPECT_NE(alone1.find("probe "), std::string::npos) << "the log is part of the result";

    {
        ProbedEngine one(1), two(2);
        for (int i = 0; i < kFrames; ++i) {
            one.engine->Frame(kFrame);
            two.engine->Frame(kFrame);
        }
        EXPECT_TRUE(one.Result() == alone1) << "seed 1 taking turns with seed 2";
        EXPECT_TRUE(two.Result() == alone2) << "seed 2 taking turns with seed 1";
    }

    std::string together1, together2;
    std::thread a([&] { together1 = PlayAlone(1); });
    std::thread b([&] { together2 = PlayAlone(2); });
    a.join();
    b.join();
    EXPECT_TRUE(together1 == alone1) << "seed 1 on a thread beside seed 2";
    EXPECT_TRUE(together2 == alone2) << "seed 2 on a thread beside seed 1";
}

} // namespace
} // namespace rh::test
