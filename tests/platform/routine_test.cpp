/*
 * Checks coroutines and calls by name that run on behalf of components, frame by frame. The
 * fixture loads a scene with two objects; a test starts routines or schedules calls there, then
 * moves time with Frame, Frames or Advance. StartRoutine itself runs a routine up to its first
 * real wait, and the rest happens inside those frames. Routines report through pointers to the
 * test's locals, so these must outlive their last use. Counts of live coroutine frames tell a
 * routine that was freed from one that is merely no longer resumed.
 */
#include "SceneTestKit.h"

#include "platform/io/Log.h"
#include "platform/routines/Routine.h"
#include "platform/time/Time.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace rh {
namespace {

using test::kFrame;
using test::TestHook;

// Counts the live frames of the routines that hold one: a frame that is destroyed drops its count.
struct FrameGuard {
    explicit FrameGuard(int* n) : count(n) { ++*count; }
    ~FrameGuard() { --*count; }
    // A copy would lower the count a second time for a single increment.
    FrameGuard(const FrameGuard&) = delete;
    FrameGuard& operator=(const FrameGuard&) = delete;
    // Borrowed: the counter has to outlive the coroutine frame, whose destruction writes to it.
    int* count;
};

// Timed calls by name go through the registered methods.
class TestCaller : public Component {
public:
    int pings = 0;
    std::vector<double> pingTimes;
    int* sink = nullptr; // outlives the component
    // The component whose pending Ping is cancelled by CancelPartner; null makes that call do
    // nothing.
    TestCaller* partner = nullptr;
    // Counts twice, since pings disappears with the component while sink can still be read after
    // its destruction.
    void Ping() {
        ++pings;
        pingTimes.push_back(Time::GameTime());
        if (sink)
            ++*sink;
    }
    void CancelPartner() {
        if (partner)
            partner->CancelInvoke("Ping");
    }
    void Explode() { throw std::runtime_error("the crate blew up"); }
    // Binds the names used by Invoke to member functions. A method left out of this table cannot
    // be called by name, as "Nope" shows below.
    static void Methods(MethodBuilder<TestCaller>& b) {
        b("Ping", &TestCaller::Ping);
        b("CancelPartner", &TestCaller::CancelPartner);
        b("Explode", &TestCaller::Explode);
    }
};

class RoutineTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Has to precede Load, because the scene text refers to this type by name.
        TypeRegistry::Instance().RegisterComponent<TestCaller>("TestCaller");
        Load(R"({"objects": [
            {"name": "Host", "components": [{"type": "TestHook"}, {"type": "TestCaller"}]},
            {"name": "Other", "components": [{"type": "TestHook"}, {"type": "TestCaller"}]}
        ]})");
        // The scene's first frame is over before a test begins, so it is not among the frames a
        // test counts.
        engine->Frame(kFrame);
        host = Get<TestHook>("Host");
        other = Get<TestHook>("Other");
    }
    // Borrowed from the scene; not to be used once a test has destroyed the object.
    TestHook* host = nullptr;
    TestHook* other = nullptr;
};
// Adds nothing; it groups the calls by name into a suite of their own on the same scene.
class RoutineCalls : public RoutineTest {};

Routine RecordAfterWait(double seconds, double* startedAt, double* resumedAt) {
    *startedAt = Time::GameTime();
    // The line above runs inside StartRoutine, so startedAt is the game time of the start, not of
    // the next frame.
    co_await Wait(seconds);
    *resumedAt = Time::GameTime();
}

TEST_F(RoutineTest, WaitResumesOnTheFrameThatReachesTheScaledDelay) {
    struct Case {
        float timeScale;
        double wait;
        int frames; // frames of 1/60 s until the wait is over
    };
    // The frame count is wait × 60 / scale: 0.2 s takes 12 frames, or 24 at half speed. A wait of
    // zero still takes one frame.
    for (Case c : {Case{1.0f, 0.2, 12}, Case{0.5f, 0.2, 24}, Case{1.0f, 0.0, 1}, Case{2.0f, 1.0, 30}}) {
        SCOPED_TRACE(testing::Message() << "scale " << c.timeScale << ", wait " << c.wait);
        Time::SetTimeScale(c.timeScale);
        double startedAt = -1, resumedAt = -1;
        host->StartRoutine(RecordAfterWait(c.wait, &startedAt, &resumedAt));
        // One frame short of the goal: the -1 must still stand, so resuming too early fails as
        // surely as too late.
        Frames(c.frames - 1);
        EXPECT_EQ(resumedAt, -1);
        engine->Frame(kFrame);
        // Elapsed game time, not real time: 24 frames at half speed are 24 / 60 × 0.5 = 0.2 s.
        EXPECT_NEAR(resumedAt - startedAt, c.frames * kFrame * c.timeScale, 1e-9);
    }
}

