#pragma once
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

#include <functional>
#include <memory>

namespace rh {

class SequenceTween;

// A weak handle to a tween. Once the tween has completed or been killed the handle reads inactive and
// every call on it does nothing; an empty handle behaves the same. Settings return the handle, so they
// chain: `tweens.To(...).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo)`.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<Tween> tween) : tween_(std::move(tween)) {}

    bool IsActive() const;
    // Stops the tween; with `complete` it first jumps to its end as Complete() does.
    void Kill(bool complete = false);
    // Jumps to the end value and fires the on-complete callback (once).
    void Complete();

    TweenHandle& OnComplete(std::function<void()> onComplete);
    TweenHandle& SetEase(Ease ease);
    // `loops` plays; -1 plays forever.
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    TweenHandle& SetDelay(float seconds);
    // The end value is added to the start value (for rotations: the Euler degrees are added).
    TweenHandle& SetRelative(bool relative = true);
    // Checked before every update of the tween: once it answers false the tween is killed without
    // touching its target again (targets are scene objects that may be destroyed meanwhile).
    TweenHandle& SetGuard(std::function<bool()> alive);

private:
    friend class Sequence;
    std::shared_ptr<Tween> Lock() const { return tween_.lock(); }

    std::weak_ptr<Tween> tween_;
};

// A handle to a sequence: tweens played one after another (or together, with Join) on one timeline,
// which then drives them instead of the manager. A tween must be appended before it first plays, and a
// sequence takes tweens only until its own first update.
class Sequence : public TweenHandle {
public:
    Sequence() = default;
    explicit Sequence(const std::shared_ptr<SequenceTween>& sequence);

    Sequence& Append(const TweenHandle& tween);
    Sequence& Join(const TweenHandle& tween);
    Sequence& AppendInterval(float seconds);

    Sequence& OnComplete(std::function<void()> onComplete);
    Sequence& SetEase(Ease ease);
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart);
    Sequence& SetDelay(float seconds);
    Sequence& SetGuard(std::function<bool()> alive);

private:
    std::weak_ptr<SequenceTween> sequence_;
};

} // namespace rh
