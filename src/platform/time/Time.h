#pragma once
#include "platform/time/DateTime.h"

#include <charconv>
#include <cstdint>

namespace rh {

// Where "now" comes from: the system clock in the game, a simulated clock in headless runs and tests
// (it moves only when the loop advances it, so the UTC time the game reads follows simulated time).
class Clock {
public:
    virtual ~Clock() = default;
    virtual DateTime UtcNow() const = 0;
    virtual DateTime LocalNow() const = 0;
};

class SystemClock final : public Clock {
public:
    DateTime UtcNow() const override;
    DateTime LocalNow() const override;
};

class SimulatedClock final : public Clock {
public:
    explicit SimulatedClock(DateTime startUtc, TimeSpan localOffset = TimeSpan());
    DateTime UtcNow() const override;
    DateTime LocalNow() const override;
    void Advance(double seconds);
    void Set(DateTime utc);

private:
    DateTime start_;
    TimeSpan localOffset_;
    std::int64_t elapsedTicks_ = 0;
    double pendingFraction_ = 0; // sub-tick remainder, so many small steps add up exactly
};

// The loop's time as every component reads it: the current engine context's (EngineContext).
struct TimeState {
    float deltaTime = 0.0f;         // scaled; equals fixedDeltaTime inside a fixed tick
    float unscaledDeltaTime = 0.0f; // last frame's real delta
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    double time = 0.0;         // scaled seconds since the scene started
    double unscaledTime = 0.0; // unscaled seconds since the scene started
    double fixedTime = 0.0;
    std::int64_t frameCount = 0;
    bool inFixedStep = false;
    const Clock* clock = nullptr; // null: the system clock
};

namespace Time {
// The current engine context's time (defined with EngineContext).
TimeState& Current();
// Installs `state` as the current context's time (nullptr restores the context's own); returns the
// previous one.
TimeState* SetCurrent(TimeState* state);

inline float DeltaTime() {
    return Current().deltaTime;
}
inline float UnscaledDeltaTime() {
    return Current().unscaledDeltaTime;
}
inline float FixedDeltaTime() {
    return Current().fixedDeltaTime;
}
inline float TimeScale() {
    return Current().timeScale;
}
inline void SetTimeScale(float s) {
    Current().timeScale = s < 0.0f ? 0.0f : s;
}
inline double GameTime() {
    return Current().time;
}
inline double UnscaledTime() {
    return Current().unscaledTime;
}
inline std::int64_t FrameCount() {
    return Current().frameCount;
}
DateTime UtcNow();
DateTime LocalNow();

// A delay given as a float (Invoke(..., 0.1f), Destroy(obj, 0.5f)) as the seconds its author meant: the
// shortest decimal that reads back as that float. 0.1f is 0.100000001490116 and would otherwise miss
// the frame that reaches 0.1 s.
inline double AuthoredSeconds(float seconds) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, seconds);
    double d = seconds;
    std::from_chars(buf, r.ptr, d);
    return d;
}
} // namespace Time

} // namespace rh