// Writes n + 1 entries: one before each wait and one after the last.
Routine CountFrames(std::vector<std::int64_t>* seen, int n) {
    for (int i = 0; i < n; ++i) {
        seen->push_back(Time::FrameCount());
        co_await WaitFrame();
    }
    seen->push_back(Time::FrameCount());
}

TEST_F(RoutineTest, WaitFrameResumesOnceEachFrame) {
    std::vector<std::int64_t> seen;
    host->StartRoutine(CountFrames(&seen, 3));
    ASSERT_EQ(seen.size(), 1u) << "a routine runs up to its first wait when started";
    // Two frames more than the three waits need, so an extra resume would show as a fifth entry.
    Frames(5);
    ASSERT_EQ(seen.size(), 4u);
    // The frame count moves at the end of a frame: the first resume still sees the starting count.
    std::int64_t f = seen[0];
    EXPECT_EQ(seen, (std::vector<std::int64_t>{f, f, f + 1, f + 2}));
}

Routine FrameThenUntil(std::function<bool()> pred, bool* done) {
    // Moves the first check of the condition out of StartRoutine and into a frame, where the polls
    // can be counted.
    co_await WaitFrame();
    co_await WaitUntil(std::move(pred));
    *done = true;
}

TEST_F(RoutineTest, WaitUntilIsPolledOncePerFrame) {
    int polls = 0;
    bool open = false, done = false;
    host->StartRoutine(FrameThenUntil(
        [&] {
            ++polls;
            return open;
        },
        &done));
    engine->Frame(kFrame); // leaves WaitFrame, checks the condition once on entry
    EXPECT_EQ(polls, 1);
    // One more poll for each closed frame: 1 + 3 = 4.
    Frames(3);
    EXPECT_EQ(polls, 4);
    open = true;
    // Changing the variable wakes nobody; the fifth poll, in the next frame, sees it and the
    // routine finishes in that same frame.
    EXPECT_FALSE(done);
    engine->Frame(kFrame);
    EXPECT_TRUE(done);
    EXPECT_EQ(polls, 5);
    engine->Frame(kFrame);
    EXPECT_EQ(polls, 5) << "a finished wait is not polled";
}

// An operation the test completes by hand, so the frame in which it finishes is known exactly.
struct TestOperation : AsyncOperation {
    bool done = false;
    bool IsDone() const override { return done; }
};

// The shared_ptr is taken by value, so the coroutine frame keeps the operation alive while it
// waits.
Routine AwaitOperation(std::shared_ptr<TestOperation> op, std::int64_t* resumedFrame) {
    co_await WaitFor(op);
    *resumedFrame = Time::FrameCount();
}

TEST_F(RoutineTest, WaitForResumesTheFrameAfterTheOperationFinishes) {
    auto op = std::make_shared<TestOperation>();
    std::int64_t resumedFrame = -1;
    host->StartRoutine(AwaitOperation(op, &resumedFrame));
    Frames(3);
    EXPECT_EQ(resumedFrame, -1);
    op->done = true;
    // Read before the frame runs, because the count moves only at a frame's end; equality means
    // the very next frame resumed the routine.
    std::int64_t frame = Time::FrameCount();
    engine->Frame(kFrame);
    EXPECT_EQ(resumedFrame, frame);

    std::int64_t immediate = -1;
    // The operation is already done, so the routine runs to its end inside StartRoutine without a
    // frame passing.
    host->StartRoutine(AwaitOperation(op, &immediate));
    EXPECT_EQ(immediate, Time::FrameCount()) << "a finished operation does not wait";
}

Routine EndOfFrameMarker(std::vector<std::string>* order) {
    co_await WaitEndOfFrame();
    order->push_back("end of frame");
}

