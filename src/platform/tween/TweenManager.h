#pragma once
#include "platform/math/Quaternion.h"
#include "platform/tween/TweenHandle.h"
#include "platform/tween/ValueTween.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace rh {

// Owns and drives every running tween. The engine calls Update once per frame with the scaled frame
// delta. Tweens may be made, killed or completed from anywhere, including their own setters and
// callbacks during an update; a tween made during an update first plays on the next one.
class TweenManager {
public:
    TweenManager() = default;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;
    ~TweenManager();

    // Tweens a value from what `getter` answers when the tween begins (after its delay) to `endValue`,
    // with the default ease (`DefaultEase`). T is deduced from `endValue`.
    template <TweenValue T>
    TweenHandle To(std::type_identity_t<std::function<T()>> getter,
                   std::type_identity_t<std::function<void(T)>> setter, T endValue, float duration) {
        if (!getter || !setter)
            return Rejected();
        return Add(std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), endValue, duration));
    }

    // Tweens a rotation to the one given in Euler degrees (slerp), or, made relative, by those degrees.
    TweenHandle Rotate(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                       Vector3 eulerDegrees, float duration);

    Sequence CreateSequence();

    void Update(float dt);
    // Kills every tween without on-complete callbacks.
    void KillAll();

    // Tweens and sequences still playing that the manager drives itself (tweens inside sequences are
    // not counted).
    std::size_t ActiveCount() const;

private:
    TweenHandle Add(std::shared_ptr<Tween> tween);
    static TweenHandle Rejected();

    std::vector<std::shared_ptr<Tween>> tweens_;
    bool updating_ = false;
};

} // namespace rh
