/*
 * Checks in which order and how often components are woken, enabled, started, ticked, disabled and
 * destroyed, and how time drives those ticks. Scenes are loaded from JSON; TestProbe components
 * leave lines such as "Awake A" in a journal, and the tests compare the positions and counts of
 * those lines. TestHook components run a lambda inside a callback, for behaviour that can be seen
 * or caused only in the middle of a tick. Time moves when a test runs frames through the engine,
 * so counts of frames and fixed steps are exact. The last test covers lookups by type.
 */
#include "SceneTestKit.h"

#include "platform/routines/Routine.h"
#include "platform/time/Time.h"

#include <gtest/gtest.h>

namespace rh {
namespace {

using test::kFrame;
using test::TestHook;
using test::TestProbe;

// The two fixtures add nothing to EngineTest; they only group the tests under separate names.
class Lifecycle : public test::EngineTest {};
class LifecycleTicks : public test::EngineTest {};

TEST_F(Lifecycle, LoadedSceneWakesEverythingBeforeAnythingStarts) {
    Load(R"({"objects": [
        {"name": "A", "components": [{"type": "TestProbe"}],
         "children": [{"name": "A1", "components": [{"type": "TestProbe"}]}]},
        {"name": "Late", "components": [{"type": "TestLateProbe"}]},
        {"name": "Early", "components": [{"type": "TestEarlyProbe"}]},
        {"name": "B", "components": [{"type": "TestProbe"}]}
    ]})");
    auto& j = journal();
    EXPECT_EQ(j.WithPrefix("Awake ").size(), 5u);
    EXPECT_EQ(j.FirstWithPrefix("Start "), -1) << "nothing starts while loading";

    // 0.02 s is one whole fixed step at 50 per second, so FixedUpdate is due in this very frame. A
    // frame of 1/60 s is shorter than a step.
    engine->Frame(0.02);
    // Compares across objects: the last Awake of the whole scene must precede the first Start of
    // any component.
    EXPECT_LT(j.LastWithPrefix("Awake "), j.FirstWithPrefix("Start "));
    for (const char* name : {"A", "A1", "Late", "Early", "B"}) {
        std::string n = name;
        SCOPED_TRACE(n);
        EXPECT_EQ(j.Count("Awake " + n), 1);
        EXPECT_GT(j.First("OnEnable " + n), j.First("Awake " + n));
        // First gives -1 for a line that is not there, and -1 would pass the "less than" check
        // below, so presence is established first.
        ASSERT_NE(j.First("Start " + n), -1);
        EXPECT_LT(j.First("Start " + n), j.First("FixedUpdate " + n));
        EXPECT_LT(j.First("FixedUpdate " + n), j.First("Update " + n));
    }
}

TEST_F(Lifecycle, ExecutionOrderDecidesWhoWakesAndStartsFirst) {
    Load(R"({"objects": [
        {"name": "Late", "components": [{"type": "TestLateProbe"}]},
        {"name": "Plain", "components": [{"type": "TestProbe"}]},
        {"name": "Early", "components": [{"type": "TestEarlyProbe"}]}
    ]})");
    engine->Frame(kFrame);
    std::vector<std::string> wakes = journal().WithPrefix("Awake ");
    std::vector<std::string> starts = journal().WithPrefix("Start ");
    // The scene lists Late, Plain, Early, so this result cannot come from file order.
    EXPECT_EQ(wakes, (std::vector<std::string>{"Awake Early", "Awake Plain", "Awake Late"}));
    EXPECT_EQ(starts, (std::vector<std::string>{"Start Early", "Start Plain", "Start Late"}));
}

