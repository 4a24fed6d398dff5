#pragma once
#include "platform/time/TimeSpan.h"

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rh {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// A point in the proleptic Gregorian calendar as .NET's DateTime holds it: 100 ns ticks since
// 0001-01-01T00:00:00 plus a kind. Saves store it in that binary form, so the semantics follow .NET;
// where .NET throws on leaving the calendar range we saturate at MinValue/MaxValue instead.
class DateTime {
public:
    static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999; // 9999-12-31T23:59:59.9999999

    constexpr DateTime() = default;
    // Ticks outside [0, kMaxTicks] are clamped into the range.
    explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);

    static constexpr DateTime MinValue() { return DateTime(); }
    static DateTime MaxValue() { return DateTime(kMaxTicks, DateTimeKind::Unspecified); }

    // Empty for a date that does not exist (2023-02-29) or any part out of range.
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0, int millisecond = 0,
                                             DateTimeKind kind = DateTimeKind::Unspecified);
    // The 64-bit form saves use: ticks in the low 62 bits, the kind in the top two. Empty for ticks past
    // MaxValue or the unused kind 3, so a damaged save never yields a nonsense date.
    static std::optional<DateTime> FromBinaryRaw(std::uint64_t raw);
    // "dd.MM.yyyy" exactly (two-digit day and month, four-digit year), a real calendar date; kind
    // Unspecified. Seasonal date windows are authored in this form.
    static std::optional<DateTime> ParseDayMonthYear(std::string_view text);

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month); // 0 when year or month is out of range

    std::int64_t Ticks() const { return ticks_; }
    DateTimeKind Kind() const { return kind_; }
    std::uint64_t ToBinaryRaw() const;

    DateTime AddTicks(std::int64_t ticks) const;
    // The fractional adders round to the nearest whole millisecond like the .NET Framework
    // (value × unit rounded half away from zero); NaN leaves the time unchanged.
    DateTime AddMilliseconds(double value) const { return AddScaled(value, 1.0); }
    DateTime AddSeconds(double value) const { return AddScaled(value, 1000.0); }
    DateTime AddMinutes(double value) const { return AddScaled(value, 60'000.0); }
    DateTime AddHours(double value) const { return AddScaled(value, 3'600'000.0); }
    DateTime AddDays(double value) const { return AddScaled(value, 86'400'000.0); }

    int Year() const;
    int Month() const;
    int Day() const;
    int DayOfYear() const;
    rh::DayOfWeek DayOfWeek() const;
    int Hour() const { return static_cast<int>((ticks_ / TimeSpan::kTicksPerHour) % 24); }
    int Minute() const { return static_cast<int>((ticks_ / TimeSpan::kTicksPerMinute) % 60); }
    int Second() const { return static_cast<int>((ticks_ / TimeSpan::kTicksPerSecond) % 60); }
    int Millisecond() const { return static_cast<int>((ticks_ / TimeSpan::kTicksPerMillisecond) % 1000); }
    DateTime Date() const { return DateTime(ticks_ - ticks_ % TimeSpan::kTicksPerDay, kind_); }
    TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::kTicksPerDay); }

    // "2026-12-23T11:42:06.123Z" for Utc, without the "Z" otherwise; sub-millisecond ticks are dropped.
    std::string ToIsoString() const;

    friend TimeSpan operator-(DateTime a, DateTime b) { return TimeSpan(a.ticks_ - b.ticks_); }
    friend DateTime operator+(DateTime t, TimeSpan d) { return t.AddTicks(d.Ticks()); }
    friend DateTime operator-(DateTime t, TimeSpan d) { return t.AddTicks((-d).Ticks()); }
    DateTime& operator+=(TimeSpan d) { return *this = *this + d; }
    DateTime& operator-=(TimeSpan d) { return *this = *this - d; }

    // Like .NET, comparisons look at the ticks only, never at the kind.
    friend std::strong_ordering operator<=>(DateTime a, DateTime b) { return a.ticks_ <=> b.ticks_; }
    friend bool operator==(DateTime a, DateTime b) { return a.ticks_ == b.ticks_; }

private:
    DateTime AddScaled(double value, double millisecondsPerUnit) const;
    // Year, month (1-12), day (1-31) and zero-based day of the year, in one pass.
    void DateParts(int& year, int& month, int& day, int& dayOfYear) const;

    std::int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

} // namespace rh
