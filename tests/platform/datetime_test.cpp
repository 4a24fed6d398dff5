/*
 * Pins down DateTime and TimeSpan: calendar parts, range limits, the packed 64-bit form,
 * arithmetic, text and rounding. Both types count ticks of 100 ns, and a DateTime counts them from
 * 0001-01-01 and also carries a kind. Most tests walk a table of inputs and expected values,
 * building dates through Make. Two rules recur: results past either end stop at the limit instead
 * of wrapping, and fractional amounts of time are rounded to whole milliseconds.
 */
#include "platform/time/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace rh {
namespace {

// The ticks of the 719,162 days from 0001-01-01 to 1970-01-01, at 864,000,000,000 ticks a day.
constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

// Uses a non-fatal check because gtest's fatal ones need a function returning void. On invalid
// parts it marks the test failed and returns a default date, so the empty optional is never read.
DateTime Make(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0,
              DateTimeKind kind = DateTimeKind::Unspecified) {
    auto t = DateTime::FromParts(y, mo, d, h, mi, s, ms, kind);
    EXPECT_TRUE(t.has_value()) << y << "-" << mo << "-" << d;
    return t.value_or(DateTime());
}

struct CalendarCase {
    int year, month, day;
    std::int64_t ticks; // -1: not checked
    int dayOfYear;
    DayOfWeek dayOfWeek;
};

TEST(DateTimeCalendar, KnownDatesHaveTheirTicksAndParts) {
    // March 1st 1900 and February 29th 2000 are both day 60: 31 + 28 + 1 in the common year, 31 +
    // 29 in the leap year.
    const CalendarCase cases[] = {
        {1, 1, 1, 0, 1, DayOfWeek::Monday},
        {1970, 1, 1, kUnixEpochTicks, 1, DayOfWeek::Thursday},
        {1900, 3, 1, -1, 60, DayOfWeek::Thursday}, // 1900 is not a leap year
        {2000, 2, 29, -1, 60, DayOfWeek::Tuesday}, // 2000 is
        {2000, 12, 31, -1, 366, DayOfWeek::Sunday},
        {2024, 12, 31, -1, 366, DayOfWeek::Tuesday},
        {2026, 12, 23, -1, 357, DayOfWeek::Wednesday},
        {9999, 12, 31, -1, 365, DayOfWeek::Friday},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
        DateTime t = Make(c.year, c.month, c.day);
        // Zero is a real expected value, the first row's, so only a negative number can mean "not
        // checked".
        if (c.ticks >= 0) {
            EXPECT_EQ(t.Ticks(), c.ticks);
        }
        EXPECT_EQ(t.Year(), c.year);
        EXPECT_EQ(t.Month(), c.month);
        EXPECT_EQ(t.Day(), c.day);
        EXPECT_EQ(t.DayOfYear(), c.dayOfYear);
        EXPECT_EQ(t.DayOfWeek(), c.dayOfWeek);
    }
}

TEST(DateTimeCalendar, ConsecutiveDaysFollowTheCalendarAcrossFourCenturies) {
    // Walk day by day through 1600-2400 (both kinds of century years) and check every date advances by
    // exactly one calendar day and FromParts maps it back to the same ticks.
    DateTime t = Make(1600, 1, 1);
    DateTime end = Make(2400, 12, 31);
    int y = 1600, m = 1, d = 1;
    // The date moves on before it is checked, so the last pass lands on the end date itself.
    while (t < end) {
        t = t.AddDays(1);
        // y and m still name the previous day's month here, which is the length needed to decide
        // on the rollover.
        if (++d > DateTime::DaysInMonth(y, m)) {
            d = 1;
            if (++m > 12) {
                m = 1;
                ++y;
            }
        }
        // Fatal checks, because after one wrong day the two calendars would stay apart and every
        // later day would fail too.
        ASSERT_EQ(t.Year(), y);
        ASSERT_EQ(t.Month(), m);
        ASSERT_EQ(t.Day(), d);
        ASSERT_EQ(DateTime::FromParts(y, m, d)->Ticks(), t.Ticks());
    }
}

TEST(DateTimeCalendar, TimeOfDayParts) {
    // 123 ms are 1,230,000 ticks, and the extra 4,567 bring the fraction to 1,234,567. They stay
    // below a millisecond, so Millisecond still reads 123.
    DateTime t = Make(2026, 12, 23, 11, 42, 6, 123).AddTicks(4567);
    EXPECT_EQ(t.Hour(), 11);
    EXPECT_EQ(t.Minute(), 42);
    EXPECT_EQ(t.Second(), 6);
    EXPECT_EQ(t.Millisecond(), 123);
    EXPECT_EQ(t.Date(), Make(2026, 12, 23));
    EXPECT_EQ(t.TimeOfDay().Ticks(), (11 * 3600 + 42 * 60 + 6) * TimeSpan::kTicksPerSecond + 1'234'567);
}

TEST(DateTimeCalendar, FromPartsRejectsWhatIsNoDate) {
    struct Bad {
        int y, mo, d, h, mi, s, ms;
    };
    // Each row breaks a single rule and keeps the other parts valid, so a rejection can only come
    // from that part.
    const Bad cases[] = {
        {2023, 2, 29, 0, 0, 0, 0}, {1900, 2, 29, 0, 0, 0, 0}, {2024, 4, 31, 0, 0, 0, 0},
        {2024, 13, 1, 0, 0, 0, 0}, {2024, 0, 1, 0, 0, 0, 0},  {2024, 1, 0, 0, 0, 0, 0},
        {0, 1, 1, 0, 0, 0, 0},     {10000, 1, 1, 0, 0, 0, 0}, {2024, 1, 1, 24, 0, 0, 0},
        {2024, 1, 1, 0, 60, 0, 0}, {2024, 1, 1, 0, 0, 60, 0}, {2024, 1, 1, 0, 0, 0, 1000},
        {2024, 1, 1, -1, 0, 0, 0}, {2024, 1, 1, 0, 0, 0, -1},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(DateTime::FromParts(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms).has_value())
            << c.y << "-" << c.mo << "-" << c.d << " " << c.h << ":" << c.mi << ":" << c.s << "." << c.ms;
    // The upper limit of each time part is still accepted, on a leap day.
    EXPECT_TRUE(DateTime::FromParts(2024, 2, 29, 23, 59, 59, 999).has_value());
}

TEST(DateTimeRange, MinAndMaxValue) {
    EXPECT_EQ(DateTime::MinValue().Ticks(), 0);
    // The last tick of the year 9999, one short of the 3,652,059 days the calendar spans.
    EXPECT_EQ(DateTime::MaxValue().Ticks(), 3'155'378'975'999'999'999);
    EXPECT_EQ(DateTime::MaxValue().ToIsoString(), "9999-12-31T23:59:59.999");
    // Construction and arithmetic stay inside the calendar instead of wrapping.
    EXPECT_EQ(DateTime(-5, DateTimeKind::Utc).Ticks(), 0);
    EXPECT_EQ(DateTime(DateTime::kMaxTicks + 1).Ticks(), DateTime::kMaxTicks);
    EXPECT_EQ(DateTime::MaxValue().AddTicks(1), DateTime::MaxValue());
    EXPECT_EQ(DateTime::MinValue().AddTicks(-1), DateTime::MinValue());
    // The sum still fits 64 bits here but lies far beyond the calendar, so the limit is the
    // calendar's and not the integer's.
    EXPECT_EQ(DateTime::MinValue().AddTicks(std::numeric_limits<std::int64_t>::max()), DateTime::MaxValue());
    EXPECT_EQ(DateTime::MaxValue().AddTicks(std::numeric_limits<std::int64_t>::min()), DateTime::MinValue());
    // 1e20 s would be 1e27 ticks, more than a 64-bit integer holds, so the limit has to apply
    // before the conversion to ticks.
    EXPECT_EQ(DateTime::MinValue().AddSeconds(1e20), DateTime::MaxValue());
    EXPECT_EQ(DateTime::MaxValue().AddSeconds(-1e20), DateTime::MinValue());
    EXPECT_EQ(DateTime::MinValue() + TimeSpan::MaxValue(), DateTime::MaxValue());
    // Subtracting the most negative span moves forward in time, so the result stays at the top.
    EXPECT_EQ(DateTime::MaxValue() - TimeSpan::MinValue(), DateTime::MaxValue());
}

TEST(DateTimeBinary, RawFormCarriesTicksAndKind) {
    const DateTime t = Make(2026, 12, 23, 11, 42, 6, 123);
    for (DateTimeKind kind : {DateTimeKind::Unspecified, DateTimeKind::Utc, DateTimeKind::Local}) {
        DateTime k(t.Ticks(), kind);
        std::uint64_t raw = k.ToBinaryRaw();
        // The kind takes the top two bits and the ticks the lower 62. The largest tick count,
        // about 3.16e18, is below 2^62 (about 4.61e18), so the two cannot overlap.
        EXPECT_EQ(raw, static_cast<std::uint64_t>(t.Ticks()) | (static_cast<std::uint64_t>(kind) << 62));
        auto back = DateTime::FromBinaryRaw(raw);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->Ticks(), t.Ticks());
        EXPECT_EQ(back->Kind(), kind);
    }
}

TEST(DateTimeBinary, RawFormRejectsDamagedValues) {
    const std::uint64_t maxTicks = DateTime::kMaxTicks;
    EXPECT_TRUE(DateTime::FromBinaryRaw(maxTicks).has_value());
    EXPECT_TRUE(DateTime::FromBinaryRaw(maxTicks | (std::uint64_t{2} << 62)).has_value());
    // Fits the 62 tick bits but lies past the last valid date, so a range check is needed besides
    // the bit split.
    EXPECT_FALSE(DateTime::FromBinaryRaw(maxTicks + 1).has_value());
    EXPECT_FALSE(DateTime::FromBinaryRaw((std::uint64_t{1} << 62) - 1).has_value());
    // The ticks are a valid 0 here; the kind value 3, which matches none of the three kinds, is
    // reason enough to refuse.
    EXPECT_FALSE(DateTime::FromBinaryRaw(std::uint64_t{3} << 62).has_value());
    EXPECT_FALSE(DateTime::FromBinaryRaw(~std::uint64_t{0}).has_value());
}

TEST(DateTimeArithmetic, AddSecondsRoundsToWholeMillisecondsHalfAwayFromZero) {
    struct Case {
        double seconds;
        std::int64_t ticks;
    };
    // The rounding drops finer detail: 0.1234567 s is 123.4567 ms, which becomes 123 ms or
    // 1,230,000 ticks. Negative amounts mirror positive ones, so -2.5 ms becomes -3 ms.
    const Case cases[] = {
        {1.5, 15'000'000},      {0.0004, 0},
        {0.0006, 10'000},       {0.0025, 30'000}, // 2.5 ms: away from zero, not to even
        {-0.0025, -30'000},     {0.00049, 0},
        {0.1234567, 1'230'000}, {86'400.0, TimeSpan::kTicksPerDay},
    };
    const DateTime base = Make(2026, 6, 1, 12);
    for (const auto& c : cases)
        EXPECT_EQ((base.AddSeconds(c.seconds) - base).Ticks(), c.ticks) << c.seconds;
    EXPECT_EQ(base.AddMilliseconds(2.5) - base, TimeSpan(30'000));
    EXPECT_EQ(base.AddMinutes(1.5) - base, TimeSpan::FromSeconds(90));
    EXPECT_EQ(base.AddHours(-2) - base, TimeSpan::FromHours(-2));
    // Not a number adds nothing and leaves the date as it was.
    EXPECT_EQ(base.AddSeconds(std::nan("")), base);
}

TEST(DateTimeArithmetic, DifferencesAndKinds) {
    const DateTime a(Make(2026, 1, 1).Ticks(), DateTimeKind::Utc);
    const DateTime b = a + TimeSpan::FromSeconds(90);
    EXPECT_EQ(b - a, TimeSpan::FromSeconds(90));
    EXPECT_EQ(a - b, TimeSpan::FromSeconds(-90));
    EXPECT_EQ(b - TimeSpan::FromSeconds(90), a);
    // Has to be checked by itself, since equality between dates ignores the kind.
    EXPECT_EQ(b.Kind(), DateTimeKind::Utc); // arithmetic keeps the kind
    EXPECT_LT(a, b);
    EXPECT_GT(b, a);
    // Comparison is by ticks alone, as in .NET.
    EXPECT_EQ(DateTime(a.Ticks(), DateTimeKind::Local), a);
}

TEST(DateTimeText, IsoStrings) {
    EXPECT_EQ(Make(2026, 12, 23, 11, 42, 6, 123, DateTimeKind::Utc).ToIsoString(),
              "2026-12-23T11:42:06.123Z");
    // Only UTC gets the final Z; a local time is written without any offset.
    EXPECT_EQ(Make(2026, 12, 23, 11, 42, 6, 123, DateTimeKind::Local).ToIsoString(),
              "2026-12-23T11:42:06.123");
    EXPECT_EQ(DateTime::MinValue().ToIsoString(), "0001-01-01T00:00:00.000");
    // 9,999 ticks are one short of a millisecond. The text cuts them off instead of rounding, so
    // it ends in .006 and not .007.
    EXPECT_EQ(DateTime(Make(2026, 1, 2, 3, 4, 5, 6).Ticks() + 9'999, DateTimeKind::Utc).ToIsoString(),
              "2026-01-02T03:04:05.006Z");
}

TEST(DateTimeText, ParseDayMonthYearIsStrict) {
    struct Case {
        const char* text;
        int y, m, d; // y == 0: rejected
    };
    // The only form taken is two digits, two digits and four digits with dots between, nothing
    // before or after, and it must name a real date. "12.31.2026" has the right shape but fails
    // because there is no month 31.
    const Case cases[] = {
        {"23.12.2026", 2026, 12, 23}, {"01.01.0001", 1, 1, 1},  {"29.02.2024", 2024, 2, 29},
        {"31.12.9999", 9999, 12, 31}, {"29.02.2023", 0, 0, 0},  {"31.04.2026", 0, 0, 0},
        {"00.01.2026", 0, 0, 0},      {"01.13.2026", 0, 0, 0},  {"01.01.0000", 0, 0, 0},
        {"1.12.2026", 0, 0, 0},       {"01.1.2026", 0, 0, 0},   {"01.01.26", 0, 0, 0},
        {"01/01/2026", 0, 0, 0},      {" 01.01.2026", 0, 0, 0}, {"01.01.2026 ", 0, 0, 0},
        {"+1.01.2026", 0, 0, 0},      {"01.01.20261", 0, 0, 0}, {"", 0, 0, 0},
        {"2026-12-23", 0, 0, 0},      {"12.31.2026", 0, 0, 0},
    };
    for (const auto& c : cases) {
        auto t = DateTime::ParseDayMonthYear(c.text);
        if (c.y == 0) {
            EXPECT_FALSE(t.has_value()) << c.text;
            continue;
        }
        ASSERT_TRUE(t.has_value()) << c.text;
        EXPECT_EQ(*t, Make(c.y, c.m, c.d)) << c.text;
        // The text says nothing of a time zone, so the kind stays unspecified.
        EXPECT_EQ(t->Kind(), DateTimeKind::Unspecified);
    }
}

TEST(TimeSpanParts, ComponentsAreTruncatedPartsOfTheSignedValue) {
    struct Case {
        TimeSpan span;
        int days, hours, minutes, seconds, milliseconds;
    };
    // Each part carries the sign of the whole: -90 minutes reads as -1 hour and -30 minutes, and
    // -1.5 days as -1 day and -12 hours. 11045.25 s splits into 3 * 3600 + 4 * 60 + 5 s and 250
    // ms.
    const Case cases[] = {
        {TimeSpan::FromMinutes(90), 0, 1, 30, 0, 0},
        {TimeSpan::FromMinutes(-90), 0, -1, -30, 0, 0},
        {TimeSpan::FromHours(26), 1, 2, 0, 0, 0},
        {TimeSpan::FromSeconds(11045.25), 0, 3, 4, 5, 250},
        {TimeSpan::FromMilliseconds(-1), 0, 0, 0, 0, -1},
        {TimeSpan(TimeSpan::kTicksPerMillisecond - 1), 0, 0, 0, 0, 0},
        {TimeSpan::FromDays(-1.5), -1, -12, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.span.Ticks());
        EXPECT_EQ(c.span.Days(), c.days);
        EXPECT_EQ(c.span.Hours(), c.hours);
        EXPECT_EQ(c.span.Minutes(), c.minutes);
        EXPECT_EQ(c.span.Seconds(), c.seconds);
        EXPECT_EQ(c.span.Milliseconds(), c.milliseconds);
    }
}

TEST(TimeSpanParts, FactoriesRoundToWholeMilliseconds) {
    EXPECT_EQ(TimeSpan::FromMilliseconds(1.4).Ticks(), 10'000);
    EXPECT_EQ(TimeSpan::FromMilliseconds(2.5).Ticks(), 30'000); // away from zero
    EXPECT_EQ(TimeSpan::FromMilliseconds(-2.5).Ticks(), -30'000);
    EXPECT_EQ(TimeSpan::FromSeconds(0.0004).Ticks(), 0);
    // 0.3 has no exact binary form; rounding to milliseconds still gives exactly 300 ms.
    EXPECT_EQ(TimeSpan::FromSeconds(0.3).Ticks(), 3'000'000);
    // Not a number becomes zero, while amounts too large for the type stop at its limits.
    EXPECT_EQ(TimeSpan::FromSeconds(std::nan("")), TimeSpan::Zero());
    EXPECT_EQ(TimeSpan::FromSeconds(1e300), TimeSpan::MaxValue());
    EXPECT_EQ(TimeSpan::FromSeconds(-1e300), TimeSpan::MinValue());
    // Raw ticks are the exception to the rounding: 7 ticks, far below a millisecond, are kept.
    EXPECT_EQ(TimeSpan::FromTicks(7).Ticks(), 7);
}

TEST(TimeSpanParts, TotalsAreExactForWholeUnits) {
    EXPECT_EQ(TimeSpan::FromSeconds(5).TotalSeconds(), 5.0);
    EXPECT_EQ(TimeSpan::FromSeconds(90).TotalMinutes(), 1.5);
    EXPECT_EQ(TimeSpan::FromMinutes(90).TotalHours(), 1.5);
    EXPECT_EQ(TimeSpan::FromHours(36).TotalDays(), 1.5);
    EXPECT_EQ(TimeSpan::FromSeconds(-1.25).TotalMilliseconds(), -1250.0);
    EXPECT_EQ(TimeSpan(1).TotalSeconds(), 1e-7);
    // Rounding up would expose a total even slightly above the whole number, since it would give s
    // + 1.
    for (int s = 0; s <= 100'000; ++s)
        ASSERT_EQ(std::ceil(TimeSpan::FromSeconds(s).TotalSeconds()), s);
}

TEST(TimeSpanArithmetic, SaturatesInsteadOfWrapping) {
    EXPECT_EQ(TimeSpan::FromSeconds(2) + TimeSpan::FromSeconds(3), TimeSpan::FromSeconds(5));
    EXPECT_EQ(TimeSpan::FromSeconds(2) - TimeSpan::FromSeconds(3), TimeSpan::FromSeconds(-1));
    EXPECT_EQ(TimeSpan::MaxValue() + TimeSpan(1), TimeSpan::MaxValue());
    EXPECT_EQ(TimeSpan::MinValue() - TimeSpan(1), TimeSpan::MinValue());
    // Negating the lowest value must not wrap back to itself; it gives the highest instead.
    EXPECT_EQ(-TimeSpan::MinValue(), TimeSpan::MaxValue());
    EXPECT_EQ(TimeSpan::FromSeconds(-4).Duration(), TimeSpan::FromSeconds(4));
    TimeSpan s;
    EXPECT_EQ(s, TimeSpan::Zero());
    s += TimeSpan::FromSeconds(1);
    s -= TimeSpan::FromMilliseconds(250);
    EXPECT_EQ(s, TimeSpan::FromMilliseconds(750));
    EXPECT_LT(TimeSpan::FromSeconds(-1), TimeSpan::Zero());
}

} // namespace
} // namespace rh