TEST_F(RoutineTest, WaitEndOfFrameResumesAfterLateUpdateOfTheSameFrame) {
    std::vector<std::string> order;
    std::int64_t startedFrame = -1;
    // Update runs again in later frames; the check on startedFrame makes it start the routine only
    // once.
    host->onUpdate = [&](TestHook& h) {
        if (startedFrame >= 0)
            return;
        startedFrame = Time::FrameCount();
        h.StartRoutine(EndOfFrameMarker(&order));
    };
    // Notes only the frame in which the routine started, so the expected order speaks of one and
    // the same frame.
    host->onLateUpdate = [&](TestHook&) {
        if (Time::FrameCount() == startedFrame)
            order.push_back("late update");
    };
    engine->Frame(kFrame);
    EXPECT_EQ(order, (std::vector<std::string>{"late update", "end of frame"}));
}

Routine Child(std::vector<std::string>* log, bool fail) {
    log->push_back("child begins");
    // One frame and then 0.1 s, which is six frames: the child needs seven in all.
    co_await WaitFrame();
    co_await Wait(0.1);
    if (fail)
        throw std::runtime_error("child failed");
    log->push_back("child ends");
}

Routine Parent(std::vector<std::string>* log, bool failChild) {
    log->push_back("parent begins");
    try {
        // An exception that leaves the child is rethrown here, so an ordinary catch in the parent
        // handles it and the parent carries on.
        co_await Child(log, failChild);
    } catch (const std::exception& e) {
        log->push_back(std::string("parent caught: ") + e.what());
    }
    log->push_back("parent ends");
}

TEST_F(RoutineTest, AwaitingARoutineRunsItToTheEndAndPassesItsErrorsUp) {
    for (bool fail : {false, true}) {
        SCOPED_TRACE(fail ? "failing child" : "child");
        std::vector<std::string> log;
        auto handle = host->StartRoutine(Parent(&log, fail));
        // Awaiting the child starts it at once, so both first lines are there before a frame has
        // run.
        EXPECT_EQ(log, (std::vector<std::string>{"parent begins", "child begins"}));
        // Three frames leave the child inside its timed wait; five more make eight, enough for the
        // seven it needs.
        Frames(3);
        EXPECT_TRUE(handle.IsRunning());
        EXPECT_EQ(log.size(), 2u);
        Frames(5);
        std::vector<std::string> expected{"parent begins", "child begins",
                                          fail ? "parent caught: child failed" : "child ends", "parent ends"};
        EXPECT_EQ(log, expected);
        EXPECT_FALSE(handle.IsRunning());
    }
}

Routine Numbered(int i, std::vector<int>* order) {
    // Delays from 0 to 0.06 s in steps shorter than a frame. Those of 0 and 0.01 fall due in the
    // same first frame, yet the earlier one must resume first.
    co_await Wait(0.01 * (i % 7));
    order->push_back(i);
}

TEST_F(RoutineTest, ManyRoutinesOnOneComponentResumeInTimeOrder) {
    std::vector<int> order;
    for (int i = 0; i < 100; ++i)
        host->StartRoutine(Numbered(i, &order));
    // Even the routines with a zero wait are still running, since no frame has passed.
    EXPECT_EQ(engine->routines().RunningCount(), 100u);
    engine->Advance(0.1);
    // By time due; waits due at the same time keep the order they were started in.
    std::vector<int> expected(100);
    for (int i = 0; i < 100; ++i)
        expected[static_cast<size_t>(i)] = i;
    // Stable, so equal delays keep their starting order: 0, 7, 14 up to 98, then 1, 8 and so on.
    std::stable_sort(expected.begin(), expected.end(), [](int a, int b) { return a % 7 < b % 7; });
    EXPECT_EQ(order, expected);
    EXPECT_EQ(engine->routines().RunningCount(), 0u);
}

Routine GuardedLoop(int* liveFrames, int* steps) {
    // A local of the coroutine: its destructor runs when the frame is destroyed, which is how an
    // endless loop can show that it was freed.
    FrameGuard guard(liveFrames);
    for (;;) {
        co_await Wait(0.05);
        ++*steps;
    }
}

