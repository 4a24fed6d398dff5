#pragma once
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/tween/Tween.h"

#include <concepts>
#include <functional>

namespace rh {

// The arithmetic a value tween needs. Interpolation is unclamped so overshooting eases overshoot.
template <class T> struct TweenValueOps {
    static T Lerp(T a, T b, float t) { return a + (b - a) * t; }
    static T Add(T a, T b) { return a + b; }
    static T Sub(T a, T b) { return a - b; }
    static T Scale(T a, float s) { return a * s; }
};

template <> struct TweenValueOps<Color> {
    static Color Lerp(Color a, Color b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    static Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
    static Color Sub(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
    static Color Scale(Color a, float s) { return a * s; }
};

template <class T>
concept TweenValue =
    std::same_as<T, float> || std::same_as<T, Vector2> || std::same_as<T, Vector3> || std::same_as<T, Color>;

// A tween of one value reached through a getter and a setter, so it can drive any property, or one
// component of one (a float tween whose setter writes a single axis).
template <TweenValue T> class ValueTween final : public Tween {
public:
    ValueTween(std::function<T()> getter, std::function<void(T)> setter, T endValue, float duration)
        : Tween(duration, DefaultEase), getter_(std::move(getter)), setter_(std::move(setter)),
          end_(endValue) {}

    void SetRelative(bool relative) override {
        if (!HasBegun())
            relative_ = relative;
    }

protected:
    void Begin() override {
        start_ = getter_();
        if (relative_)
            end_ = Ops::Add(start_, end_);
    }

    void Apply(std::int64_t loop, double fraction, bool) override {
        const float e = EvaluateEase(GetEase(), static_cast<float>(fraction));
        T from = start_;
        T to = end_;
        if (GetLoopType() == LoopType::Incremental && loop > 0) {
            const T step = Ops::Sub(end_, start_);
            from = Ops::Add(start_, Ops::Scale(step, static_cast<float>(loop)));
            to = Ops::Add(from, step);
        }
        // Ends are written exactly, so a finished tween leaves precisely its start or end value.
        setter_(e == 0.0f ? from : (e == 1.0f ? to : Ops::Lerp(from, to, e)));
    }

private:
    using Ops = TweenValueOps<T>;

    std::function<T()> getter_;
    std::function<void(T)> setter_;
    T start_{};
    T end_;
    bool relative_ = false;
};

} // namespace rh
