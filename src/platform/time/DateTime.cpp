/*
 * Converts between calendar fields, text, the packed 64-bit form and a count of 100 ns ticks since
 * 0001-01-01. The tick count and the kind are the whole state; calendar fields are recomputed from
 * the ticks on each request. Input that names no valid date comes back empty, while arithmetic
 * that leaves the calendar range is clamped by the constructor, so a DateTime holds ticks within
 * [0, kMaxTicks].
 */
#include "platform/time/DateTime.h"

#include <cmath>
#include <cstdio>

namespace rh {

namespace {
// Days before each month, indexed by month - 1. The thirteenth entry, the year's length, lets
// DaysInMonth subtract neighbours for December and stops the month search in DateParts.
constexpr int kDaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int kDaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};
constexpr std::int64_t kDaysPer400Years = 146'097;
constexpr std::int64_t kDaysPer100Years = 36'524;
constexpr std::int64_t kDaysPer4Years = 1'461;
constexpr std::uint64_t kTicksMask = (std::uint64_t{1} << 62) - 1;
// Whole milliseconds between MinValue and one past MaxValue (3,652,059 days).
constexpr double kMaxMillis = 315'537'897'600'000.0;

// An enum can hold a value cast from any integer, so anything but the three known kinds becomes
// Unspecified. ToBinaryRaw relies on this: the kind must fit in two bits.
DateTimeKind SanitizeKind(DateTimeKind kind) {
    switch (kind) {
    case DateTimeKind::Unspecified:
    case DateTimeKind::Utc:
    case DateTimeKind::Local:
        return kind;
    }
    return DateTimeKind::Unspecified;
}

// Counts 365 days for each earlier year plus its leap days. For 2024 that is 2023 * 365 + 505 - 20
// + 5 = 738,885.
std::int64_t DaysBeforeYear(int year) {
    std::int64_t y = year - 1;
    return y * 365 + y / 4 - y / 100 + y / 400;
}

// The caller must have checked that at + n lies within the text. On failure `out` may hold the
// digits read so far.
bool ReadDigits(std::string_view text, size_t at, size_t n, int& out) {
    out = 0;
    for (size_t i = at; i < at + n; ++i) {
        char c = text[i];
        if (c < '0' || c > '9')
            return false;
        out = out * 10 + (c - '0');
    }
    return true;
}
} // namespace

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind)
    : ticks_(ticks < 0 ? 0 : (ticks > kMaxTicks ? kMaxTicks : ticks)), kind_(SanitizeKind(kind)) {}

bool DateTime::IsLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DateTime::DaysInMonth(int year, int month) {
    if (year < 1 || year > 9999 || month < 1 || month > 12)
        return 0;
    const int* days = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    return days[month] - days[month - 1];
}

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                            int millisecond, DateTimeKind kind) {
    // This must come before the month table is indexed: 0 here means the year or month is out of
    // range.
    int daysInMonth = DaysInMonth(year, month);
    if (daysInMonth == 0 || day < 1 || day > daysInMonth)
        return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999)
        return std::nullopt;
    const int* days = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    // Zero-based day number: 1 March 2024 is 738,885 + 60 + 1 - 1 = 738,945.
    std::int64_t totalDays = DaysBeforeYear(year) + days[month - 1] + day - 1;
    std::int64_t ticks = totalDays * TimeSpan::kTicksPerDay + hour * TimeSpan::kTicksPerHour +
                         minute * TimeSpan::kTicksPerMinute + second * TimeSpan::kTicksPerSecond +
                         millisecond * TimeSpan::kTicksPerMillisecond;
    return DateTime(ticks, kind);
}

std::optional<DateTime> DateTime::FromBinaryRaw(std::uint64_t raw) {
    std::uint64_t kind = raw >> 62;
    std::uint64_t ticks = raw & kTicksMask;
    // Tested before construction, because the constructor would clamp excess ticks and turn kind 3
    // into Unspecified instead of reporting bad input.
    if (kind > 2 || ticks > static_cast<std::uint64_t>(kMaxTicks))
        return std::nullopt;
    return DateTime(static_cast<std::int64_t>(ticks), static_cast<DateTimeKind>(kind));
}