TEST_F(Lifecycle, InactiveObjectsWakeWhenActivatedAndOnlyOnce) {
    Load(R"({"objects": [
        {"name": "Sleeper", "active": false, "components": [{"type": "TestProbe"}],
         "children": [{"name": "Kid", "components": [{"type": "TestProbe"}]}]}
    ]})");
    Frames(3);
    EXPECT_EQ(journal().Count("Awake Sleeper"), 0);
    EXPECT_EQ(journal().Count("Awake Kid"), 0) << "an active child of an inactive parent sleeps too";

    GameObject* sleeper = At("Sleeper");
    // Activation wakes and enables the object and its active child within the call, which is why
    // the journal is checked before another frame runs.
    sleeper->SetActive(true);
    EXPECT_EQ(journal().Count("Awake Sleeper"), 1);
    EXPECT_EQ(journal().Count("OnEnable Kid"), 1);
    EXPECT_EQ(journal().Count("Start Sleeper"), 0) << "start waits for the next tick";
    engine->Frame(kFrame);
    EXPECT_EQ(journal().Count("Start Sleeper"), 1);

    sleeper->SetActive(false);
    EXPECT_EQ(journal().Count("OnDisable Sleeper"), 1);
    EXPECT_EQ(journal().Count("OnDisable Kid"), 1);
    sleeper->SetActive(true);
    Frames(2);
    // OnEnable follows each activation, here two of them, while Awake and Start happen once in a
    // component's life.
    EXPECT_EQ(journal().Count("OnEnable Sleeper"), 2);
    EXPECT_EQ(journal().Count("Awake Sleeper"), 1);
    EXPECT_EQ(journal().Count("Start Sleeper"), 1);
    EXPECT_EQ(journal().Count("Start Kid"), 1);
}

TEST_F(Lifecycle, TogglingAParentEnablesAndDisablesItsActiveSubtree) {
    Load(R"({"objects": [
        {"name": "P", "components": [{"type": "TestProbe"}], "children": [
            {"name": "C", "components": [{"type": "TestProbe"}],
             "children": [{"name": "G", "components": [{"type": "TestProbe"}]}]},
            {"name": "D", "active": false, "components": [{"type": "TestProbe"}]}
        ]}
    ]})");
    engine->Frame(kFrame);
    GameObject* p = At("P");
    p->SetActive(false);
    for (const char* n : {"P", "C", "G"})
        EXPECT_EQ(journal().Count(std::string("OnDisable ") + n), 1) << n;
    // D was inactive on its own account and so never enabled; there is nothing to disable.
    EXPECT_EQ(journal().Count("OnDisable D"), 0);
    // activeSelf is the object's own flag, which switching off an ancestor leaves alone;
    // activeInHierarchy also takes the ancestors into account.
    EXPECT_FALSE(At("P/C/G")->activeInHierarchy());
    EXPECT_TRUE(At("P/C/G")->activeSelf());

    int updatesOfG = journal().Count("Update G");
    engine->Frame(kFrame);
    EXPECT_EQ(journal().Count("Update G"), updatesOfG) << "inactive objects do not tick";

    p->SetActive(true);
    for (const char* n : {"P", "C", "G"})
        EXPECT_EQ(journal().Count(std::string("OnEnable ") + n), 2) << n;
    // Switching the parent back on does not override D's own inactive flag, so D still has not
    // been woken.
    EXPECT_EQ(journal().Count("Awake D"), 0);
    EXPECT_FALSE(At("P/D")->activeInHierarchy());
}

TEST_F(Lifecycle, SetEnabledSwitchesOneComponentOnly) {
    Load(R"({"objects": [
        {"name": "O", "components": [{"type": "TestProbe", "id": "x"},
                                     {"type": "TestProbe", "id": "y", "enabled": false}]}
    ]})");
    engine->Frame(kFrame);
    EXPECT_EQ(journal().Count("Awake O.y"), 1) << "a disabled component is still created";
    EXPECT_EQ(journal().Count("OnEnable O.y"), 0);
    EXPECT_EQ(journal().Count("Start O.y"), 0);

    std::vector<TestProbe*> probes;
    // The disabled component is returned too, and the order follows the JSON; the indexes below
    // rely on both.
    At("O")->GetComponents(probes);
    ASSERT_EQ(probes.size(), 2u);
    TestProbe* x = probes[0];
    TestProbe* y = probes[1];
    x->SetEnabled(false);
    EXPECT_EQ(journal().Count("OnDisable O.x"), 1);
    EXPECT_FALSE(x->isActiveAndEnabled());
    int updatesOfX = journal().Count("Update O.x");

    // Enabling sends OnEnable at once, but the first Start waits for the next frame, where it
    // still comes before the first Update.
    y->SetEnabled(true);
    EXPECT_EQ(journal().Count("OnEnable O.y"), 1);
    engine->Frame(kFrame);
    EXPECT_EQ(journal().Count("Update O.x"), updatesOfX);
    EXPECT_LT(journal().First("Start O.y"), journal().First("Update O.y"));
    // Disabling a component leaves the active state of its object untouched.
    EXPECT_TRUE(At("O")->activeInHierarchy());
}

