#pragma once
#include "platform/base/Event.h"
#include "platform/time/DateTime.h"

#include <cstdint>
#include <string>

namespace rh {

enum class TimerMode {
    dateTime = 0,           // remaining = end time - UTC now; runs on while the game is closed
    counterFixedUpdate = 1, // remaining = fixed ticks left × fixed step; follows the simulation
};

// Every countdown of the game. A plain object owned by a component, which calls TimerUpdate() once per
// fixed tick and reads the remaining time for progress bars and clock texts.
class Timer {
public:
    Timer(TimerMode mode, bool loop);

    // Starts now with `count` fixed ticks consumed per update (counter mode).
    void StartTimer(float duration, int count);
    // Starts as of an earlier moment, e.g. a stored expedition being resumed.
    void StartTimer(float duration, DateTime startTime, int count);
    // Drops every subscriber, deactivates and empties the counter.
    void StopTimer();
    // Deactivates; counter and span are kept for ResumeTimer.
    void PauseTimer();
    // Reactivates, but only while someone still listens for the end.
    void ResumeTimer();
    // Inactive and not done; subscribers stay.
    void CancelTimer();
    // Starts again with the last duration; nothing when never started.
    void RestartTimer(int count);
    void TimerUpdate();

    // Counter mode: ticks left × fixed step; date-time mode: the span rounded up to a whole second;
    // never below 0.
    float GetRemainSeconds() const;
    // Clock text of the span's hours, minutes and seconds (days are not shown): 3 → "hh:mm:ss",
    // 2 → "mm:ss" with minutes including the hours, 1 → total seconds, anything else "".
    std::string GetRemainUsualTime(int parametersCount) const;
    // Stores `remaining` as the span, then formats it.
    std::string GetRemainUsualTime(int parametersCount, TimeSpan remaining);
    // Seconds of simulation left at the current pace: a counter timer runs `count` ticks per update, so
    // three survivors finish in a third of the time; -1 while a counter timer is held (`count` 0).
    float GetRemainSecondsAtPace() const;
    // Progress 0 → 1; a timer without a positive duration counts as complete.
    float GetTimeNormalized() const;
    // Remaining fraction 1 → 0; 0 for a timer without a positive duration.
    float GetRemainTimeNormalized() const;

    bool isTimerActive() const { return isTimerActive_; }
    bool isTimerDone() const { return isTimerDone_; }

    float duration = -1.0f; // seconds; -1 until first started
    DateTime startTime;     // UTC
    DateTime endTime;       // UTC, startTime + duration to the millisecond
    TimeSpan span;          // remaining time, refreshed by every update
    Event<> OnTimerReached;
    TimerMode timerMode;           // set at construction
    std::int32_t timerCounter = 0; // fixed ticks remaining (counter mode)
    bool loop;                     // set at construction; a counter timer restarts itself on reaching zero
    std::int32_t count = 1;        // fixed ticks consumed per update; 0 holds the countdown

private:
    void StartTimer(float duration);
    void Reach();

    bool isTimerActive_ = false;
    bool isTimerDone_ = false;
};

// "mm:ss" of `seconds` (rounded up to a whole second, minutes including the hours) in the timers' own
// clock text; "--:--" for a negative (unknown) time.
std::string ClockText(float seconds);

} // namespace rh
