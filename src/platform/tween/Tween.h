#pragma once
#include "platform/tween/Ease.h"

#include <cstdint>
#include <functional>

namespace rh {

// How a tween with several loops plays them. Restart jumps back to the start value; Yoyo plays there
// and back, each direction counting as one loop; Incremental starts every loop where the last ended.
enum class LoopType { Restart, Yoyo, Incremental };

// One animation, owned by the `TweenManager` (or by the sequence it was appended to) and reached by
// game code through a `TweenHandle`.
//
// Timing: the delay runs once, then the tween reads its start value and plays `loops` times (a negative
// count plays forever). Time is kept as a play counter plus the time inside the current play, so an
// infinite loop stays exact however long it runs, and one long step crosses any number of plays.
// A tween whose play lasts zero seconds completes on its first update whatever its loops.
class Tween {
public:
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    bool IsActive() const { return state_ == State::playing || state_ == State::finishing; }
    bool IsNested() const { return nested_; }
    bool HasBegun() const { return begun_; }
    float Duration() const { return duration_; }
    float Delay() const { return delay_; }
    int Loops() const { return loops_; }
    LoopType GetLoopType() const { return loopType_; }
    Ease GetEase() const { return ease_; }
    // Delay plus every play; only meaningful for a finite loop count.
    double Span() const;

    void SetEase(Ease ease) { ease_ = ease; }
    // Timing settings are taken until the tween joins a sequence (which lays out its time from them)
    // and, for the delay, until it begins.
    void SetLoops(int loops, LoopType type);
    void SetDelay(float seconds);
    // Relative tweens add their end value to the start value read when they begin.
    virtual void SetRelative(bool relative) { (void)relative; }
    void SetGuard(std::function<bool()> alive) { guard_ = std::move(alive); }
    void SetOnComplete(std::function<void()> onComplete);

    // Stops where it is, without the on-complete callback.
    void Kill();
    // Jumps to the state after the last play (after the current play when looping forever) and fires
    // the on-complete callback once. A tween inside a sequence follows the sequence and ignores it.
    void Complete();

    // Driving by the manager: one frame's (scaled) delta.
    void Advance(double dt);

    // Driving by a sequence. `localTime` is measured from the tween's place in the sequence and lies in
    // [0, Span()].
    void MarkNested();
    bool PassesGuard() const { return !guard_ || guard_(); }
    void BeginNow();
    void RenderAtTime(double localTime);
    void FirePassComplete(); // a nested tween reached its end, moving forward
    // The sequence has ended: the tween ends with it (completed or killed), without callbacks.
    void EndWithParent(bool completed);

protected:
    explicit Tween(float duration, Ease ease);

    // Reads start values; called once, when the delay has run out (or on an early Complete()).
    virtual void Begin() {}
    // Shows the tween at `fraction` (0..1, not eased) of play number `loop`; `forward` is false while a
    // yoyo plays back.
    virtual void Apply(std::int64_t loop, double fraction, bool forward) = 0;
    // Play `loop` has just ended during an update that goes on into a later play.
    virtual void OnPlayEnded(std::int64_t loop) { (void)loop; }
    // The tween has left the playing state.
    virtual void OnEnded(bool completed) { (void)completed; }

    void SetDuration(float seconds) { duration_ = seconds > 0.0f ? seconds : 0.0f; }
    bool TimingLocked() const { return nested_ || begun_; }

private:
    enum class State { playing, finishing, completed, killed };

    void RenderPlay(std::int64_t loop, double timeInPlay);
    void RenderFinal();
    void Finish();
    bool Finite() const { return loops_ > 0; }

    State state_ = State::playing;
    float duration_ = 0.0f;
    float delay_ = 0.0f;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_;
    std::function<bool()> guard_;
    std::function<void()> onComplete_;

    bool begun_ = false;
    bool nested_ = false;
    double delayLeft_ = 0.0;
    std::int64_t completedLoops_ = 0;
    double timeInPlay_ = 0.0;
};

} // namespace rh