TEST_F(Lifecycle, ComponentsCreatedDuringATickWakeAtOnceAndStartBeforeTheirFirstTick) {
    Load(R"({"objects": [
        {"name": "Spawner", "components": [{"type": "TestHook"}]},
        {"name": "Model", "components": [{"type": "TestProbe"}]}
    ]})");
    bool freshAwokeAtOnce = false, cloneAwokeAtOnce = false;
    auto* hook = Get<TestHook>("Spawner");
    hook->onFixedUpdate = [&](TestHook& h) {
        // Makes the spawn happen once: the second fixed step finds Fresh and returns. Without it
        // that step would create another pair.
        if (h.scene().FindByPath("Fresh"))
            return;
        GameObject* fresh = h.scene().CreateGameObject("Fresh");
        auto* p = fresh->AddComponent<TestProbe>();
        // Stored in a flag, since waking at once can be observed only here, before the callback
        // returns.
        freshAwokeAtOnce = p->IsAwoken() && journal().Count("OnEnable Fresh") == 1;
        GameObject* copy = h.engine().Instantiate(*h.scene().FindByPath("Model"));
        cloneAwokeAtOnce = copy->GetComponent<TestProbe>()->IsAwoken();
    };
    engine->Frame(0.04); // two fixed steps: the spawn happens in the first
    EXPECT_TRUE(freshAwokeAtOnce);
    EXPECT_TRUE(cloneAwokeAtOnce);
    EXPECT_EQ(journal().Count("FixedUpdate Fresh"), 1) << "made during the first step, ticked in the second";
    // The clone gets the name of its model with "(Clone)" added, and its journal lines carry that
    // name.
    for (std::string n : {"Fresh", "Model(Clone)"}) {
        SCOPED_TRACE(n);
        ASSERT_NE(journal().First("Start " + n), -1);
        EXPECT_LT(journal().First("Start " + n), journal().First("FixedUpdate " + n));
        EXPECT_LT(journal().First("Start " + n), journal().First("Update " + n));
    }
}

