#pragma once
#include "platform/math/Quaternion.h"
#include "platform/tween/Tween.h"

#include <functional>

namespace rh {

// A tween of a rotation. Absolute: slerps from the rotation read at the start to the rotation of the
// given Euler degrees (the short way; eases do not overshoot it). Relative: adds the Euler degrees over
// the play, so turns of more than half a circle, or whole circles, play in full.
class RotationTween final : public Tween {
public:
    RotationTween(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                  Vector3 eulerDegrees, float duration);

    void SetRelative(bool relative) override;

protected:
    void Begin() override;
    void Apply(std::int64_t loop, double fraction, bool forward) override;

private:
    std::function<Quaternion()> getter_;
    std::function<void(Quaternion)> setter_;
    Vector3 euler_;
    Quaternion start_;
    Vector3 startEuler_;
    Quaternion target_;
    bool relative_ = false;
};

} // namespace rh
