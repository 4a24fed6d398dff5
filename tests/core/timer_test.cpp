/*
 * Drives Timer by hand against an installed TimeState, so each update and each move of the clock
 * is explicit. In counter mode a duration becomes a number of fixed ticks, and each TimerUpdate
 * takes off count of them; in dateTime mode the remaining span comes from the simulated UTC clock.
 * Both modes finish inside TimerUpdate, which sets the flags and then calls the OnTimerReached
 * subscribers. The tests therefore start a timer, advance ticks or clock, update, and only then
 * look at flags, span and callbacks.
 */
#include "core/Timer.h"

#include "platform/time/Time.h"

#include <gtest/gtest.h>

#include <vector>

namespace rh {
namespace {

// Installs a fixed-tick time state with a simulated UTC clock for the test's duration.
class TimerTest : public testing::Test {
protected:
    TimerTest() : clock(*DateTime::FromParts(2026, 1, 1, 12, 0, 0, 0, DateTimeKind::Utc)) {
        state.fixedDeltaTime = 0.02f;
        state.deltaTime = state.fixedDeltaTime; // inside a fixed tick the frame delta is the fixed step
        state.inFixedStep = true;
        // A pointer to a fixture member, so this state must not stay current once the fixture is
        // gone.
        state.clock = &clock;
        previous = Time::SetCurrent(&state);
    }
    // The body runs before the members are destroyed, so the earlier state is back in place while
    // clock and state still exist.
    ~TimerTest() override { Time::SetCurrent(previous); }

    // Updates until the timer reaches zero; returns the number of updates, or -1 after `limit`.
    static int UpdatesUntilDone(Timer& timer, int limit = 100'000) {
        // The finishing update is counted, so the smallest result is 1. A looping counter timer
        // restarts within its finishing update and is not seen as done here, so it would run to
        // the limit.
        for (int i = 1; i <= limit; ++i) {
            timer.TimerUpdate();
            if (timer.isTimerDone())
                return i;
        }
        return -1;
    }