TEST_F(Lifecycle, DestroyIsARequestCarriedOutAtTheEndOfTheTick) {
    Load(R"({"objects": [
        {"name": "Killer", "components": [{"type": "TestHook"}]},
        {"name": "Victim", "components": [{"type": "TestProbe"}],
         "children": [{"name": "Limb", "components": [{"type": "TestProbe"}]}]}
    ]})");
    engine->Frame(kFrame);
    // Ref handles can be asked after the teardown whether their target is alive; a raw pointer
    // would dangle by then.
    Ref<GameObject> victim = At("Victim")->ref();
    Ref<TestProbe> limbProbe = Get<TestProbe>("Victim/Limb")->RefAs<TestProbe>();
    bool aliveInTick = false, hiddenInTick = false;
    int destroysInTick = -1;
    Get<TestHook>("Killer")->onUpdate = [&](TestHook& h) {
        // The hook runs again in the later frames, when the victim is gone. The empty ref is
        // tested first, so IsDestroyRequested is not called through it.
        if (!victim || victim->IsDestroyRequested())
            return;
        h.scene().Destroy(victim.Get());
        // The request covers the child as well, yet both stay alive until the tick is over, so
        // references held by running code still work.
        aliveInTick = victim.IsAlive() && limbProbe.IsAlive();
        // Lookups by name, by type and through the object itself must all come back empty although
        // nothing has been freed yet.
        hiddenInTick = h.scene().Find("Victim") == nullptr && h.scene().Find("Limb") == nullptr &&
                       h.scene().FindObjectsOfType<TestProbe>().empty() && !victim->GetComponent<TestProbe>();
        destroysInTick = journal().Count("OnDestroy Victim");
    };
    size_t objectsBefore = scene().ObjectCount();
    engine->Frame(kFrame);
    EXPECT_TRUE(aliveInTick);
    EXPECT_TRUE(hiddenInTick) << "lookups skip what is about to go";
    EXPECT_EQ(destroysInTick, 0);

    for (std::string n : {"Victim", "Limb"}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(journal().Count("OnDisable " + n), 1);
        EXPECT_EQ(journal().Count("OnDestroy " + n), 1);
        EXPECT_LT(journal().First("OnDisable " + n), journal().First("OnDestroy " + n));
    }
    // Every disable comes before every destroy, so no OnDestroy sees a sibling still enabled.
    EXPECT_LT(journal().LastWithPrefix("OnDisable "), journal().FirstWithPrefix("OnDestroy "));
    EXPECT_FALSE(victim.IsAlive());
    EXPECT_TRUE(victim.IsDangling());
    EXPECT_FALSE(limbProbe);
    // Victim and its child Limb are the two objects that went.
    EXPECT_EQ(scene().ObjectCount(), objectsBefore - 2);

    // Further frames must not carry out the same request again.
    Frames(2);
    EXPECT_EQ(journal().Count("OnDestroy Victim"), 1);
}

TEST_F(Lifecycle, ObjectsDestroyingEachOtherInOneTickAreEachTornDownOnce) {
    Load(R"({"objects": [
        {"name": "A", "components": [{"type": "TestHook"}, {"type": "TestProbe"}]},
        {"name": "B", "components": [{"type": "TestHook"}, {"type": "TestProbe"}]},
        {"name": "Bystander", "components": [{"type": "TestProbe"}]}
    ]})");
    engine->Frame(kFrame);
    GameObject* a = At("A");
    GameObject* b = At("B");
    // Both lambdas hold raw pointers. These stay valid through the tick because teardown waits for
    // its end, whichever hook runs first.
    Get<TestHook>("A")->onUpdate = [b](TestHook& h) { h.scene().Destroy(b); };
    Get<TestHook>("B")->onUpdate = [a](TestHook& h) { h.scene().Destroy(a); };
    engine->Frame(kFrame);
    EXPECT_EQ(journal().Count("OnDestroy A"), 1);
    EXPECT_EQ(journal().Count("OnDestroy B"), 1);
    EXPECT_EQ(At("A"), nullptr);
    EXPECT_EQ(At("B"), nullptr);
    int bystanderUpdates = journal().Count("Update Bystander");
    engine->Frame(kFrame);
    // Exactly one more Update: removing two neighbours makes the survivor neither miss a tick nor
    // get two.
    EXPECT_EQ(journal().Count("Update Bystander"), bystanderUpdates + 1);
}

TEST_F(Lifecycle, OnDestroyMayDestroyAnotherObjectInTheSameFlush) {
    Load(R"({"objects": [
        {"name": "Leader", "components": [{"type": "TestHook"}]},
        {"name": "Follower", "components": [{"type": "TestProbe"}]}
    ]})");
    engine->Frame(kFrame);
    // This request arrives while the flush is already running. It has to be handled in the same
    // frame, as only one frame follows before the checks.
    Get<TestHook>("Leader")->onDestroy = [](TestHook& h) {
        h.scene().Destroy(h.scene().FindByPath("Follower"));
    };
    scene().Destroy(At("Leader"));
    engine->Frame(kFrame);
    EXPECT_EQ(At("Leader"), nullptr);
    EXPECT_EQ(At("Follower"), nullptr);
    EXPECT_EQ(journal().Count("OnDestroy Follower"), 1);
}