std::optional<DateTime> DateTime::ParseDayMonthYear(std::string_view text) {
    // The exact length makes the fixed offsets below valid. A well-shaped but impossible date such
    // as 29.02.2023 is refused later by FromParts.
    if (text.size() != 10 || text[2] != '.' || text[5] != '.')
        return std::nullopt;
    int day = 0, month = 0, year = 0;
    if (!ReadDigits(text, 0, 2, day) || !ReadDigits(text, 3, 2, month) || !ReadDigits(text, 6, 4, year))
        return std::nullopt;
    return FromParts(year, month, day);
}

std::uint64_t DateTime::ToBinaryRaw() const {
    // Ticks are never negative and kMaxTicks is below 2^62, so the two fields cannot overlap.
    return static_cast<std::uint64_t>(ticks_) | (static_cast<std::uint64_t>(kind_) << 62);
}

DateTime DateTime::AddTicks(std::int64_t ticks) const {
    // Both operands are bounded well inside int64, so the sum cannot overflow before the clamp.
    if (ticks > kMaxTicks)
        return DateTime(kMaxTicks, kind_);
    if (ticks < -kMaxTicks)
        return DateTime(0, kind_);
    return DateTime(ticks_ + ticks, kind_);
}

DateTime DateTime::AddScaled(double value, double millisecondsPerUnit) const {
    if (std::isnan(value))
        return *this;
    double millis = TimeSpan::RoundedMilliseconds(value, millisecondsPerUnit);
    // Infinite and huge values must stop here, since converting a double outside the int64 range
    // is undefined. A shift this long leaves the calendar from any starting point, so the result
    // is the end of the range.
    if (millis >= kMaxMillis)
        return DateTime(kMaxTicks, kind_);
    if (millis <= -kMaxMillis)
        return DateTime(0, kind_);
    return AddTicks(static_cast<std::int64_t>(millis) * TimeSpan::kTicksPerMillisecond);
}

// Peels off 400-, 100-, 4- and 1-year blocks, then finds the month. Day 738,945 leaves 8,460 after
// five 400-year blocks, 1,155 after five 4-year blocks and 60 after three years, which gives year
// 2024 and, with 60 days before March, 1 March.
void DateTime::DateParts(int& year, int& month, int& day, int& dayOfYear) const {
    std::int64_t n = ticks_ / TimeSpan::kTicksPerDay;
    std::int64_t y400 = n / kDaysPer400Years;
    n -= y400 * kDaysPer400Years;
    // A 400-year cycle has one day more than four centuries, so its last day, 146,096, divides to
    // 4 and would land in the next cycle without the correction.
    std::int64_t y100 = n / kDaysPer100Years;
    if (y100 == 4) // the last day of a 400-year cycle
        y100 = 3;
    n -= y100 * kDaysPer100Years;
    // No correction is needed here: the remainder is at most 36,524, and 25 blocks would take
    // 36,525.
    std::int64_t y4 = n / kDaysPer4Years;
    n -= y4 * kDaysPer4Years;
    std::int64_t y1 = n / 365;
    if (y1 == 4) // the last day of a leap year
        y1 = 3;
    n -= y1 * 365;
    year = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
    dayOfYear = static_cast<int>(n);
    const int* days = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    int m = static_cast<int>(n >> 5) + 1; // n / 32 + 1 never overshoots: no month has more than 31 days
    // Ends by December at the latest, because n is less than the year's length in the last entry.
    while (n >= days[m])
        ++m;
    month = m;
    day = static_cast<int>(n - days[m - 1] + 1);
}

int DateTime::Year() const {
    int y, m, d, doy;
    DateParts(y, m, d, doy);
    return y;
}
int DateTime::Month() const {
    int y, m, d, doy;
    DateParts(y, m, d, doy);
    return m;
}
int DateTime::Day() const {
    int y, m, d, doy;
    DateParts(y, m, d, doy);
    return d;
}
int DateTime::DayOfYear() const {
    int y, m, d, doy;
    DateParts(y, m, d, doy);
    return doy + 1;
}
// The added day shifts Monday to 1, as the enum starts with Sunday at 0. Day 738,945 gives 738,946
// % 7 = 5, a Friday.
rh::DayOfWeek DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<rh::DayOfWeek>((ticks_ / TimeSpan::kTicksPerDay + 1) % 7);
}

// Local and Unspecified times come out alike, without a suffix, so the text does not preserve the
// kind.
std::string DateTime::ToIsoString() const {
    int y, m, d, doy;
    DateParts(y, m, d, doy);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03d%s", y, m, d, Hour(), Minute(),
                  Second(), Millisecond(), kind_ == DateTimeKind::Utc ? "Z" : "");
    return buf;
}

} // namespace rh
