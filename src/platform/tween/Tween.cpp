/*
 * Keeps a tween's clock and turns time into calls to Apply. Advance spends the delay, begins the
 * tween, then splits elapsed time into a play number and the time inside that play. A nested tween
 * skips that clock: its sequence calls BeginNow, then RenderAtTime with a position. State moves
 * from playing through finishing to completed, or to killed, and never back. Getters, setters and
 * callbacks can end the tween, so the state is tested again after them.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rh {

Tween::Tween(float duration, Ease ease) : ease_(ease) {
    SetDuration(duration);
}

double Tween::Span() const {
    if (!Finite())
        return std::numeric_limits<double>::infinity();
    // A delay of 0.5 and three plays of 2 seconds span 6.5.
    return static_cast<double>(delay_) + static_cast<double>(duration_) * loops_;
}

void Tween::SetLoops(int loops, LoopType type) {
    if (!IsActive() || nested_)
        return;
    // 0 would be "no play at all", which no caller means; it plays once like 1.
    loops_ = loops == 0 ? 1 : (loops < 0 ? -1 : loops);
    loopType_ = type;
}

void Tween::SetDelay(float seconds) {
    if (!IsActive() || TimingLocked())
        return;
    delay_ = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
    // Setting a delay while waiting restarts the wait in full.
    delayLeft_ = delay_;
}

void Tween::SetOnComplete(std::function<void()> onComplete) {
    if (IsActive())
        onComplete_ = std::move(onComplete);
}

void Tween::Kill() {
    if (!IsActive())
        return;
    // Set before OnEnded, so a Kill made from there returns at once.
    state_ = State::killed;
    onComplete_ = nullptr;
    OnEnded(false);
}

void Tween::Complete() {
    if (nested_)
        return;
    Finish();
}

void Tween::MarkNested() {
    nested_ = true;
    // A sequence lays out a fixed time for each of its tweens.
    if (!Finite())
        loops_ = 1;
}

void Tween::BeginNow() {
    if (begun_)
        return;
    begun_ = true;
    delayLeft_ = 0.0;
    Begin();
}

void Tween::EndWithParent(bool completed) {
    if (!IsActive())
        return;
    state_ = completed ? State::completed : State::killed;
    onComplete_ = nullptr;
    OnEnded(completed);
}

void Tween::FirePassComplete() {
    if (!IsActive() || !onComplete_)
        return;
    // A copy: the callback may replace or drop the tween's own callback while it runs.
    auto callback = onComplete_;
    callback();
}

void Tween::Advance(double dt) {
    if (state_ != State::playing)
        return;
    if (!PassesGuard()) {
        Kill();
        return;
    }
    if (!begun_) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0.0)
            return;
        // The overshoot goes into the first play: 0.1 left and a step of 0.25 start it 0.15 in.
        dt = -delayLeft_;
        BeginNow();
        if (state_ != State::playing)
            return;
    }
    if (duration_ <= 0.0f) {
        Finish();
        return;
    }
    timeInPlay_ += dt;
    if (timeInPlay_ >= duration_) {
        // With 2-second plays, a time of 5 means two ended plays and 1 second into the next.
        double ended = std::floor(timeInPlay_ / duration_);
        timeInPlay_ -= ended * duration_;
        if (timeInPlay_ >= duration_) { // rounding in the division
            timeInPlay_ -= duration_;
            ended += 1.0;
        }
        timeInPlay_ = std::max(timeInPlay_, 0.0);
        const std::int64_t current = completedLoops_;
        // Compared as doubles, before any narrowing, so a huge step cannot overflow the count.
        if (Finite() && ended >= static_cast<double>(loops_ - current)) {
            // The last play is left to Finish, which renders its end.
            if (current < loops_ - 1)
                OnPlayEnded(current);
            if (state_ == State::playing)
                Finish();
            return;
        }
        // Bounded so the count stays representable even for an absurd step on an infinite loop.
        completedLoops_ += static_cast<std::int64_t>(std::min(ended, 1e15));
        // Called once, for the play that was current, even if the step crossed several.
        OnPlayEnded(current);
        if (state_ != State::playing)
            return;
    }
    RenderPlay(completedLoops_, timeInPlay_);
}

void Tween::RenderPlay(std::int64_t loop, double timeInPlay) {
    double fraction = duration_ > 0.0f ? std::clamp(timeInPlay / duration_, 0.0, 1.0) : 1.0;
    const bool forward = !(loopType_ == LoopType::Yoyo && loop % 2 == 1);
    // Odd yoyo plays run backward: play 1 at 0.25 shows 0.75.
    if (!forward)
        fraction = 1.0 - fraction;
    Apply(loop, fraction, forward);
}

void Tween::RenderFinal() {
    // Two yoyo plays end on play 1, whose flipped fraction is 0, so the tween finishes at its
    // start value.
    RenderPlay(Finite() ? loops_ - 1 : completedLoops_, duration_);
}

void Tween::RenderAtTime(double localTime) {
    if (!IsActive())
        return;
    const double t = localTime - delay_;
    // Positions inside the delay show the start value, which is how a sequence rewinds a tween.
    if (t < 0.0 || (t == 0.0 && duration_ > 0.0f)) {
        Apply(0, 0.0, true);
        return;
    }
    // Handled apart because at 6 seconds of three 2-second plays the division below would give
    // play 3, which does not exist.
    if (duration_ <= 0.0f || t >= static_cast<double>(duration_) * loops_) {
        RenderFinal();
        return;
    }
    const double played = std::floor(t / duration_);
    RenderPlay(static_cast<std::int64_t>(played), t - played * duration_);
}

void Tween::Finish() {
    if (state_ != State::playing)
        return;
    // Finishing blocks re-entry: a setter or getter that calls Complete() again does nothing.
    state_ = State::finishing;
    if (!PassesGuard()) {
        Kill();
        return;
    }
    BeginNow();
    if (state_ == State::finishing)
        RenderFinal();
    if (state_ != State::finishing)
        return; // killed from its own getter or setter
    state_ = State::completed;
    OnEnded(true);
    // Moved out after the state is completed, so the callback sees an inactive tween and cannot be
    // fired twice.
    auto callback = std::move(onComplete_);
    onComplete_ = nullptr;
    if (callback)
        callback();
}

} // namespace rh
