#include "core/Timer.h"

#include "platform/time/Time.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rh {

namespace {
// Truncation toward zero into an int32 that saturates instead of invoking undefined behaviour on NaN,
// infinities (a zero fixed step) or huge durations.
std::int32_t TruncToInt32(float v) {
    if (std::isnan(v))
        return 0;
    if (v >= 2147483648.0f)
        return std::numeric_limits<std::int32_t>::max();
    if (v <= -2147483648.0f)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

// Whole milliseconds, truncated toward zero, as a span; saturates far beyond any real countdown.
TimeSpan WholeMilliseconds(float millis) {
    constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max() / TimeSpan::kTicksPerMillisecond;
    if (std::isnan(millis))
        return TimeSpan::Zero();
    if (millis >= static_cast<float>(kLimit))
        return TimeSpan(kLimit * TimeSpan::kTicksPerMillisecond);
    if (millis <= -static_cast<float>(kLimit))
        return TimeSpan(-kLimit * TimeSpan::kTicksPerMillisecond);
    return TimeSpan(static_cast<std::int64_t>(millis) * TimeSpan::kTicksPerMillisecond);
}

std::int32_t ClampToInt32(std::int64_t v) {
    if (v > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

std::string TwoDigitsAtLeast(long long value) {
    std::string text = std::to_string(value);
    if (text.size() <= 1)
        text.insert(text.begin(), '0');
    return text;
}
} // namespace

Timer::Timer(TimerMode mode, bool loop) : timerMode(mode), loop(loop) {}

void Timer::StartTimer(float duration, int count) {
    startTime = Time::UtcNow();
    StartTimer(duration);
    this->count = count;
}

void Timer::StartTimer(float duration, DateTime startTime, int count) {
    this->startTime = startTime;
    StartTimer(duration);
    this->count = count;
}

void Timer::StartTimer(float duration) {
    this->duration = duration;
    endTime = startTime.AddSeconds(duration);
    span = endTime - Time::UtcNow();
    isTimerActive_ = true;
    isTimerDone_ = false;
    // A float quotient on purpose: 10 s at a 0.02 s step must give 500 ticks, not 499.
    timerCounter = TruncToInt32(duration / Time::FixedDeltaTime());
}

void Timer::StopTimer() {
    OnTimerReached.Clear();
    isTimerActive_ = false;
    timerCounter = 0;
}

void Timer::PauseTimer() {
    isTimerActive_ = false;
}

void Timer::ResumeTimer() {
    if (OnTimerReached.HasSubscribers())
        isTimerActive_ = true;
}

void Timer::CancelTimer() {
    isTimerActive_ = false;
    isTimerDone_ = false;
}

void Timer::RestartTimer(int count) {
    if (duration != -1.0f)
        StartTimer(duration, count);
}

void Timer::TimerUpdate() {
    if (!isTimerActive_)
        return;
    if (timerMode == TimerMode::counterFixedUpdate) {
        if (timerCounter >= 1) {
            std::int64_t next = static_cast<std::int64_t>(timerCounter) - count; // count may be negative
            timerCounter = ClampToInt32(next < 0 ? 0 : next);
            // Float arithmetic step by step, as the game always computed it: 0.02f × 500 × 1000 is exactly
            // 10000 ms in float but 9999.99... in double.
            float millis = Time::DeltaTime() * static_cast<float>(timerCounter);
            millis *= 1000.0f;
            span = WholeMilliseconds(millis);
        }
        if (GetRemainSeconds() == 0.0f) {
            Reach();
            if (loop && duration != -1.0f)
                StartTimer(duration, 1);
        }
    } else if (timerMode == TimerMode::dateTime) {
        span = endTime - Time::UtcNow();
        if (GetRemainSeconds() == 0.0f)
            Reach();
    }
}

void Timer::Reach() {
    // The subscribers are taken before the flags change and called after, so a callback sees the timer
    // done and may start it again; those it adds are first called at the next end.
    Event<> reached = OnTimerReached;
    isTimerActive_ = false;
    isTimerDone_ = true;
    reached.Invoke();
}

float Timer::GetRemainSeconds() const {
    float remain = 0.0f;
    switch (timerMode) {
    case TimerMode::counterFixedUpdate:
        remain = static_cast<float>(timerCounter) * Time::FixedDeltaTime();
        break;
    case TimerMode::dateTime:
        remain = static_cast<float>(std::ceil(span.TotalSeconds()));
        break;
    }
    return remain > 0.0f ? remain : 0.0f;
}

std::string Timer::GetRemainUsualTime(int parametersCount) const {
    // A span past zero (a date-time timer noticed late) shows as zero rather than "00:00:-5".
    TimeSpan shown = span < TimeSpan::Zero() ? TimeSpan::Zero() : span;
    const long long hours = shown.Hours();
    const long long minutes = shown.Minutes();
    const long long seconds = shown.Seconds();

    // The hours get their "0" by value, minutes and seconds by text length; for the non-negative
    // values shown here both mean "one digit".
    std::string hoursText = std::to_string(hours);
    if (hours <= 9)
        hoursText.insert(hoursText.begin(), '0');
    std::string minutesText = TwoDigitsAtLeast(parametersCount == 2 ? minutes + hours * 60 : minutes);
    std::string secondsText =
        TwoDigitsAtLeast(parametersCount == 1 ? seconds + minutes * 60 + hours * 3600 : seconds);

    switch (parametersCount) {
    case 3:
        return hoursText + ":" + minutesText + ":" + secondsText;
    case 2:
        return minutesText + ":" + secondsText;
    case 1:
        return secondsText;
    default:
        return "";
    }
}

std::string Timer::GetRemainUsualTime(int parametersCount, TimeSpan remaining) {
    span = remaining;
    return GetRemainUsualTime(parametersCount);
}

float Timer::GetRemainSecondsAtPace() const {
    const float remain = GetRemainSeconds();
    if (timerMode != TimerMode::counterFixedUpdate)
        return remain;
    if (count <= 0)
        return remain > 0.0f ? -1.0f : 0.0f;
    return remain / static_cast<float>(count);
}

std::string ClockText(float seconds) {
    if (std::isnan(seconds) || seconds < 0.0f)
        return "--:--";
    const double whole = std::ceil(static_cast<double>(seconds));
    constexpr double kLimit =
        static_cast<double>(std::numeric_limits<std::int64_t>::max() / TimeSpan::kTicksPerSecond);
    const auto ticks = static_cast<std::int64_t>(std::min(whole, kLimit)) * TimeSpan::kTicksPerSecond;
    Timer clock(TimerMode::dateTime, false);
    return clock.GetRemainUsualTime(2, TimeSpan(ticks));
}

float Timer::GetTimeNormalized() const {
    // Without a positive duration there is nothing to count down: complete, never 0/0.
    if (!(duration > 0.0f))
        return 1.0f;
    return static_cast<float>((duration - span.TotalSeconds()) / duration);
}

float Timer::GetRemainTimeNormalized() const {
    if (!(duration > 0.0f))
        return 0.0f;
    return static_cast<float>(span.TotalSeconds() / duration);
}

} // namespace rh