TEST_F(RoutineTest, ARoutineStopsAndIsFreedWhenItsObjectIsDestroyed) {
    int liveFrames = 0, steps = 0;
    auto handle = host->StartRoutine(GuardedLoop(&liveFrames, &steps));
    EXPECT_EQ(liveFrames, 1);
    engine->Advance(0.2);
    // Snapshot before the destruction; the half second later on would add about ten steps if the
    // loop still ran.
    int stepsBefore = steps;
    EXPECT_GT(stepsBefore, 0);
    scene().Destroy(At("Host"));
    engine->Frame(kFrame);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(liveFrames, 0) << "the coroutine frame is destroyed, not only skipped";
    engine->Advance(0.5);
    EXPECT_EQ(steps, stepsBefore);
}

TEST_F(RoutineTest, StoppingAHandleEndsOnlyThatRoutine) {
    int liveA = 0, liveB = 0, stepsA = 0, stepsB = 0;
    auto a = host->StartRoutine(GuardedLoop(&liveA, &stepsA));
    auto b = host->StartRoutine(GuardedLoop(&liveB, &stepsB));
    // Stopped during its first wait, so it must not take a single step.
    a.Stop();
    EXPECT_FALSE(a.IsRunning());
    EXPECT_TRUE(b.IsRunning());
    engine->Advance(0.2);
    EXPECT_EQ(stepsA, 0);
    EXPECT_GT(stepsB, 0);
    EXPECT_EQ(liveA, 0);
    EXPECT_EQ(liveB, 1);
    host->StopAllRoutines();
    // The frame is expected to be gone by the end of the next engine frame, not directly after the
    // stop.
    engine->Frame(kFrame);
    EXPECT_EQ(liveB, 0);
    a.Stop(); // stopping twice, or after the end, is harmless
    // A handle that was never given a routine answers false.
    EXPECT_FALSE(RoutineHandle().IsRunning());
}

Routine Throws(bool* reachedThrow) {
    // The wait puts the throw inside a later engine frame instead of inside StartRoutine.
    co_await WaitFrame();
    *reachedThrow = true;
    throw std::runtime_error("the generator ran dry");
}

TEST_F(RoutineTest, AnErrorInsideARoutineIsLoggedAndStopsOnlyThatRoutine) {
    Log::Capture log;
    bool reached = false;
    int live = 0, steps = 0;
    auto bad = host->StartRoutine(Throws(&reached));
    // Started after the failing routine, so its steps show that the error did not cut off the
    // routines behind it.
    auto good = host->StartRoutine(GuardedLoop(&live, &steps));
    engine->Advance(0.2);
    EXPECT_TRUE(reached);
    EXPECT_FALSE(bad.IsRunning());
    EXPECT_TRUE(good.IsRunning());
    EXPECT_GT(steps, 0);
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.Contains("the generator ran dry")) << log.Text();
    // Its frame goes before its guard's counter, a local of this test, does.
    good.Stop();
    engine->Frame(kFrame);
    EXPECT_EQ(live, 0);
}

TEST_F(RoutineTest, ARoutineRunsOnTheObjectThatStartedItNotTheOneThatMadeIt) {
    int live = 0, steps = 0;
    // Made by Host's code, started on Other's scheduler entry: Other's death ends it.
    auto handle = other->StartRoutine(GuardedLoop(&live, &steps));
    engine->Advance(0.1);
    EXPECT_GT(steps, 0);
    scene().Destroy(At("Other"));
    engine->Frame(kFrame);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(live, 0);
    EXPECT_NE(At("Host"), nullptr);
}

// --- timed calls by name ----------------------------------------------------------------------------

TEST_F(RoutineCalls, InvokeCallsAfterTheDelayMeasuredFromTheCall) {
    auto* caller = Get<TestCaller>("Host");
    double invokedAt = -1;
    // Calls Invoke from within Update, and only once, so the start of the delay is the game time
    // of that frame.
    host->onUpdate = [&](TestHook&) {
        if (invokedAt >= 0)
            return;
        invokedAt = Time::GameTime();
        caller->Invoke("Ping", 0.2f);
    };
    engine->Frame(kFrame);
    EXPECT_TRUE(caller->IsInvoking("Ping"));
    EXPECT_TRUE(caller->IsInvoking());
    EXPECT_FALSE(caller->IsInvoking("CancelPartner"));
    // The frame that made the call does not count: eleven more leave it pending and the twelfth
    // makes it. As a double 0.2f lies slightly above 0.2, and still the call may not slip to a
    // thirteenth.
    Frames(11);
    EXPECT_EQ(caller->pings, 0);
    engine->Frame(kFrame);
    ASSERT_EQ(caller->pings, 1);
    EXPECT_NEAR(caller->pingTimes[0] - invokedAt, 12 * kFrame, 1e-6);
    EXPECT_FALSE(caller->IsInvoking("Ping")) << "a one-off call is gone once made";
    engine->Advance(1.0);
    EXPECT_EQ(caller->pings, 1);
}

