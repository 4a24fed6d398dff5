#include "platform/tween/TweenManager.h"

#include "platform/io/Log.h"
#include "platform/tween/RotationTween.h"
#include "platform/tween/SequenceTween.h"

#include <algorithm>
#include <cmath>

namespace rh {

TweenManager::~TweenManager() {
    // Handles outlive the manager safely (they expire); ending the tweens first lets nested tweens of
    // sequences read inactive too while anything still holds them.
    KillAll();
}

TweenHandle TweenManager::Rotate(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                                 Vector3 eulerDegrees, float duration) {
    if (!getter || !setter)
        return Rejected();
    return Add(std::make_shared<RotationTween>(std::move(getter), std::move(setter), eulerDegrees, duration));
}

Sequence TweenManager::CreateSequence() {
    auto sequence = std::make_shared<SequenceTween>();
    tweens_.push_back(sequence);
    return Sequence(sequence);
}

TweenHandle TweenManager::Add(std::shared_ptr<Tween> tween) {
    TweenHandle handle{std::weak_ptr<Tween>(tween)};
    tweens_.push_back(std::move(tween));
    return handle;
}

TweenHandle TweenManager::Rejected() {
    Log::Error("Tween: a tween needs both a getter and a setter");
    return {};
}

void TweenManager::Update(float dt) {
    // An update from inside a tween's setter or callback would play tweens twice in one frame.
    if (updating_)
        return;
    updating_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{updating_};
    const double step = std::isfinite(dt) && dt > 0.0f ? dt : 0.0;
    // By index over the tweens present at the start: callbacks may append (and reallocate) meanwhile.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<Tween> tween = tweens_[i];
        if (!tween->IsNested())
            tween->Advance(step);
    }
    std::erase_if(tweens_, [](const std::shared_ptr<Tween>& t) { return t->IsNested() || !t->IsActive(); });
}

void TweenManager::KillAll() {
    // A copy: a kill may end sequences whose nested tweens are still listed here.
    auto tweens = tweens_;
    for (auto& tween : tweens)
        tween->Kill();
    if (!updating_)
        tweens_.clear();
}

std::size_t TweenManager::ActiveCount() const {
    return static_cast<std::size_t>(std::count_if(
        tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->IsNested() && t->IsActive(); }));
}

} // namespace rh