TEST_F(Lifecycle, DelayedDestroyHappensOnTheFrameThatReachesTheDelay) {
    Load(R"({"objects": [{"name": "Crate", "components": [{"type": "TestProbe"}]}]})");
    engine->Frame(kFrame);
    scene().Destroy(At("Crate"), 0.5f);
    EXPECT_NE(scene().Find("Crate"), nullptr) << "a delayed request does not hide the object yet";
    // 29 frames make 29/60 = 0.483 s, just short of the delay.
    Frames(29);
    EXPECT_NE(At("Crate"), nullptr);
    EXPECT_EQ(journal().Count("OnDestroy Crate"), 0);
    engine->Frame(kFrame); // 30 frames of 1/60 s: 0.5 s
    EXPECT_EQ(At("Crate"), nullptr);
    EXPECT_EQ(journal().Count("OnDestroy Crate"), 1);
}

TEST_F(Lifecycle, SurvivorsOutliveSceneChangesAndClear) {
    Load(R"({"objects": [
        {"name": "Keeper", "components": [{"type": "TestProbe"}]},
        {"name": "Temp", "components": [{"type": "TestProbe"}]}
    ]})");
    engine->Frame(kFrame);
    // Marks the object to be kept when the next scene replaces this one.
    At("Keeper")->SetDontDestroyOnLoad(true);
    Load(R"({"objects": [{"name": "Fresh", "components": [{"type": "TestProbe"}]}]})", "Second");
    EXPECT_EQ(scene().name(), "Second");
    ASSERT_NE(At("Keeper"), nullptr);
    EXPECT_EQ(At("Temp"), nullptr);
    EXPECT_EQ(journal().Count("OnDestroy Temp"), 1);
    EXPECT_EQ(journal().Count("OnDestroy Keeper"), 0);
    EXPECT_EQ(journal().Count("Awake Keeper"), 1) << "a survivor is not woken again by the next scene";
    EXPECT_EQ(journal().Count("Awake Fresh"), 1);

    // With true the marked objects are kept, so only Fresh goes; with false they are removed too
    // and the scene ends up empty.
    scene().Clear(true);
    EXPECT_NE(At("Keeper"), nullptr);
    EXPECT_EQ(At("Fresh"), nullptr);
    scene().Clear(false);
    EXPECT_EQ(scene().ObjectCount(), 0u);
    EXPECT_EQ(journal().Count("OnDestroy Keeper"), 1);
}

TEST_F(Lifecycle, LoadingASceneFromATickSwapsAtTheEndOfThatFrame) {
    Load(R"({"objects": [{"name": "Loader", "components": [{"type": "TestHook"}, {"type": "TestProbe"}]}]})");
    engine->Frame(kFrame);
    bool ok = false, stillHere = false;
    Get<TestHook>("Loader")->onUpdate = [&](TestHook& h) {
        // Keeps the hook from requesting the load a second time once it has succeeded.
        if (ok)
            return;
        auto r = h.engine().LoadSceneJson(
            Json::parse(R"({"objects": [{"name": "Next", "components": [{"type": "TestProbe"}]}]})"),
            "next.json", "Next");
        // Success is reported at once, while the old scene is still in place until the end of the
        // frame.
        ok = r.ok();
        stillHere = h.scene().FindByPath("Loader") == &h.gameObject();
    };
    engine->Frame(kFrame);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(stillHere) << "the caller is not torn down under its own feet";
    EXPECT_EQ(At("Loader"), nullptr);
    ASSERT_NE(At("Next"), nullptr);
    EXPECT_EQ(scene().name(), "Next");
    EXPECT_EQ(journal().Count("OnDestroy Loader"), 1);
    engine->Frame(kFrame);
    // The new scene arrived at the end of the previous frame, so its components start in this one.
    EXPECT_EQ(journal().Count("Start Next"), 1);
}

// --- ticks and time -------------------------------------------------------------------------------