TEST_F(RoutineCalls, CancelInvokeByNameOrAll) {
    auto* caller = Get<TestCaller>("Host");
    caller->Invoke("Ping", 0.1f);
    caller->CancelInvoke("Ping");
    EXPECT_FALSE(caller->IsInvoking("Ping"));
    // A one-off and a repeating call under one name; CancelInvoke without a name has to remove
    // both kinds.
    caller->Invoke("Ping", 0.1f);
    caller->InvokeRepeating("Ping", 0.2f, 0.1f);
    caller->CancelInvoke();
    EXPECT_FALSE(caller->IsInvoking());
    engine->Advance(1.0);
    EXPECT_EQ(caller->pings, 0);
}

TEST_F(RoutineCalls, InvokeRepeatingKeepsItsIntervalUntilCancelled) {
    auto* caller = Get<TestCaller>("Host");
    double t0 = Time::GameTime();
    caller->InvokeRepeating("Ping", 0.1f, 0.25f);
    engine->Advance(1.0);
    ASSERT_EQ(caller->pings, 4); // 0.1, 0.35, 0.6, 0.85
    // The due times fall on frames 6, 21, 36 and 51, and half a frame of tolerance admits no slip,
    // so lateness must not add up from call to call. The fifth would come at 1.1 s, after the
    // first second.
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(caller->pingTimes[static_cast<size_t>(i)] - t0, 0.1 + 0.25 * i, kFrame / 2) << i;
    EXPECT_TRUE(caller->IsInvoking("Ping"));
    caller->CancelInvoke("Ping");
    engine->Advance(1.0);
    EXPECT_EQ(caller->pings, 4);
}

TEST_F(RoutineCalls, ACallCancelledByAnEarlierCallOfTheSameFrameDoesNotRun) {
    auto* a = Get<TestCaller>("Host");
    auto* b = Get<TestCaller>("Other");
    a->partner = b;
    // Scheduled first with the same delay, so it runs first in the frame where both are due. The
    // second call must therefore be checked for cancellation just before it runs, not only when
    // the due calls are gathered.
    a->Invoke("CancelPartner", 0.1f);
    b->Invoke("Ping", 0.1f);
    engine->Advance(0.5);
    EXPECT_EQ(b->pings, 0);
}

TEST_F(RoutineCalls, BadCallsAreLoggedNotFatal) {
    Log::Capture log;
    auto* caller = Get<TestCaller>("Host");
    caller->Invoke("Nope", 0.1f);
    // An unknown name is reported at the Invoke itself, before a frame runs, and nothing is
    // scheduled.
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.Contains("\"Nope\"")) << log.Text();
    EXPECT_FALSE(caller->IsInvoking());

    // Scheduled before Ping and due in the same frame, so its exception comes up while Ping is
    // still waiting for its turn.
    caller->Invoke("Explode", 0.05f);
    caller->Invoke("Ping", 0.05f);
    engine->Advance(0.2);
    // One error for the unknown name and one for the exception.
    EXPECT_EQ(log.ErrorCount(), 2);
    EXPECT_TRUE(log.Contains("the crate blew up")) << log.Text();
    EXPECT_EQ(caller->pings, 1) << "the other call of that frame still runs";
}

TEST_F(RoutineCalls, NoCallReachesADestroyedOwner) {
    int pings = 0;
    auto* caller = Get<TestCaller>("Host");
    // The count goes to a local because the component, and its own pings, will be gone when it is
    // checked.
    caller->sink = &pings;
    caller->Invoke("Ping", 0.3f);
    caller->InvokeRepeating("Ping", 0.1f, 0.1f);
    // Shorter than the first delay of 0.1 s, so both calls are still pending when their owner is
    // destroyed; the following second passes all their due times.
    engine->Advance(0.05);
    scene().Destroy(At("Host"));
    engine->Advance(1.0);
    EXPECT_EQ(pings, 0);
}

} // namespace
} // namespace rh
