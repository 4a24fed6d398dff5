/*
 * Drives tweens by hand-fed time steps and checks the values they write, when they end and how
 * often they call back. A test makes a tween from a getter, a setter and a target, configures it
 * through the returned handle, then calls Update on the manager, which is what moves the value.
 * The start is read when the tween begins to play, so what happens between creation and that
 * moment matters. Later tests let callbacks kill or create tweens in the middle of an update, and
 * nest tweens in sequences that take over driving them. Captured variables have to outlive the
 * updates that use them.
 */
#include "platform/io/Log.h"
#include "platform/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace rh {
namespace {

// A float property with a write counter, reached the way game code reaches a transform's fields.
struct Prop {
    float value = 0.0f;
    // Counts setter calls, so a test can tell "not written" from "written again with the same
    // value".
    int writes = 0;
    // The returned function holds a pointer to this object, as the setter's does, so a Prop must
    // stay in place while a tween uses it.
    std::function<float()> Get() {
        return [this] { return value; };
    }
    std::function<void(float)> Set() {
        return [this](float v) {
            value = v;
            ++writes;
        };
    }
};

void Advance(TweenManager& tweens, int updates, float dt) {
    for (int i = 0; i < updates; ++i)
        tweens.Update(dt);
}

// 1/64 s: every sum of these steps is exact, so play boundaries fall on exact updates.
constexpr float step = 1.0f / 64.0f;

struct EaseCase {
    Ease ease;
    float quarter;
    float half;
};

TEST(TweenEase, MapsEndsExactlyAndShapesTheMiddle) {
    // The quadratic rows can be worked by hand: InQuad at 0.25 is 0.25² = 0.0625, OutQuad is 1 -
    // 0.75² = 0.4375 and InOutQuad is 2 × 0.25² = 0.125. OutBack is already past 1 at the half, so
    // a result must not be clamped to 0..1.
    const EaseCase cases[] = {
        {Ease::Linear, 0.25f, 0.5f},
        {Ease::InQuad, 0.0625f, 0.25f},
        {Ease::OutQuad, 0.4375f, 0.75f},
        {Ease::InOutQuad, 0.125f, 0.5f},
        {Ease::OutBack, 0.8174097f, 1.0876975f},
        {Ease::InOutSine, 0.1464466f, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        // The ends are compared exactly, because other tests expect a finished tween to hold its
        // target without rounding error.
        EXPECT_EQ(EvaluateEase(c.ease, 0.0f), 0.0f);
        EXPECT_EQ(EvaluateEase(c.ease, 1.0f), 1.0f);
        EXPECT_NEAR(EvaluateEase(c.ease, 0.25f), c.quarter, 1e-5f);
        EXPECT_NEAR(EvaluateEase(c.ease, 0.5f), c.half, 1e-5f);
        // Progress outside 0..1 is held at the nearer end.
        EXPECT_EQ(EvaluateEase(c.ease, -0.5f), 0.0f);
        EXPECT_EQ(EvaluateEase(c.ease, 1.5f), 1.0f);
    }
}

TEST(Tween, UsesOutQuadWhenNoEaseIsSet) {
    TweenManager tweens;
    Prop p;
    tweens.To(p.Get(), p.Set(), 1.0f, 1.0f);
    // Half way through, OutQuad gives 1 - 0.5² = 0.75, where a linear tween would give 0.5.
    tweens.Update(0.5f);
    EXPECT_FLOAT_EQ(p.value, 0.75f);
}

TEST(Tween, YoyoOfTwoLoopsGrowsAndReturnsToTheStart) {
    TweenManager tweens;
    Prop scaleY{1.0f};
    int completed = 0;
    tweens.To(scaleY.Get(), scaleY.Set(), 1.2f, 8 * step).SetLoops(2, LoopType::Yoyo).OnComplete([&] {
        ++completed;
    });
    float highest = 0.0f;
    float atQuarter = 0.0f, atThreeQuarters = 0.0f;
    // Each play lasts 8 updates, so the turn falls on update 8 and the end on update 16. Updates 4
    // and 12 are the middles of the two plays. Both give 1 + 0.2 × 0.75 = 1.15, because the way
    // back runs the same curve in reverse; easing afresh from 1.2 would give 1.05.
    for (int i = 1; i <= 16; ++i) {
        tweens.Update(step);
        highest = std::max(highest, scaleY.value);
        if (i == 4)
            atQuarter = scaleY.value;
        if (i == 12)
            atThreeQuarters = scaleY.value;
    }
    EXPECT_EQ(highest, 1.2f);
    EXPECT_GT(atQuarter, 1.0f);
    EXPECT_LT(atQuarter, 1.2f);
    EXPECT_FLOAT_EQ(atThreeQuarters, atQuarter); // the way back mirrors the way there
    EXPECT_EQ(scaleY.value, 1.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST(Tween, RestartLoopsPlayExactlyTheirCount) {
    for (int loops : {1, 3, 7}) {
        SCOPED_TRACE(loops);
        TweenManager tweens;
        Prop p;
        auto handle = tweens.To(p.Get(), p.Set(), 1.0f, 16 * step)
                          .SetEase(Ease::Linear)
                          .SetLoops(loops, LoopType::Restart);
        int restarts = 0;
        float previous = p.value;
        // Stops one update short of the end: 3 loops take 48 updates, of which 47 run here. A
        // linear play only rises, so a drop in value marks a restart, and 3 loops show 2 of them.
        for (int i = 0; i < loops * 16 - 1; ++i) {
            tweens.Update(step);
            restarts += p.value < previous ? 1 : 0;
            previous = p.value;
        }
        EXPECT_TRUE(handle.IsActive());
        tweens.Update(step);
        EXPECT_FALSE(handle.IsActive());
        EXPECT_EQ(restarts, loops - 1);
        EXPECT_EQ(p.value, 1.0f);
    }
}

TEST(Tween, InfiniteLoopKeepsPlayingAndNeverCompletes) {
    TweenManager tweens;
    Prop p;
    bool completed = false;
    auto handle = tweens.To(p.Get(), p.Set(), 1.0f, 0.5f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] {
        completed = true;
    });
    // 10000 seconds in plays of half a second, which is about 20000 turns.
    Advance(tweens, 100000, 0.1f);
    EXPECT_TRUE(handle.IsActive());
    EXPECT_FALSE(completed);
    float seen[3];
    for (float& v : seen) {
        tweens.Update(0.1f);
        v = p.value;
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
    }
    // Two samples can match when they lie evenly on both sides of a turn, so it takes three equal
    // ones to show that the tween has stopped.
    EXPECT_TRUE(seen[0] != seen[1] || seen[1] != seen[2]);
}

struct LongStepCase {
    LoopType type;
    int loops;
    float elapsed;
    float expected;
    bool active;
};

// A single update may span several plays, and the result must be the same as if they had been
// played one by one.
TEST(Tween, OneLongStepCrossesEveryPlayItSpans) {
    // In the second row 3.25 s is three whole plays and a quarter of the fourth, which runs
    // backwards, so the value is 1 - 0.25 = 0.75. Yoyo ends at the start after an even count and
    // at the target after an odd one. Incremental begins each play where the last one ended, so
    // 2.5 s gives 2.5 and three plays end at 3. Time beyond the last play is dropped.
    const LongStepCase cases[] = {
        {LoopType::Restart, 5, 2.5f, 0.5f, true},       {LoopType::Yoyo, 4, 3.25f, 0.75f, true},
        {LoopType::Yoyo, 4, 10.0f, 0.0f, false},        {LoopType::Yoyo, 3, 10.0f, 1.0f, false},
        {LoopType::Incremental, 3, 2.5f, 2.5f, true},   {LoopType::Incremental, 3, 10.0f, 3.0f, false},
        {LoopType::Restart, -1, 1000.25f, 0.25f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << " x" << c.loops << " " << c.elapsed);
        TweenManager tweens;
        Prop p;
        auto handle = tweens.To(p.Get(), p.Set(), 1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
        tweens.Update(c.elapsed);
        EXPECT_NEAR(p.value, c.expected, 1e-4f);
        EXPECT_EQ(handle.IsActive(), c.active);
    }
}

TEST(Tween, CompleteSetsTheEndValueAndCallsBackOnce) {
    TweenManager tweens;
    Vector3 plane{0, 10, 0};
    const Vector3 target{-100, 10, -70};
    int completed = 0;
    auto flight =
        tweens.To([&] { return plane; }, [&](Vector3 v) { plane = v; }, target, 150.0f).OnComplete([&] {
            ++completed;
        });
    Advance(tweens, 60, 1.0f);
    // After 60 of 150 seconds the flight is still under way, so the target reached below comes
    // from Complete and not from the updates.
    EXPECT_NE(plane, target);
    flight.Complete();
    EXPECT_EQ(plane, target);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(flight.IsActive());
    // The tween has ended, so neither a second Complete nor a Kill that asks for completion may
    // run the callback again.
    flight.Complete();
    flight.Kill(true);
    Advance(tweens, 10, 1.0f);
    EXPECT_EQ(completed, 1);
}

TEST(Tween, CompleteBeforeItPlaysReadsTheStartThenEndsWhereItsLoopsEnd) {
    TweenManager tweens;
    Prop p{1.0f};
    auto handle = tweens.To(p.Get(), p.Set(), 9.0f, 1.0f).SetDelay(5.0f).SetLoops(2, LoopType::Yoyo);
    // One second is still inside the delay of five, so no start value has been taken yet.
    tweens.Update(1.0f);
    p.value = 4.0f; // the start is read when the tween begins, not when it is made
    handle.Complete();
    EXPECT_EQ(p.value, 4.0f); // two yoyo loops end where they started
    EXPECT_FALSE(handle.IsActive());
}

TEST(Tween, DelayedRelativeTweenOnOneAxisStartsFromTheValueAfterTheDelay) {
    TweenManager tweens;
    Vector3 local{1, 3, 5};
    tweens.To([&] { return local.y; }, [&](float y) { local.y = y; }, 20.0f, 0.25f)
        .SetRelative()
        .SetDelay(0.5f);
    // The delay is half over, so nothing is written. It ends on the next update, where the start
    // is read as 10, and the relative target becomes 10 + 20 = 30. A start read at creation would
    // have ended at 23.
    tweens.Update(0.25f);
    EXPECT_EQ(local.y, 3.0f);
    local.y = 10.0f;
    tweens.Update(0.25f);
    tweens.Update(0.25f);
    // The setter writes only y, so x and z must keep their values.
    EXPECT_EQ(local, Vector3(1, 30, 5));
}

TEST(Tween, KillStopsWhereItIsAndCallsBackOnlyWhenAskedToComplete) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete);
        TweenManager tweens;
        Prop p;
        int completed = 0;
        auto handle =
            tweens.To(p.Get(), p.Set(), 1.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
        tweens.Update(0.5f);
        handle.Kill(complete);
        // Taken after the kill, since Kill(true) may itself write the end value. What is checked
        // is that later updates add no more writes.
        const int writes = p.writes;
        Advance(tweens, 10, 0.5f);
        EXPECT_FALSE(handle.IsActive());
        EXPECT_EQ(p.writes, writes);
        EXPECT_EQ(completed, complete ? 1 : 0);
        EXPECT_EQ(p.value, complete ? 1.0f : 0.5f);
    }
}

TEST(Tween, FailingGuardKillsWithoutTouchingTheTarget) {
    TweenManager tweens;
    Prop p;
    bool alive = true;
    bool completed = false;
    auto handle = tweens.To(p.Get(), p.Set(), 1.0f, 1.0f).SetGuard([&] { return alive; }).OnComplete([&] {
        completed = true;
    });
    tweens.Update(0.25f);
    // Makes sure the tween was really playing before its guard fails; otherwise the unchanged
    // count below would prove nothing.
    ASSERT_EQ(p.writes, 1);
    alive = false;
    // Complete has to respect the guard as well: with the target gone it may neither write the end
    // value nor report completion.
    handle.Complete();
    tweens.Update(0.25f);
    EXPECT_EQ(p.writes, 1);
    EXPECT_FALSE(handle.IsActive());
    EXPECT_FALSE(completed);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST(Tween, HandleOfAnEndedTweenReadsInactiveAndIgnoresCalls) {
    // Held by pointer so that the manager can be destroyed while a handle to one of its tweens is
    // still around.
    auto tweens = std::make_unique<TweenManager>();
    Prop p;
    bool called = false;
    auto ended = tweens->To(p.Get(), p.Set(), 1.0f, 0.25f);
    tweens->Update(1.0f);
    EXPECT_FALSE(ended.IsActive());
    const int writes = p.writes;
    // The setters return a handle even for an ended tween, so a whole chain can be called on it
    // without effect.
    ended.SetLoops(5).SetDelay(1.0f).OnComplete([&] { called = true; }).Complete();
    Advance(*tweens, 10, 1.0f);
    EXPECT_EQ(p.writes, writes);
    EXPECT_FALSE(called);

    // A handle that was never given a tween behaves like one whose tween has ended.
    TweenHandle empty;
    EXPECT_FALSE(empty.IsActive());
    empty.SetEase(Ease::Linear).Complete();

    auto orphan = tweens->To(p.Get(), p.Set(), 2.0f, 1.0f);
    tweens.reset();
    // The handle has to notice that its manager is gone, as the tween was still playing when the
    // manager was destroyed.
    EXPECT_FALSE(orphan.IsActive());
    orphan.Kill(true);
}

TEST(Tween, ZeroDurationCompletesOnTheFirstUpdate) {
    TweenManager tweens;
    Prop p;
    int completed = 0;
    tweens.To(p.Get(), p.Set(), 3.0f, 0.0f).SetLoops(4).OnComplete([&] { ++completed; });
    // Even an update of no time finishes it. All four loops take no time together, and the
    // completion callback runs once for the whole tween, not once per loop.
    tweens.Update(0.0f);
    EXPECT_EQ(p.value, 3.0f);
    EXPECT_EQ(completed, 1);
}

TEST(Tween, UnusableFrameDeltasAdvanceNothing) {
    TweenManager tweens;
    Prop p;
    auto handle = tweens.To(p.Get(), p.Set(), 1.0f, 1.0f);
    // Such a delta is ignored as a whole. Adding NaN would spoil the elapsed time for good, and
    // infinity would finish the tween at once.
    for (float dt : {std::numeric_limits<float>::quiet_NaN(), -1.0f, std::numeric_limits<float>::infinity()})
        tweens.Update(dt);
    EXPECT_EQ(p.value, 0.0f);
    EXPECT_TRUE(handle.IsActive());
}

TEST(Tween, SetterThatKillsItsOwnTweenIsNotCalledAgain) {
    TweenManager tweens;
    float value = 0.0f;
    int writes = 0;
    bool completed = false;
    TweenHandle self;
    // The setter refers to the handle by reference, so by the first update it sees the handle
    // assigned here and not the empty one.
    self = tweens
               .To([&] { return value; },
                   [&](float v) {
                       value = v;
                       ++writes;
                       self.Kill();
                   },
                   1.0f, 1.0f)
               .OnComplete([&] { completed = true; });
    // These updates add up to 1.25 s, more than the tween's length, so without the kill it would
    // have written again and completed.
    Advance(tweens, 5, 0.25f);
    EXPECT_EQ(writes, 1);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(self.IsActive());
}

TEST(Tween, TweenMadeDuringAnUpdateBeginsOnTheNextOne) {
    TweenManager tweens;
    Prop first, second;
    int secondReads = 0;
    bool made = false;
    tweens.To(
        first.Get(),
        [&](float v) {
            first.value = v;
            // Makes the second tween once only; the setter runs again on the next update.
            if (!made) {
                made = true;
                tweens.To(
                    [&] {
                        ++secondReads;
                        return second.value;
                    },
                    second.Set(), 1.0f, 1.0f);
            }
        },
        1.0f, 1.0f);
    tweens.Update(0.25f);
    // The new tween counts as active at once but gets none of the current update's time, and its
    // getter has not been called. The next update reads its start once and moves it.
    EXPECT_EQ(secondReads, 0);
    EXPECT_EQ(tweens.ActiveCount(), 2u);
    tweens.Update(0.25f);
    EXPECT_EQ(secondReads, 1);
    EXPECT_GT(second.value, 0.0f);
}

TEST(Tween, OnCompleteCanChainTheNextTweenForever) {
    TweenManager tweens;
    Quaternion local;
    int swings = 0;
    // The function refers to itself by reference so that a completion can start the next swing.
    // The sign is copied into the callback, because the parameter is gone by the time the callback
    // runs.
    std::function<void(float)> swing = [&](float sign) {
        tweens.Rotate([&] { return local; }, [&](Quaternion q) { local = q; }, {25.0f * sign, 0, 0}, 0.5f)
            .SetEase(Ease::InOutQuad)
            .OnComplete([&, sign] {
                ++swings;
                swing(-sign);
            });
    };
    swing(1.0f);
    Advance(tweens, 796, 0.125f); // each swing takes four updates: it begins on the update after it is made
    // 796 updates at four per swing make 199 swings. The first goes to +25° and the sign flips
    // each time, so an odd count ends at +25° and the 200th at -25°.
    EXPECT_EQ(swings, 199);
    EXPECT_LT(Quaternion::Angle(local, Quaternion::Euler(25, 0, 0)), 0.01f);
    Advance(tweens, 4, 0.125f);
    EXPECT_EQ(swings, 200);
    EXPECT_LT(Quaternion::Angle(local, Quaternion::Euler(-25, 0, 0)), 0.01f);
    // The one left is the next swing, made by the callback of the one that just ended.
    EXPECT_EQ(tweens.ActiveCount(), 1u);
}

TEST(Tween, KillAllFromACallbackStopsEveryTween) {
    TweenManager tweens;
    Prop a, b;
    bool otherCompleted = false;
    // The callback runs inside Update, so the manager has to cope with all its tweens being killed
    // while it is still working through them.
    tweens.To(a.Get(), a.Set(), 1.0f, 0.25f).OnComplete([&] { tweens.KillAll(); });
    auto other = tweens.To(b.Get(), b.Set(), 1.0f, 1.0f).OnComplete([&] { otherCompleted = true; });
    tweens.Update(0.5f);
    EXPECT_FALSE(other.IsActive());
    Advance(tweens, 4, 0.5f);
    EXPECT_FALSE(otherCompleted);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST(TweenRotation, SlerpsToAnEulerTarget) {
    TweenManager tweens;
    Quaternion q;
    auto handle = tweens.Rotate([&] { return q; }, [&](Quaternion v) { q = v; }, {0, 90, 0}, 0.25f);
    handle.SetEase(Ease::Linear);
    tweens.Update(0.125f);
    EXPECT_LT(Quaternion::Angle(q, Quaternion::Euler(0, 45, 0)), 0.01f);
    tweens.Update(0.125f);
    // Exact equality: the last step sets the target itself and not the result of an interpolation.
    EXPECT_EQ(q, Quaternion::Euler(0, 90, 0));
}

TEST(TweenRotation, RelativeAddsEulerDegreesEvenPastHalfATurn) {
    TweenManager tweens;
    Quaternion q = Quaternion::Euler(10, 0, 0);
    // As a rotation, 360° is the same as no turn, so blending between the two end rotations would
    // stand still. A relative tween adds degrees to the starting angles, so it passes (10, 180, 0)
    // half way and comes back to the start pose.
    tweens.Rotate([&] { return q; }, [&](Quaternion v) { q = v; }, {0, 360, 0}, 1.0f)
        .SetRelative()
        .SetEase(Ease::Linear);
    tweens.Update(0.5f);
    EXPECT_LT(Quaternion::Angle(q, Quaternion::Euler(10, 180, 0)), 0.01f);
    tweens.Update(0.5f);
    EXPECT_LT(Quaternion::Angle(q, Quaternion::Euler(10, 0, 0)), 0.01f);
}

TEST(TweenRotation, YoyoShakeReturnsToTheStartRotation) {
    TweenManager tweens;
    const Quaternion start = Quaternion::Euler(0, 30, 0);
    Quaternion q = start;
    float widest = 0.0f;
    tweens
        .Rotate([&] { return q; },
                [&](Quaternion v) {
                    q = v;
                    widest = std::max(widest, Quaternion::Angle(v, start));
                },
                {0, 0, 2}, 8 * step)
        .SetLoops(2, LoopType::Yoyo);
    Advance(tweens, 16, step);
    EXPECT_EQ(q, start);
    // The target is absolute, so the tween also turns the 30° yaw away. The widest angle is the
    // one from the start to the target, reached at the turn on update 8.
    EXPECT_NEAR(widest, Quaternion::Angle(start, Quaternion::Euler(0, 0, 2)), 0.01f);
}

TEST(TweenValues, Vector2AndColorInterpolateEveryComponent) {
    TweenManager tweens;
    Vector2 v{0, 10};
    Color c = Color::white();
    tweens.To([&] { return v; }, [&](Vector2 x) { v = x; }, Vector2{4, 2}, 1.0f).SetEase(Ease::Linear);
    tweens.To([&] { return c; }, [&](Color x) { c = x; }, Color{1, 0, 0.5f, 0.3f}, 1.0f)
        .SetEase(Ease::Linear);
    tweens.Update(0.5f);
    EXPECT_FLOAT_EQ(v.x, 2.0f);
    EXPECT_FLOAT_EQ(v.y, 6.0f);
    EXPECT_FLOAT_EQ(c.g, 0.5f);
    EXPECT_FLOAT_EQ(c.b, 0.75f);
    // White starts with alpha 1, so half way to 0.3 is 0.65.
    EXPECT_FLOAT_EQ(c.a, 0.65f);
}

TEST(TweenSequence, ScalePopReadsEachStartWhenReached) {
    TweenManager tweens;
    float scale = 0.0f;
    auto get = [&] { return scale; };
    auto set = [&](float s) { scale = s; };
    int completed = 0;
    auto seq = tweens.CreateSequence();
    seq.Append(tweens.To<float>(get, set, 1.15f, 0.3f).SetEase(Ease::Linear))
        .Append(tweens.To<float>(get, set, 1.0f, 0.1f).SetEase(Ease::Linear))
        .OnComplete([&] { ++completed; });
    EXPECT_EQ(tweens.ActiveCount(), 1u); // the nested tweens are the sequence's to drive
    tweens.Update(0.15f);
    EXPECT_NEAR(scale, 0.575f, 1e-5f);
    // At 0.35 s the second tween is 0.05 s into its 0.1 s, half way from 1.15 to 1. Had it read
    // its start at creation, when the scale was 0, the value would be 0.5.
    tweens.Update(0.2f);
    EXPECT_NEAR(scale, 1.075f, 1e-5f); // the second starts from the first one's end
    tweens.Update(1.0f);
    EXPECT_EQ(scale, 1.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(seq.IsActive());
}

TEST(TweenSequence, RestartRewindsNestedTweensAndCallsThemBackEachPass) {
    TweenManager tweens;
    Prop p;
    int firstDone = 0;
    auto seq = tweens.CreateSequence();
    seq.Append(tweens.To(p.Get(), p.Set(), 2.0f, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++firstDone; }))
        .Append(tweens.To(p.Get(), p.Set(), 1.0f, 0.5f).SetEase(Ease::Linear))
        .SetLoops(2, LoopType::Restart);
    tweens.Update(0.75f);
    // The first tween has ended at 2, and the second is half way from there to 1.
    EXPECT_FLOAT_EQ(p.value, 1.5f);
    tweens.Update(0.5f); // 0.25 into the second pass: the first tween plays again from its start
    // The rewound tween keeps the start it read in the first pass: half way from 0 to 2 is 1.
    // Reading again would start from the 1 left by the first pass and give 1.5.
    EXPECT_FLOAT_EQ(p.value, 1.0f);
    EXPECT_EQ(firstDone, 1);
    tweens.Update(1.0f);
    EXPECT_EQ(p.value, 1.0f);
    // A nested callback runs once per pass, while the outer loop count decides when the whole
    // sequence ends.
    EXPECT_EQ(firstDone, 2);
    EXPECT_FALSE(seq.IsActive());
}

TEST(TweenSequence, BobbingWithPauseLoopsForever) {
    TweenManager tweens;
    Vector3 local{2, 3, 4};
    bool completed = false;
    auto seq = tweens.CreateSequence();
    // The target is 3 + 10 = 13. Four yoyo plays of half a second go up and down twice and end at
    // 3 again, so the next pass starts from the same height without drifting.
    seq.Append(tweens.To([&] { return local.y; }, [&](float y) { local.y = y; }, 10.0f, 0.5f)
                   .SetRelative()
                   .SetEase(Ease::Linear)
                   .SetLoops(4, LoopType::Yoyo))
        .AppendInterval(4.0f)
        .SetLoops(-1)
        .OnComplete([&] { completed = true; });
    struct Sample {
        float time;
        float y;
    };
    // One pass lasts 6 s: 2 s of bobbing, then 4 s still.
    const Sample samples[] = {{0.25f, 8}, {0.5f, 13}, {0.75f, 8}, {1.0f, 3},  {1.5f, 13},
                              {2.0f, 3},  {4.0f, 3},  {6.25f, 8}, {6.5f, 13}, {8.0f, 3}};
    float now = 0.0f;
    for (const auto& s : samples) {
        SCOPED_TRACE(s.time);
        // Quarter seconds add up exactly in floats, so the clock meets each sample time without a
        // tolerance.
        for (; now < s.time; now += 0.25f)
            tweens.Update(0.25f);
        EXPECT_NEAR(local.y, s.y, 1e-4f);
    }
    Advance(tweens, 2392, 0.25f);
    EXPECT_TRUE(seq.IsActive());
    EXPECT_FALSE(completed);
    EXPECT_EQ(local.x, 2.0f);
    EXPECT_EQ(local.z, 4.0f);
    EXPECT_NEAR(local.y, 3.0f, 1e-4f); // 606 s: a whole number of passes
}

TEST(TweenSequence, JoinedTweensPlayTogetherAndAGuardStopsOnlyItsOwn) {
    TweenManager tweens;
    Prop x, y, z;
    bool zAlive = true;
    auto seq = tweens.CreateSequence();
    // Joined tweens start together with the appended one, and the longest decides when the
    // sequence ends. At 0.25 s, y is half way through its shorter play, while x and z are a
    // quarter through theirs.
    seq.Append(tweens.To(x.Get(), x.Set(), 1.0f, 1.0f).SetEase(Ease::Linear))
        .Join(tweens.To(y.Get(), y.Set(), 2.0f, 0.5f).SetEase(Ease::Linear))
        .Join(tweens.To(z.Get(), z.Set(), 4.0f, 1.0f).SetEase(Ease::Linear).SetGuard([&] { return zAlive; }));
    tweens.Update(0.25f);
    EXPECT_FLOAT_EQ(x.value, 0.25f);
    EXPECT_FLOAT_EQ(y.value, 1.0f);
    EXPECT_FLOAT_EQ(z.value, 1.0f);
    zAlive = false;
    const int zWrites = z.writes;
    tweens.Update(0.5f);
    EXPECT_FLOAT_EQ(x.value, 0.75f);
    EXPECT_EQ(y.value, 2.0f);
    // Only the guarded tween stops. The others play on, and the sequence still ends when x reaches
    // its target.
    EXPECT_EQ(z.writes, zWrites);
    tweens.Update(0.5f);
    EXPECT_EQ(x.value, 1.0f);
    EXPECT_FALSE(seq.IsActive());
}

TEST(TweenSequence, KillingTheSequenceEndsItsTweens) {
    TweenManager tweens;
    Prop p;
    auto inner = tweens.To(p.Get(), p.Set(), 1.0f, 1.0f);
    auto seq = tweens.CreateSequence();
    seq.Append(inner);
    tweens.Update(0.5f);
    // A handle to a nested tween stays valid and reads active while the sequence drives it.
    EXPECT_TRUE(inner.IsActive());
    seq.Kill();
    const int writes = p.writes;
    Advance(tweens, 4, 0.5f);
    // Killing the sequence must reach the tweens inside it, or they would go on reading active
    // with nothing to drive them.
    EXPECT_FALSE(inner.IsActive());
    EXPECT_EQ(p.writes, writes);
}

TEST(TweenSequence, RefusesTweensThatAlreadyPlay) {
    TweenManager tweens;
    Prop p;
    auto playing = tweens.To(p.Get(), p.Set(), 1.0f, 1.0f).SetEase(Ease::Linear);
    tweens.Update(0.25f);
    auto seq = tweens.CreateSequence();
    // Has to exist before Append, so that the refusal is recorded.
    Log::Capture log;
    seq.Append(playing).AppendInterval(1.0f);
    EXPECT_TRUE(log.Contains("was not added"));
    tweens.Update(0.25f);
    // Half a second in two updates gives 0.5; a tween moved by both the manager and the sequence
    // would be further along. The second active entry is the sequence, which still holds its
    // interval.
    EXPECT_FLOAT_EQ(p.value, 0.5f); // still driven by the manager
    EXPECT_EQ(tweens.ActiveCount(), 2u);
}

} // namespace
} // namespace rh