    SimulatedClock clock;
    TimeState state;
    TimeState* previous = nullptr;
};

TEST_F(TimerTest, NewTimerIsIdle) {
    Timer timer(TimerMode::counterFixedUpdate, false);
    // The negative duration marks a timer that was not started; RestartTimer leaves such a timer
    // alone.
    EXPECT_EQ(timer.duration, -1.0f);
    EXPECT_EQ(timer.count, 1);
    EXPECT_FALSE(timer.isTimerActive());
    EXPECT_FALSE(timer.isTimerDone());
    timer.TimerUpdate();
    EXPECT_FALSE(timer.isTimerDone());
}

TEST_F(TimerTest, CounterTimerReachesZeroAfterItsTicks) {
    struct Case {
        float duration;
        int count;
        int updates;
        int counterAfter;
    };
    // Ticks are duration / 0.02, truncated, and the updates are ticks / count, rounded up: 50
    // ticks at 3 per update leave 2 after update 16, and update 17 takes the rest. Zero ticks
    // still cost one update, because starting a timer does not finish it.
    const Case cases[] = {
        {0.0f, 1, 1, 0},  // no tick step at all: zero at the first update
        {1.0f, 3, 17, 0}, // 50 ticks, 3 per update, the last update clamps to 0
        {1.0f, 1, 50, 0},   {1.0f, 50, 1, 0},
        {1.0f, 1000, 1, 0}, {0.05f, 1, 2, 0},    // 2.5 ticks truncate to 2
        {10.0f, 1, 500, 0}, {-3.0f, 1, 1, -150}, // over at once; a counter below 1 is never stepped
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.duration << " s, count " << c.count);
        Timer timer(TimerMode::counterFixedUpdate, false);
        int reached = 0;
        timer.OnTimerReached.Add([&] { ++reached; });
        timer.StartTimer(c.duration, c.count);
        EXPECT_TRUE(timer.isTimerActive());
        EXPECT_EQ(UpdatesUntilDone(timer), c.updates);
        EXPECT_EQ(reached, 1);
        EXPECT_FALSE(timer.isTimerActive());
        EXPECT_EQ(timer.timerCounter, c.counterAfter);
        // The -3 s case ends with its counter at -150, yet the remaining time is reported as 0,
        // not as a negative number.
        EXPECT_EQ(timer.GetRemainSeconds(), 0.0f);
        timer.TimerUpdate(); // inactive now: nothing more happens
        EXPECT_EQ(reached, 1);
    }
}

TEST_F(TimerTest, ZeroDurationReachesWithoutATickStep) {
    Timer timer(TimerMode::counterFixedUpdate, false);
    timer.StartTimer(0.0f, 1);
    clock.Advance(3.0); // the counter mode ignores the wall clock
    timer.TimerUpdate();
    EXPECT_TRUE(timer.isTimerDone());
    EXPECT_EQ(timer.span, TimeSpan::Zero()); // still the span of the start
}

TEST_F(TimerTest, CounterSpanFollowsTheTicksInFloatArithmetic) {
    Timer timer(TimerMode::counterFixedUpdate, false);
    // Count 0 lets an update recompute the span without moving the counter, so rounding can be
    // checked at exactly 500 ticks.
    timer.StartTimer(10.0f, 0);
    EXPECT_EQ(timer.timerCounter, 500);
    EXPECT_EQ(timer.span, TimeSpan::FromSeconds(10));
    timer.TimerUpdate();
    // 0.02f × 500 × 1000 is 10000 in float; computed in double it would truncate to 9999 ms.
    EXPECT_EQ(timer.span, TimeSpan::FromMilliseconds(10000));
    // The count is read at each update, so changing it changes the pace of a running timer: 500 -
    // 250 leaves 250 ticks, which at 0.02 s are 5 s, half of the duration.
    timer.count = 250;
    timer.TimerUpdate();
    EXPECT_EQ(timer.timerCounter, 250);
    EXPECT_EQ(timer.span, TimeSpan::FromSeconds(5));
    EXPECT_FLOAT_EQ(timer.GetRemainSeconds(), 5.0f);
    EXPECT_FLOAT_EQ(timer.GetTimeNormalized(), 0.5f);
    EXPECT_FLOAT_EQ(timer.GetRemainTimeNormalized(), 0.5f);
}

TEST_F(TimerTest, CountZeroHoldsTheCountdown) {
    Timer timer(TimerMode::counterFixedUpdate, false);
    timer.StartTimer(1.0f, 0);
    // At count 1 the timer would need 50 updates, so 5000 without an end show that it is held and
    // not merely slow.
    EXPECT_EQ(UpdatesUntilDone(timer, 5000), -1);
    EXPECT_TRUE(timer.isTimerActive());
    EXPECT_EQ(timer.timerCounter, 50);
    // The held timer goes on from its 50 ticks without a restart: 50 / 2 gives 25 updates.
    timer.count = 2;
    EXPECT_EQ(UpdatesUntilDone(timer), 25);
}

TEST_F(TimerTest, PauseKeepsTheCounterAndResumeContinues) {
    Timer timer(TimerMode::counterFixedUpdate, false);
    // The empty subscriber is needed, because ResumeTimer does nothing on a timer that nobody
    // listens to.
    timer.OnTimerReached.Add([] {});
    timer.StartTimer(1.0f, 1);
    for (int i = 0; i < 10; ++i)
        timer.TimerUpdate();
    timer.PauseTimer();
    EXPECT_FALSE(timer.isTimerActive());
    // More updates than the 40 ticks left, so a pause that still counted would have run out here.
    for (int i = 0; i < 100; ++i)
        timer.TimerUpdate();
    EXPECT_EQ(timer.timerCounter, 40);
    timer.ResumeTimer();
    EXPECT_TRUE(timer.isTimerActive());
    EXPECT_EQ(UpdatesUntilDone(timer), 40);
}

TEST_F(TimerTest, ResumeNeedsASubscriber) {
    Timer timer(TimerMode::counterFixedUpdate, false);
    int reached = 0;
    timer.OnTimerReached.Add([&] { ++reached; });
    timer.StartTimer(1.0f, 1);
    timer.StopTimer(); // drops the subscriber
    EXPECT_FALSE(timer.isTimerActive());
    EXPECT_EQ(timer.timerCounter, 0);
    EXPECT_FALSE(timer.OnTimerReached.HasSubscribers());
    timer.ResumeTimer();
    EXPECT_FALSE(timer.isTimerActive());

    // The stopped timer above had lost both its ticks and its subscriber. This one is paused with
    // its ticks intact, so the absent subscriber alone must be what blocks the resume.
    Timer unheard(TimerMode::counterFixedUpdate, false);
    unheard.StartTimer(1.0f, 1);
    unheard.PauseTimer();
    unheard.ResumeTimer();
    EXPECT_FALSE(unheard.isTimerActive());
    // Stopping a timer early does not count as reaching its end.
    EXPECT_EQ(reached, 0);
}

TEST_F(TimerTest, CancelClearsDoneButKeepsSubscribers) {
    Timer timer(TimerMode::counterFixedUpdate, false);
    int reached = 0;
    timer.OnTimerReached.Add([&] { ++reached; });
    timer.StartTimer(0.0f, 1);
    timer.TimerUpdate();
    ASSERT_TRUE(timer.isTimerDone());
    timer.CancelTimer();
    EXPECT_FALSE(timer.isTimerDone());
    EXPECT_FALSE(timer.isTimerActive());
    EXPECT_TRUE(timer.OnTimerReached.HasSubscribers());
    // Restarts with the stored duration of 0, so the next update finishes at once. The second call
    // shows that cancelling kept the subscriber.
    timer.RestartTimer(1);
    timer.TimerUpdate();
    EXPECT_EQ(reached, 2);
}

TEST_F(TimerTest, RestartTimer) {
    Timer never(TimerMode::counterFixedUpdate, false);
    // There is no earlier duration to reuse, so the whole call is ignored: even the 3 is not taken
    // over as count.
    never.RestartTimer(3);
    EXPECT_FALSE(never.isTimerActive());
    EXPECT_EQ(never.duration, -1.0f);
    EXPECT_EQ(never.count, 1);
    EXPECT_EQ(never.timerCounter, 0);
    EXPECT_EQ(never.startTime, DateTime());

    Timer timer(TimerMode::counterFixedUpdate, false);
    timer.StartTimer(0.1f, 1);
    ASSERT_EQ(UpdatesUntilDone(timer), 5);
    // Moves the clock away from the first start, so the check on startTime can tell a new stamp
    // from the old one.
    clock.Advance(7.0);
    timer.RestartTimer(5);
    EXPECT_TRUE(timer.isTimerActive());
    EXPECT_FALSE(timer.isTimerDone());
    EXPECT_EQ(timer.count, 5);
    EXPECT_EQ(timer.timerCounter, 5);
    EXPECT_EQ(timer.startTime, Time::UtcNow());
    // The restart brought back 5 ticks and set 5 per update, so a single update is enough.
    EXPECT_EQ(UpdatesUntilDone(timer), 1);
}

TEST_F(TimerTest, LoopingTimerRestartsWithStepCountOne) {
    Timer timer(TimerMode::counterFixedUpdate, true);
    std::vector<bool> activeDuringCallback;
    // Samples the flag inside the callback, the one moment between the end of a round and the
    // loop's restart.
    timer.OnTimerReached.Add([&] { activeDuringCallback.push_back(timer.isTimerActive()); });
    timer.StartTimer(0.1f, 3); // 5 ticks: 2 updates at 3 per update
    timer.TimerUpdate();
    timer.TimerUpdate();
    ASSERT_EQ(activeDuringCallback.size(), 1u);
    EXPECT_FALSE(activeDuringCallback[0]); // flags change before the callback runs
    // Restarted at once: active, not done, counting one step per update.
    EXPECT_TRUE(timer.isTimerActive());
    EXPECT_FALSE(timer.isTimerDone());
    EXPECT_EQ(timer.count, 1);
    EXPECT_EQ(timer.timerCounter, 5);
    // The second round has 5 ticks at one per update. Four updates must stay silent and the fifth
    // must call; at the original 3 per update the call would come on the second.
    for (int i = 0; i < 4; ++i)
        timer.TimerUpdate();
    EXPECT_EQ(activeDuringCallback.size(), 1u);
    timer.TimerUpdate();
    EXPECT_EQ(activeDuringCallback.size(), 2u);
    EXPECT_TRUE(timer.isTimerActive());
}

TEST_F(TimerTest, CallbackMayStartTheTimerAgain) {
    Timer timer(TimerMode::counterFixedUpdate, false);
    bool sawDone = false;
    // The done flag is up when the callback runs, and the start made inside it must survive the
    // return to TimerUpdate. Writing the flags after the callbacks would wipe out the new run.
    timer.OnTimerReached.Add([&] {
        sawDone = timer.isTimerDone();
        timer.StartTimer(0.2f, 2);
    });
    timer.StartTimer(0.0f, 1);
    timer.TimerUpdate();
    EXPECT_TRUE(sawDone);
    EXPECT_TRUE(timer.isTimerActive());
    EXPECT_FALSE(timer.isTimerDone());
    EXPECT_EQ(timer.duration, 0.2f);
    EXPECT_EQ(timer.count, 2);
    EXPECT_EQ(timer.timerCounter, 10);
}

TEST_F(TimerTest, LoopRestartOverridesWhatTheCallbackStarted) {
    Timer timer(TimerMode::counterFixedUpdate, true);
    // The loop's restart comes after the callbacks. It reuses the 0.2 s set here, which makes 10
    // ticks, but replaces the 4.
    timer.OnTimerReached.Add([&] { timer.StartTimer(0.2f, 4); });
    timer.StartTimer(0.0f, 1);
    timer.TimerUpdate();
    EXPECT_TRUE(timer.isTimerActive());
    EXPECT_EQ(timer.duration, 0.2f); // the loop restarts with the duration now set...
    EXPECT_EQ(timer.count, 1);       // ...but with step count 1
    EXPECT_EQ(timer.timerCounter, 10);
}

TEST_F(TimerTest, SubscribersTakenAtTheEndAreTheOnesCalled) {
    Timer timer(TimerMode::counterFixedUpdate, false);
    std::vector<int> calls;
    // Each call adds one more subscriber, which is first heard at the next end. The first end
    // gives {1}; the second calls this one and the one added before, giving {1, 1, 2}, while the
    // newest waits. Walking the live list could put a 2 into the first result.
    timer.OnTimerReached.Add([&] {
        calls.push_back(1);
        timer.OnTimerReached.Add([&] { calls.push_back(2); });
    });
    timer.StartTimer(0.0f, 1);
    timer.TimerUpdate();
    EXPECT_EQ(calls, std::vector<int>({1}));
    timer.RestartTimer(1);
    timer.TimerUpdate();
    EXPECT_EQ(calls, std::vector<int>({1, 1, 2}));
}

TEST_F(TimerTest, DateTimeTimerFollowsTheClock) {
    Timer timer(TimerMode::dateTime, false);
    int reached = 0;
    timer.OnTimerReached.Add([&] { ++reached; });
    timer.StartTimer(2.0f, 1);
    EXPECT_EQ(timer.endTime - timer.startTime, TimeSpan::FromSeconds(2));
    for (int i = 0; i < 1000; ++i) // fixed ticks alone do not move it
        timer.TimerUpdate();
    EXPECT_FALSE(timer.isTimerDone());
    clock.Advance(1.5);
    timer.TimerUpdate();
    EXPECT_EQ(timer.span, TimeSpan::FromMilliseconds(500));
    // Half a second is left, and dateTime mode rounds a started second up.
    EXPECT_EQ(timer.GetRemainSeconds(), 1.0f);
    EXPECT_FALSE(timer.isTimerDone());
    // The clock now stands exactly on endTime, so a remaining span of zero already counts as done.
    clock.Advance(0.5);
    timer.TimerUpdate();
    EXPECT_TRUE(timer.isTimerDone());
    EXPECT_EQ(reached, 1);
}

TEST_F(TimerTest, DateTimeTimerNeverLoops) {
    // The loop flag is set, but this mode ignores it: the timer ends done and inactive instead of
    // restarting.
    Timer timer(TimerMode::dateTime, true);
    timer.StartTimer(1.0f, 1);
    clock.Advance(1.0);
    timer.TimerUpdate();
    EXPECT_TRUE(timer.isTimerDone());
    EXPECT_FALSE(timer.isTimerActive());
}

TEST_F(TimerTest, DateTimeTimerStartedInThePastReachesAtOnce) {
    Timer timer(TimerMode::dateTime, false);
    int reached = 0;
    timer.OnTimerReached.Add([&] { ++reached; });
    // Started 60 s ago for 5 s, so it ended 55 s ago. The start stores that negative span, but the
    // flag and the callback wait for the first update.
    timer.StartTimer(5.0f, Time::UtcNow() - TimeSpan::FromSeconds(60), 1);
    EXPECT_EQ(timer.span, TimeSpan::FromSeconds(-55));
    timer.TimerUpdate();
    EXPECT_TRUE(timer.isTimerDone());
    EXPECT_EQ(reached, 1);
    EXPECT_EQ(timer.GetRemainSeconds(), 0.0f);
}

TEST_F(TimerTest, DateTimeRemainSecondsRoundUp) {
    struct Case {
        TimeSpan span;
        float seconds;
    };
    // Whole seconds of the total span, rounded up and not below zero. A single tick already counts
    // as 1 s, and 30 hours give 108000 because days are not cut off here, unlike in the clock
    // texts.
    const Case cases[] = {
        {TimeSpan::FromSeconds(0.3), 1.0f},
        {TimeSpan::FromSeconds(-5), 0.0f},
        {TimeSpan::FromSeconds(-0.3), 0.0f},
        {TimeSpan::Zero(), 0.0f},
        {TimeSpan(1), 1.0f},
        {TimeSpan::FromSeconds(5), 5.0f},
        {TimeSpan::FromSeconds(5) + TimeSpan(1), 6.0f},
        {TimeSpan::FromHours(30), 108000.0f},
    };
    Timer timer(TimerMode::dateTime, false);
    for (const auto& c : cases) {
        timer.span = c.span;
        EXPECT_EQ(timer.GetRemainSeconds(), c.seconds) << c.span.Ticks();
    }
}

TEST_F(TimerTest, CounterRemainSecondsAreTicksTimesStep) {
    Timer timer(TimerMode::counterFixedUpdate, false);
    // Set directly, without a start, because the remaining time in this mode comes from the
    // counter: 150 × 0.02 s is 3 s.
    timer.timerCounter = 150;
    EXPECT_FLOAT_EQ(timer.GetRemainSeconds(), 3.0f);
    timer.timerCounter = -4;
    EXPECT_EQ(timer.GetRemainSeconds(), 0.0f);
}

TEST_F(TimerTest, ClockTexts) {
    const TimeSpan hms = TimeSpan::FromHours(3) + TimeSpan::FromMinutes(4) + TimeSpan::FromSeconds(5);
    const TimeSpan h1m5s9 = TimeSpan::FromHours(1) + TimeSpan::FromMinutes(5) + TimeSpan::FromSeconds(9);
    struct Case {
        TimeSpan span;
        int parameters;
        const char* text;
    };
    // The parameter is the number of fields, and larger units fold into the first one shown:
    // 3:04:05 is 3 × 60 + 4 = 184 minutes, or 11045 seconds. Field counts outside 1 to 3 give an
    // empty text. Fractions are cut, so 59.9 s shows 59, where GetRemainSeconds would round up.
    const Case cases[] = {
        {hms, 3, "03:04:05"},
        {hms, 2, "184:05"},
        {hms, 1, "11045"},
        {hms, 4, ""},
        {hms, 0, ""},
        {hms, -1, ""},
        {h1m5s9, 3, "01:05:09"},
        {h1m5s9, 2, "65:09"},
        {TimeSpan::FromHours(26), 3, "02:00:00"}, // days are not shown
        {TimeSpan::FromHours(26), 2, "120:00"},
        {TimeSpan::FromHours(26), 1, "7200"},
        {TimeSpan::FromHours(10), 3, "10:00:00"},
        {TimeSpan::FromHours(23) + TimeSpan::FromSeconds(59.9), 3, "23:00:59"},
        {TimeSpan::FromSeconds(9), 1, "09"},
        {TimeSpan::FromSeconds(10), 1, "10"},
        {TimeSpan::FromSeconds(59), 2, "00:59"},
        {TimeSpan::Zero(), 3, "00:00:00"},
        {TimeSpan::FromSeconds(-5), 3, "00:00:00"}, // past zero shows zero
        {TimeSpan::FromSeconds(-5), 1, "00"},
    };
    Timer timer(TimerMode::dateTime, false);
    for (const auto& c : cases) {
        EXPECT_EQ(timer.GetRemainUsualTime(c.parameters, c.span), c.text)
            << c.span.Ticks() << " with " << c.parameters;
        EXPECT_EQ(timer.span, c.span); // the given span is stored
        // Reads the span stored by the call above, so it must come after it.
        EXPECT_EQ(timer.GetRemainUsualTime(c.parameters), c.text);
    }
}

TEST_F(TimerTest, ProgressWithoutAPositiveDurationIsComplete) {
    // The duration is still -1 here. Progress must not divide by a duration of zero or less: 0 / 0
    // would be NaN, and a bar fed with it could show anything.
    Timer never(TimerMode::counterFixedUpdate, false);
    EXPECT_EQ(never.GetTimeNormalized(), 1.0f);
    EXPECT_EQ(never.GetRemainTimeNormalized(), 0.0f);

    for (TimerMode mode : {TimerMode::counterFixedUpdate, TimerMode::dateTime}) {
        Timer zero(mode, false);
        zero.StartTimer(0.0f, 1);
        EXPECT_EQ(zero.GetTimeNormalized(), 1.0f);
        EXPECT_EQ(zero.GetRemainTimeNormalized(), 0.0f);
        // The values are the same before and after the finishing update, so a zero timer does not
        // jump.
        zero.TimerUpdate();
        EXPECT_EQ(zero.GetTimeNormalized(), 1.0f);
        EXPECT_EQ(zero.GetRemainTimeNormalized(), 0.0f);
    }
}

TEST_F(TimerTest, ProgressRisesAsTheCountdownRuns) {
    Timer timer(TimerMode::dateTime, false);
    timer.StartTimer(4.0f, 1);
    EXPECT_EQ(timer.GetTimeNormalized(), 0.0f);
    EXPECT_EQ(timer.GetRemainTimeNormalized(), 1.0f);
    // One of four seconds has passed: progress is 1/4, the remaining share 3/4, and the two add up
    // to 1.
    clock.Advance(1.0);
    timer.TimerUpdate();
    EXPECT_FLOAT_EQ(timer.GetTimeNormalized(), 0.25f);
    EXPECT_FLOAT_EQ(timer.GetRemainTimeNormalized(), 0.75f);
}

TEST_F(TimerTest, ExtremeStepsDoNotOverflow) {
    Timer timer(TimerMode::counterFixedUpdate, false);
    // The timer reads the step through the current state, so a change after the fixture's
    // constructor still takes effect. Converting an infinite quotient to an integer is undefined
    // in C++, hence the saturated counter.
    state.fixedDeltaTime = 0.0f; // a zero step: the quotient is infinite
    timer.StartTimer(1.0f, 1);
    EXPECT_EQ(timer.timerCounter, std::numeric_limits<std::int32_t>::max());
    // Taking away -5 would add 5 to a counter already at its maximum, which is signed overflow.
    timer.count = -5; // a negative step count must not wrap the counter
    timer.TimerUpdate();
    EXPECT_EQ(timer.timerCounter, std::numeric_limits<std::int32_t>::max());
    EXPECT_TRUE(timer.isTimerDone()); // with a zero step every counter is worth 0 s
}

TEST_F(TimerTest, TimeLeftFollowsThePaceOfTheWorkers) {
    struct Case {
        float duration;
        int count;
        float atPace;
        const char* clock;
    };
    // In counter mode the time left is divided by the count, so 90 s at 3 per update take 30 s.
    // Count 0 has no finite answer and gives -1, which ClockText turns into dashes.
    const Case cases[] = {
        {10.0f, 1, 10.0f, "00:10"},
        {90.0f, 3, 30.0f, "00:30"}, // three survivors: a third of the time
        {10.0f, 0, -1.0f, "--:--"}, // held until someone works on it
        {125.0f, 1, 125.0f, "02:05"},
    };
    for (const Case& c : cases) {
        Timer timer(TimerMode::counterFixedUpdate, false);
        timer.StartTimer(c.duration, c.count);
        EXPECT_FLOAT_EQ(timer.GetRemainSecondsAtPace(), c.atPace) << c.duration << " / " << c.count;
        EXPECT_EQ(ClockText(timer.GetRemainSecondsAtPace()), c.clock);
    }
    Timer dated(TimerMode::dateTime, false);
    // With count 0 a counter timer would report -1, but here the full 65 s remain.
    dated.StartTimer(65.0f, 0); // the UTC clock does not care who works
    EXPECT_FLOAT_EQ(dated.GetRemainSecondsAtPace(), 65.0f);
}

TEST(ClockTextTest, RoundsUpAndCountsHoursAsMinutes) {
    EXPECT_EQ(ClockText(0.0f), "00:00");
    EXPECT_EQ(ClockText(0.2f), "00:01"); // a started second is still to wait
    // 62 × 60 + 5 seconds: there is no hour field, so the minutes run past 59.
    EXPECT_EQ(ClockText(3725.0f), "62:05");
    // A negative value means that no time is known, which differs from zero, shown as a real
    // clock.
    EXPECT_EQ(ClockText(-3.0f), "--:--");
    EXPECT_NE(ClockText(1e30f), "--:--"); // saturates into a clock, no overflow
}

} // namespace
} // namespace rh
