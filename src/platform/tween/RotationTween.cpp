/*
 * Turns a tween's progress into a rotation and passes it to the setter. Begin captures the start
 * and target, and Apply computes each rotation from those, not from the previous one, so errors do
 * not build up over frames. Relative tweens add Euler degrees to the start; the others interpolate
 * between quaternions.
 */
#include "platform/tween/RotationTween.h"

#include "platform/math/Mathf.h"

#include <cmath>

namespace rh {

namespace {

// `q` applied `n` times, through its angle and axis so large counts cost nothing.
Quaternion Power(Quaternion q, std::int64_t n) {
    q = q.Normalized();
    // q and -q are the same rotation; a non-negative w picks the one that turns at most 180
    // degrees.
    if (q.w < 0.0f)
        q = {-q.x, -q.y, -q.z, -q.w};
    const float sinHalf = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    // Almost no turn means no usable axis, and the divisions below would blow up.
    if (sinHalf < 1e-7f)
        return Quaternion::identity();
    // A 90 degree step applied 10 times is 900 degrees, which the reduction below brings to 180.
    const float angleDeg = 2.0f * std::atan2(sinHalf, q.w) * Mathf::Rad2Deg;
    // Quaternions repeat every 720 degrees of turn.
    const double turns = std::fmod(static_cast<double>(angleDeg) * static_cast<double>(n), 720.0);
    return Quaternion::AngleAxis(static_cast<float>(turns), {q.x / sinHalf, q.y / sinHalf, q.z / sinHalf});
}

} // namespace

RotationTween::RotationTween(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                             Vector3 eulerDegrees, float duration)
    : Tween(duration, DefaultEase), getter_(std::move(getter)), setter_(std::move(setter)),
      euler_(eulerDegrees) {}

// Ignored once the tween has begun, so the mode cannot switch midway.
void RotationTween::SetRelative(bool relative) {
    if (!HasBegun())
        relative_ = relative;
}

void RotationTween::Begin() {
    start_ = getter_();
    startEuler_ = start_.EulerAngles();
    target_ = Quaternion::Euler(euler_);
}

void RotationTween::Apply(std::int64_t loop, double fraction, bool) {
    const float e = EvaluateEase(GetEase(), static_cast<float>(fraction));
    const bool incremental = GetLoopType() == LoopType::Incremental && loop > 0;
    if (relative_) {
        // Hands back the captured quaternion itself, avoiding a round trip through Euler angles.
        if (e == 0.0f && !incremental) {
            setter_(start_);
            return;
        }
        // With loop 2, e at 0.5 and 90 degrees per play, the offset is 2.5 * 90 = 225 degrees.
        const float turns = e + (incremental ? static_cast<float>(loop) : 0.0f);
        setter_(Quaternion::Euler(startEuler_ + euler_ * turns));
        return;
    }
    Quaternion from = start_;
    Quaternion to = target_;
    if (incremental) {
        const Quaternion start = start_.Normalized();
        // The turn from start to target in the start's own frame. Loop 2 runs from start * step^2
        // to start * step^3, so each play begins where the one before it ended.
        const Quaternion step = Quaternion::Inverse(start) * target_;
        from = (start * Power(step, loop)).Normalized();
        to = (from * step).Normalized();
    }
    setter_(e == 0.0f ? from : (e == 1.0f ? to : Quaternion::Slerp(from, to, e)));
}

} // namespace rh
