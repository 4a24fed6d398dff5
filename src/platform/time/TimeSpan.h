#pragma once
#include <cmath>
#include <compare>
#include <cstdint>
#include <limits>

namespace rh {

// A signed duration in 100 ns ticks, with the semantics of .NET's TimeSpan so that durations read from
// saves and authored data mean the same here. Where .NET throws (overflow, NaN) we saturate or return
// zero instead: a countdown must never take the game down.
class TimeSpan {
public:
    static constexpr std::int64_t kTicksPerMillisecond = 10'000;
    static constexpr std::int64_t kTicksPerSecond = kTicksPerMillisecond * 1000;
    static constexpr std::int64_t kTicksPerMinute = kTicksPerSecond * 60;
    static constexpr std::int64_t kTicksPerHour = kTicksPerMinute * 60;
    static constexpr std::int64_t kTicksPerDay = kTicksPerHour * 24;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : ticks_(ticks) {}

    static constexpr TimeSpan Zero() { return TimeSpan(); }
    static constexpr TimeSpan MinValue() { return TimeSpan(std::numeric_limits<std::int64_t>::min()); }
    static constexpr TimeSpan MaxValue() { return TimeSpan(std::numeric_limits<std::int64_t>::max()); }
    static constexpr TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan(ticks); }

    // These round to the nearest whole millisecond (half away from zero), as the .NET Framework runtime
    // the save format comes from did; NaN gives zero, out-of-range values saturate.
    static TimeSpan FromMilliseconds(double value) { return Interval(value, 1.0); }
    static TimeSpan FromSeconds(double value) { return Interval(value, 1000.0); }
    static TimeSpan FromMinutes(double value) { return Interval(value, 60'000.0); }
    static TimeSpan FromHours(double value) { return Interval(value, 3'600'000.0); }
    static TimeSpan FromDays(double value) { return Interval(value, 86'400'000.0); }

    constexpr std::int64_t Ticks() const { return ticks_; }

    // Components of the signed value, each truncated toward zero: -90 minutes is -1 h and -30 min.
    constexpr int Days() const { return static_cast<int>(ticks_ / kTicksPerDay); }
    constexpr int Hours() const { return static_cast<int>((ticks_ / kTicksPerHour) % 24); }
    constexpr int Minutes() const { return static_cast<int>((ticks_ / kTicksPerMinute) % 60); }
    constexpr int Seconds() const { return static_cast<int>((ticks_ / kTicksPerSecond) % 60); }
    constexpr int Milliseconds() const { return static_cast<int>((ticks_ / kTicksPerMillisecond) % 1000); }

    // Divisions rather than multiplications by 1e-7 and the like, so whole seconds stay exact
    // (a remaining time that is exactly 5 s must not round up to 6).
    double TotalDays() const { return static_cast<double>(ticks_) / kTicksPerDay; }
    double TotalHours() const { return static_cast<double>(ticks_) / kTicksPerHour; }
    double TotalMinutes() const { return static_cast<double>(ticks_) / kTicksPerMinute; }
    double TotalSeconds() const { return static_cast<double>(ticks_) / kTicksPerSecond; }
    double TotalMilliseconds() const {
        double ms = static_cast<double>(ticks_) / kTicksPerMillisecond;
        return ms > kMaxMilliseconds ? kMaxMilliseconds : (ms < kMinMilliseconds ? kMinMilliseconds : ms);
    }

    constexpr TimeSpan Duration() const { return ticks_ < 0 ? -*this : *this; }

    constexpr TimeSpan operator-() const {
        return ticks_ == std::numeric_limits<std::int64_t>::min() ? MaxValue() : TimeSpan(-ticks_);
    }
    friend constexpr TimeSpan operator+(TimeSpan a, TimeSpan b) {
        return TimeSpan(SaturatingAdd(a.ticks_, b.ticks_));
    }
    friend constexpr TimeSpan operator-(TimeSpan a, TimeSpan b) { return a + -b; }
    constexpr TimeSpan& operator+=(TimeSpan o) { return *this = *this + o; }
    constexpr TimeSpan& operator-=(TimeSpan o) { return *this = *this - o; }
    friend constexpr auto operator<=>(TimeSpan, TimeSpan) = default;
    friend constexpr bool operator==(TimeSpan, TimeSpan) = default;

    // Saturating tick addition, shared with DateTime.
    static constexpr std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
        std::int64_t r = 0;
        if (__builtin_add_overflow(a, b, &r))
            return b > 0 ? std::numeric_limits<std::int64_t>::max()
                         : std::numeric_limits<std::int64_t>::min();
        return r;
    }

    // value × scale milliseconds rounded half away from zero the way the .NET Framework did it (add ±0.5,
    // then truncate; the addition itself may round). The result is a whole number held in a double.
    static double RoundedMilliseconds(double value, double scale) {
        return std::trunc(value * scale + (value >= 0.0 ? 0.5 : -0.5));
    }

private:
    static constexpr double kMaxMilliseconds =
        static_cast<double>(std::numeric_limits<std::int64_t>::max() / kTicksPerMillisecond);
    static constexpr double kMinMilliseconds =
        static_cast<double>(std::numeric_limits<std::int64_t>::min() / kTicksPerMillisecond);

    static TimeSpan Interval(double value, double scale) {
        if (std::isnan(value))
            return Zero();
        double ms = RoundedMilliseconds(value, scale);
        if (ms >= kMaxMilliseconds)
            return MaxValue();
        if (ms <= kMinMilliseconds)
            return MinValue();
        return TimeSpan(static_cast<std::int64_t>(ms) * kTicksPerMillisecond);
    }

    std::int64_t ticks_ = 0;
};

} // namespace rh
