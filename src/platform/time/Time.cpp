/*
 * Supplies the current date and time from the machine's clock or from a simulated one. The Time
 * functions look up the current TimeState on each call and use its clock, or one shared
 * SystemClock when that pointer is null. Simulated time is a start plus elapsed ticks, which
 * change only through Advance and Set.
 */
#include "platform/time/Time.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace rh {

namespace {
constexpr std::int64_t kTicksPerSecond = 10'000'000;
// .NET ticks of 1970-01-01T00:00:00.
constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

std::int64_t SystemUtcTicks() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return kUnixEpochTicks + std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
}

// Uses the offset in force now, daylight saving included, so it is looked up per call and not
// cached.
std::int64_t LocalOffsetTicks() {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return static_cast<std::int64_t>(local.tm_gmtoff) * kTicksPerSecond;
}

const SystemClock& TheSystemClock() {
    static SystemClock c;
    return c;
}
} // namespace

DateTime SystemClock::UtcNow() const {
    return DateTime(SystemUtcTicks(), DateTimeKind::Utc);
}
DateTime SystemClock::LocalNow() const {
    return DateTime(SystemUtcTicks() + LocalOffsetTicks(), DateTimeKind::Local);
}

// Only the ticks are taken and relabelled as Utc; a Local time passed in is not converted.
SimulatedClock::SimulatedClock(DateTime startUtc, TimeSpan localOffset)
    : start_(DateTime(startUtc.Ticks(), DateTimeKind::Utc)), localOffset_(localOffset) {}

DateTime SimulatedClock::UtcNow() const {
    return DateTime(start_.Ticks() + elapsedTicks_, DateTimeKind::Utc);
}
DateTime SimulatedClock::LocalNow() const {
    return DateTime(start_.Ticks() + elapsedTicks_ + localOffset_.Ticks(), DateTimeKind::Local);
}

void SimulatedClock::Advance(double seconds) {
    // Written as a negation so that NaN is refused along with zero and negative steps.
    if (!(seconds > 0.0))
        return;
    // The part below one tick is carried over: two steps of half a tick add 0, then 1.
    double ticks = seconds * static_cast<double>(kTicksPerSecond) + pendingFraction_;
    double whole = std::floor(ticks);
    pendingFraction_ = ticks - whole;
    elapsedTicks_ += static_cast<std::int64_t>(whole);
}

// The leftover fraction belongs to the old start, so it is dropped too; the local offset stays.
void SimulatedClock::Set(DateTime utc) {
    start_ = DateTime(utc.Ticks(), DateTimeKind::Utc);
    elapsedTicks_ = 0;
    pendingFraction_ = 0;
}

namespace Time {
DateTime UtcNow() {
    const Clock* c = Current().clock;
    return c ? c->UtcNow() : TheSystemClock().UtcNow();
}
DateTime LocalNow() {
    const Clock* c = Current().clock;
    return c ? c->LocalNow() : TheSystemClock().LocalNow();
}
} // namespace Time

} // namespace rh