TEST_F(LifecycleTicks, FiftyFixedStepsAndSixtyFramesPerSecond) {
    Load(R"({"objects": [{"name": "Clock", "components": [{"type": "TestHook"}]}]})");
    int fixed = 0, frames = 0;
    // -1 cannot be a real delta, so a hook that never ran would show up in the checks.
    float fixedDelta = -1, frameDelta = -1;
    auto* hook = Get<TestHook>("Clock");
    hook->onFixedUpdate = [&](TestHook&) {
        ++fixed;
        fixedDelta = Time::DeltaTime();
    };
    hook->onUpdate = [&](TestHook&) {
        ++frames;
        frameDelta = Time::DeltaTime();
    };
    engine->Advance(1.0);
    EXPECT_EQ(fixed, 50);
    EXPECT_EQ(frames, 60);
    EXPECT_EQ(fixedDelta, Time::FixedDeltaTime()) << "DeltaTime inside a fixed step is the fixed step";
    EXPECT_FLOAT_EQ(frameDelta, static_cast<float>(kFrame));

    Time::SetTimeScale(0.5f);
    engine->Advance(1.0);
    // At half speed one real second holds 0.5 s of game time, which is 25 more fixed steps: 50 +
    // 25 = 75. Fewer steps run, but each keeps its length.
    EXPECT_EQ(fixed, 75);
    // Frames still come at 60 per second, and each now covers half the game time, 1/120 s.
    EXPECT_FLOAT_EQ(frameDelta, static_cast<float>(kFrame * 0.5));
    EXPECT_EQ(fixedDelta, Time::FixedDeltaTime());
}

// A coroutine that sets the flag once its wait is over, on unscaled time if realtime is true and
// on scaled time otherwise. The pointer is used only after the wait, so the flag must still exist
// by then.
Routine MarkAfter(double seconds, bool realtime, bool* done) {
    if (realtime)
        co_await WaitRealtime(seconds);
    else
        co_await Wait(seconds);
    *done = true;
}

TEST_F(LifecycleTicks, TimeScaleZeroStopsFixedStepsAndScaledWaitsButNotTheClock) {
    Load(R"({"objects": [{"name": "Clock", "components": [{"type": "TestHook"}]}]})");
    engine->Frame(kFrame);
    int fixed = 0, frames = 0;
    auto* hook = Get<TestHook>("Clock");
    hook->onFixedUpdate = [&](TestHook&) { ++fixed; };
    hook->onUpdate = [&](TestHook&) { ++frames; };
    bool scaledDone = false, realDone = false;
    // Set before the routines start, so the scaled wait makes no progress at all in the second
    // that follows.
    Time::SetTimeScale(0.0f);
    hook->StartRoutine(MarkAfter(0.1, false, &scaledDone));
    hook->StartRoutine(MarkAfter(0.1, true, &realDone));
    double gameTime = Time::GameTime();
    DateTime utc = Time::UtcNow();

    engine->Advance(1.0);
    EXPECT_EQ(fixed, 0);
    EXPECT_EQ(frames, 60) << "frames still run";
    EXPECT_FALSE(scaledDone);
    EXPECT_TRUE(realDone);
    // Compared exactly, because game time must not move at all while the scale is zero.
    EXPECT_EQ(Time::GameTime(), gameTime);
    // One second is 10,000,000 ticks of 100 ns; the tolerance of one tick allows for rounding.
    EXPECT_NEAR(static_cast<double>((Time::UtcNow() - utc).Ticks()), 10'000'000.0, 1.0)
        << "the UTC clock follows unscaled time";

    Time::SetTimeScale(1.0f);
    // The scaled wait was held, not cancelled, and ends once 0.1 s of game time has passed. The
    // same span holds 0.1 / 0.02 = 5 fixed steps.
    engine->Advance(0.1);
    EXPECT_TRUE(scaledDone);
    EXPECT_EQ(fixed, 5);
}

