/*
 * Forwards calls to a tween the handle does not own. Each call locks the weak pointer first, which
 * keeps the tween alive until the call returns, even if a callback drops its owner, and does
 * nothing when the lock fails. Sequence keeps a second weak pointer, typed as SequenceTween, for
 * the calls that lay out the timeline.
 */
#include "platform/tween/TweenHandle.h"

#include "platform/tween/SequenceTween.h"

namespace rh {

bool TweenHandle::IsActive() const {
    auto tween = Lock();
    return tween && tween->IsActive();
}

void TweenHandle::Kill(bool complete) {
    auto tween = Lock();
    if (!tween)
        return;
    if (complete)
        tween->Complete();
    // Does nothing after a successful Complete, but still stops a nested tween, which ignores
    // Complete.
    tween->Kill();
}

void TweenHandle::Complete() {
    if (auto tween = Lock())
        tween->Complete();
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> onComplete) {
    if (auto tween = Lock())
        tween->SetOnComplete(std::move(onComplete));
    return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (auto tween = Lock())
        tween->SetEase(ease);
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (auto tween = Lock())
        tween->SetLoops(loops, type);
    return *this;
}

// Ignored once the tween has begun or joined a sequence, whose layout already counts the delay.
TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (auto tween = Lock())
        tween->SetDelay(seconds);
    return *this;
}

TweenHandle& TweenHandle::SetRelative(bool relative) {
    if (auto tween = Lock())
        tween->SetRelative(relative);
    return *this;
}

TweenHandle& TweenHandle::SetGuard(std::function<bool()> alive) {
    if (auto tween = Lock())
        tween->SetGuard(std::move(alive));
    return *this;
}

Sequence::Sequence(const std::shared_ptr<SequenceTween>& sequence)
    : TweenHandle(std::weak_ptr<Tween>(sequence)), sequence_(sequence) {}

Sequence& Sequence::Append(const TweenHandle& tween) {
    if (auto sequence = sequence_.lock())
        sequence->Append(tween.Lock());
    return *this;
}

Sequence& Sequence::Join(const TweenHandle& tween) {
    // Appending 2 and 1 seconds, then joining 3, gives starts 0, 2 and 2 and a length of 5.
    if (auto sequence = sequence_.lock())
        sequence->Join(tween.Lock());
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // Also moves the point Join uses to the start of the interval, even when the interval adds no
    // time.
    if (auto sequence = sequence_.lock())
        sequence->AppendInterval(seconds);
    return *this;
}

// Hides the base version to return Sequence, so Append can still follow in a chain.
Sequence& Sequence::OnComplete(std::function<void()> onComplete) {
    TweenHandle::OnComplete(std::move(onComplete));
    return *this;
}

Sequence& Sequence::SetEase(Ease ease) {
    TweenHandle::SetEase(ease);
    return *this;
}

Sequence& Sequence::SetLoops(int loops, LoopType type) {
    TweenHandle::SetLoops(loops, type);
    return *this;
}

Sequence& Sequence::SetDelay(float seconds) {
    TweenHandle::SetDelay(seconds);
    return *this;
}

Sequence& Sequence::SetGuard(std::function<bool()> alive) {
    TweenHandle::SetGuard(std::move(alive));
    return *this;
}

} // namespace rh