TEST_F(LifecycleTicks, SimulatedUtcClockMovesWithFramesOnly) {
    EXPECT_EQ(Time::UtcNow().Ticks(), test::TestStartUtc().Ticks()) << "nothing ran yet";
    engine->Advance(90.0);
    // 90 s at 10,000,000 ticks each is 900,000,000, so adding up 5,400 frames may drift by one
    // tick at most.
    EXPECT_NEAR(static_cast<double>((Time::UtcNow() - test::TestStartUtc()).Ticks()), 900'000'000.0, 1.0);
    EXPECT_EQ(Time::FrameCount(), 90 * 60);
    EXPECT_NEAR(Time::UnscaledTime(), 90.0, 1e-9);
}

} // namespace
} // namespace rh

namespace rh {
namespace {

// A plain interface that is no component itself. Asking the scene for it must find the components
// that also derive from it.
class Labelled {
public:
    virtual ~Labelled() = default;
};
// Belongs to two lookups at once, the one for TestHook and the one for Labelled.
class LabelledHook : public test::TestHook, public Labelled {};

// Keeps the order of the lookup result, so comparing the names checks the order as well as the
// members.
std::vector<std::string> Names(const std::vector<TestHook*>& hooks) {
    std::vector<std::string> out;
    for (TestHook* h : hooks)
        out.push_back(h->gameObject().name());
    return out;
}

// Type lookups remember their members from the first question on: later additions, destroys,
// deactivation and interface types must still answer exactly as a full scan would.
TEST_F(Lifecycle, TypeLookupsFollowAdditionsDestroysAndActivity) {
    Scene& s = engine->scene();
    GameObject* a = s.CreateGameObject("A");
    a->AddComponent<TestHook>();
    // Asked before B and C exist, so the next lookups have to take in members added after the
    // first question.
    ASSERT_EQ(Names(s.FindObjectsOfType<TestHook>()), (std::vector<std::string>{"A"}));
    GameObject* b = s.CreateGameObject("B");
    b->AddComponent<LabelledHook>();
    GameObject* c = s.CreateGameObject("C");
    c->AddComponent<TestHook>();
    EXPECT_EQ(Names(s.FindObjectsOfType<TestHook>()), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(s.FindObjectsOfType<Labelled>().size(), 1u);

    s.Destroy(b);
    EXPECT_EQ(Names(s.FindObjectsOfType<TestHook>()), (std::vector<std::string>{"A", "C"}))
        << "a destroy request hides the object at once";
    // Runs one frame so that the requested destroy is carried out; the lookup must now be empty
    // because B is really gone.
    engine->Advance(kFrame, kFrame);
    EXPECT_TRUE(s.FindObjectsOfType<Labelled>().empty());
    c->SetActive(false);
    // Inactive objects are left out by default; passing true brings them back in their old place.
    EXPECT_EQ(Names(s.FindObjectsOfType<TestHook>()), (std::vector<std::string>{"A"}));
    EXPECT_EQ(Names(s.FindObjectsOfType<TestHook>(true)), (std::vector<std::string>{"A", "C"}));

    // Many destroys squeeze the member list; order and contents must survive it.
    std::vector<GameObject*> many;
    for (int i = 0; i < 200; ++i) {
        many.push_back(s.CreateGameObject("M" + std::to_string(i)));
        many.back()->AddComponent<TestHook>();
    }
    // Destroys 180 of the 200 and keeps those whose index is a multiple of 10: M0, M10 and so on
    // up to M190.
    for (int i = 0; i < 200; ++i)
        if (i % 10)
            s.Destroy(many[i]);
    engine->Advance(kFrame, kFrame);
    // C is missing here because it is still inactive and the default lookup skips it.
    std::vector<std::string> expected{"A"};
    for (int i = 0; i < 200; i += 10)
        expected.push_back("M" + std::to_string(i));
    EXPECT_EQ(Names(s.FindObjectsOfType<TestHook>()), expected);

    // Ticks reach exactly the live ones after the squeeze.
    int ticked = 0;
    for (TestHook* h : s.FindObjectsOfType<TestHook>())
        h->onUpdate = [&](TestHook&) { ++ticked; };
    engine->Advance(kFrame, kFrame);
    // A and the 20 kept objects tick once each in the single frame; C got no callback, as the
    // lookup above did not return it.
    EXPECT_EQ(ticked, 21);
}

} // namespace
} // namespace rh
