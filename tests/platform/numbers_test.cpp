/*
 * Checks number parsing and formatting that must give the same result whatever the process locale
 * is. Most tests run a table of texts and values. The round-trip test ties the two halves
 * together: text written by FormatGeneral has to come back through the parser with the same bits.
 * Comparisons are mostly exact, because a result one step off already counts as wrong. The locale
 * test changes state shared by the whole process, so ScopedLocale puts it back before other tests
 * run.
 */
#include "platform/text/Numbers.h"

#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace rh {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(NumbersParse, AcceptsTheInvariantFloatGrammar) {
    struct Case {
        const char* text;
        double value;
    };
    // Outer white space is dropped and commas in the whole part are skipped: "  -1,234.5e1 " is
    // read as -1234.5 times 10, which is -12345.
    const Case cases[] = {
        {"2.5", 2.5},
        {"  -1,234.5e1 ", -12345.0},
        {"\t+.5E+2\r\n", 50.0},
        {"5.", 5.0},
        {"1,000,000", 1e6},
        {"1,,2", 12.0}, // .NET does not check group sizes
        {"1,.5", 1.5},
        {"007", 7.0},
        {"1e-3", 0.001},
        {"0.1", 0.1},
        {"1.7976931348623157e308", 1.7976931348623157e308},
        {"4.9406564584124654e-324", 4.9406564584124654e-324},
        {"1e309", kInf}, // past the range: infinity, as .NET Core 3.0+
        {"-1e309", -kInf},
        {"1e-400", 0.0},
        {"Infinity", kInf},
        {"-infinity", -kInf},
        {"+INFINITY", kInf},
    };
    for (const auto& c : cases) {
        auto v = ParseInvariantDouble(c.text);
        ASSERT_TRUE(v.has_value()) << c.text;
        EXPECT_EQ(*v, c.value) << c.text;
    }
    // Long mantissas whose exponent brings them back to a small value.
    EXPECT_EQ(ParseInvariantDouble("0." + std::string(400, '0') + "15e402"), 15.0);
    // 10^400 alone is past the double range, so reading the digits before applying the exponent
    // would give infinity. Together they make 10^400 x 10^-399 = 10.
    EXPECT_EQ(ParseInvariantDouble("1" + std::string(400, '0') + "e-399"), 10.0);
    EXPECT_EQ(ParseInvariantDouble("1" + std::string(400, '0') + ".5e-400"), 1.0);
    EXPECT_TRUE(std::isnan(ParseInvariantDouble("NaN").value_or(0)));
    EXPECT_TRUE(std::isnan(ParseInvariantDouble(" nan ").value_or(0)));
    // -0 compares equal to 0, so only the sign bit tells them apart. The second text underflows to
    // zero and must keep its minus.
    EXPECT_TRUE(std::signbit(ParseInvariantDouble("-0").value_or(1)));
    EXPECT_TRUE(std::signbit(ParseInvariantDouble("-1e-999").value_or(1)));
}

TEST(NumbersParse, RejectsEverythingElse) {
    // A comma counts as a group separator only after a first digit and before the point, so ",1"
    // and "1.000,5" fail. "2,5e" fails for its exponent without digits, not for the comma.
    const char* cases[] = {"",      "   ",     ".",    "-",    "+-1",   "- 1", "1e",  "1e+",       ",1",
                           "1.5.2", "1.000,5", "2,5e", "0x10", "1 2",   "1f",  "abc", "Infinityx", "--1",
                           "e5",    ".e5",     "1.2.", "∞",    "1e5.5", "(1)", "1-",  "$1"};
    for (const char* text : cases)
        EXPECT_FALSE(ParseInvariantDouble(text).has_value()) << "[" << text << "]";
}

TEST(NumbersParse, FloatIsRoundedOnceAndDirectly) {
    EXPECT_EQ(ParseInvariantFloat("0.1").value(), 0.1f);
    // 2^24 + 1 lies halfway between the floats 16777216 and 16777218; the tie goes to the even
    // one.
    EXPECT_EQ(ParseInvariantFloat("16777217").value(), 16777216.0f);
    EXPECT_EQ(ParseInvariantFloat("3.4028235e38").value(), std::numeric_limits<float>::max());
    EXPECT_EQ(ParseInvariantFloat("3.5e38").value(), std::numeric_limits<float>::infinity());
    EXPECT_EQ(ParseInvariantFloat("1.4e-45").value(), std::numeric_limits<float>::denorm_min());
    // 1.00000017881393432617187499 is just below the midpoint between 1+2^-23 and 1+2^-22; rounding it
    // to double first would land on the midpoint and then round up to the wrong float.
    EXPECT_EQ(ParseInvariantFloat("1.00000017881393432617187499").value(), 1.00000011920928955078125f);
    EXPECT_FALSE(ParseInvariantFloat("1,5 m").has_value());
}

TEST(NumbersParse, IntegersWithSignAndSpace) {
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    // Unlike the double parser, this one takes no commas and rejects values out of range instead
    // of returning an extreme one. Leading zeros do not count towards the range.
    const Case cases[] = {
        {"42", 42},
        {" -2147483648 ", std::numeric_limits<int>::min()},
        {"2147483647", std::numeric_limits<int>::max()},
        {"+7", 7},
        {"-0", 0},
        {"0000000000000000000000012", 12},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"+-7", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"1 2", std::nullopt},
        {"1,000", std::nullopt},
        {"1.0", std::nullopt},
        {"1e3", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseInvariantInt(c.text), c.value) << "[" << c.text << "]";
}

// Restores the process locale after a test switched it.
class ScopedLocale {
public:
    // With a null name setlocale only reports the current locale. The text is copied into a string
    // because a later setlocale call may overwrite the buffer it returned.
    ScopedLocale() : saved_(std::setlocale(LC_ALL, nullptr)) {}
    ~ScopedLocale() { std::setlocale(LC_ALL, saved_.c_str()); }
    bool Use(const char* name) { return std::setlocale(LC_ALL, name) != nullptr; }

private:
    std::string saved_;
};

TEST(NumbersParse, DecimalCommaLocaleDoesNotChangeTheText) {
    ScopedLocale locale;
    if (!locale.Use("ru_RU.UTF-8") && !locale.Use("de_DE.UTF-8") && !locale.Use("ru_RU.utf8") &&
        !locale.Use("de_DE.utf8"))
        GTEST_SKIP() << "no decimal-comma locale installed";
    ASSERT_EQ(std::localeconv()->decimal_point, std::string(",")); // the locale really is a comma one
    EXPECT_EQ(ParseInvariantDouble("2.5"), 2.5);
    EXPECT_EQ(ParseInvariantFloat("2.5"), 2.5f);
    EXPECT_EQ(ParseInvariantDouble("1,234.5"), 1234.5);
    EXPECT_EQ(FormatGeneral(2.5), "2.5");
    EXPECT_EQ(FormatFixed(2.5, 2), "2.50");
}

TEST(NumbersFormat, DoubleGeneralText) {
    struct Case {
        double value;
        const char* text;
    };
    // Digits are the fewest that still identify the double. Up to 17 digits before the point are
    // written out (1e16), beyond that an exponent of at least two digits is used (1E+17); small
    // values switch between 0.0001 and 1E-05.
    const Case cases[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {1.0, "1"},
        {-60.0, "-60"},
        {2.5, "2.5"},
        {0.1 + 0.2, "0.30000000000000004"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {-0.000123, "-0.000123"},
        {1.5e-7, "1.5E-07"},
        {1e15, "1000000000000000"},
        {1e16, "10000000000000000"},
        {1e17, "1E+17"},
        {1.2345678901234567e16, "12345678901234568"}, // 17 digits, point after the 17th: positional
        {1.5e17, "1.5E+17"},
        {1234567890123456.7, "1234567890123456.8"},
        {1e100, "1E+100"},
        {1.7976931348623157e308, "1.7976931348623157E+308"},
        {4.9406564584124654e-324, "5E-324"},
        {kInf, "Infinity"},
        {-kInf, "-Infinity"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatGeneral(c.value), c.text);
}

TEST(NumbersFormat, FloatGeneralText) {
    struct Case {
        float value;
        const char* text;
    };
    // Floats have their own limits: 1e8f is written out, 1e9f is not. The digits are the shortest
    // for a float, so 0.1f gives 0.1 and not the 0.10000000149011612 of its value as a double.
    const Case cases[] = {
        {0.1f, "0.1"},
        {-0.0f, "-0"},
        {2.5f, "2.5"},
        {123456789.0f, "123456790"}, // 8 shortest digits, point after the 9th: positional
        {1e8f, "100000000"},
        {1e9f, "1E+09"},
        {1.5e10f, "1.5E+10"},
        {16777216.0f, "16777216"},
        {1e15f, "1E+15"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {3.4028235e38f, "3.4028235E+38"},
        {1.17549435e-38f, "1.1754944E-38"},
        {std::numeric_limits<float>::denorm_min(), "1E-45"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatGeneral(c.value), c.text);
}

// Recent answers are kept by the value's bits: 0 and -0 (equal as numbers) must not share one, and an
// answer pushed out by many others must come back the same.
TEST(NumbersFormat, GeneralTextOfAFloatIsTheSameWhenAskedAgain) {
    EXPECT_EQ(FormatGeneral(0.0f), "0");
    EXPECT_EQ(FormatGeneral(-0.0f), "-0");
    EXPECT_EQ(FormatGeneral(0.0f), "0");
    std::vector<std::string> first;
    for (int i = 0; i < 40; ++i)
        first.push_back(FormatGeneral(static_cast<float>(i) * 0.25f));
    // Asks in reverse order, twice, so that both recently given answers and those from long before
    // are compared with the first ones.
    for (int round = 0; round < 2; ++round)
        for (int i = 39; i >= 0; --i)
            ASSERT_EQ(FormatGeneral(static_cast<float>(i) * 0.25f), first[static_cast<size_t>(i)]) << i;
}

TEST(NumbersFormat, GeneralTextRoundTripsThroughTheParser) {
    std::mt19937_64 rng(20261223);
    for (int i = 0; i < 20000; ++i) {
        // Random bits, unlike random numbers from a range, can reach all sizes of exponent,
        // subnormals and both signs.
        double d = std::bit_cast<double>(rng());
        // The text NaN does not carry the NaN's own bits, so the comparison below could not hold.
        // The float half of this round is skipped with it.
        if (std::isnan(d))
            continue;
        std::string text = FormatGeneral(d);
        auto back = ParseInvariantDouble(text);
        ASSERT_TRUE(back.has_value()) << text;
        ASSERT_EQ(std::bit_cast<std::uint64_t>(*back), std::bit_cast<std::uint64_t>(d)) << text;

        float f = std::bit_cast<float>(static_cast<std::uint32_t>(rng()));
        if (std::isnan(f))
            continue;
        text = FormatGeneral(f);
        auto backF = ParseInvariantFloat(text);
        ASSERT_TRUE(backF.has_value()) << text;
        ASSERT_EQ(std::bit_cast<std::uint32_t>(*backF), std::bit_cast<std::uint32_t>(f)) << text;
    }
}

TEST(NumbersFormat, FixedText) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // Rounding works on the exact binary value, and only a true tie goes to the even digit: 0.125
    // is one and gives 0.12. A negative count of decimals acts as 0, so 1.25 with -3 gives 1.
    const Case cases[] = {
        {12345.6789, 2, "12345.68"},
        {12345.6789, 0, "12346"},
        {12345.6789, 6, "12345.678900"},
        {0.125, 2, "0.12"}, // an exact tie goes to even
        {0.375, 2, "0.38"},
        {2.5, 0, "2"},
        {3.5, 0, "4"},
        {1.005, 2, "1.00"}, // 1.005 is 1.00499999999999989... in binary
        {-1.5, 1, "-1.5"},
        {-0.001, 2, "-0.00"},
        {0.0, 3, "0.000"},
        {1e21, 1, "1000000000000000000000.0"},
        {kInf, 2, "Infinity"},
        {-kInf, 2, "-Infinity"},
        {std::numeric_limits<double>::quiet_NaN(), 2, "NaN"},
        {1.25, -3, "1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFixed(c.value, c.decimals), c.text) << c.value << " F" << c.decimals;
    // The decimals are capped at 99: two characters for "1." and 99 zeros.
    EXPECT_EQ(FormatFixed(1.0, 500).size(), 2u + 99u);
    EXPECT_EQ(FormatFixed(-1.7976931348623157e308, 99).size(), 1u + 309u + 1u + 99u);
}

TEST(NumbersFormat, RoundTo2IsBankersRoundingOnTheDoubleValue) {
    struct Case {
        float value, rounded;
    };
    const Case cases[] = {
        {0.125f, 0.12f},                    // exact midpoint: to even
        {0.375f, 0.38f},                    // exact midpoint: to even
        {-0.125f, -0.12f}, {0.135f, 0.14f}, // 0.135f is 0.13500000536... as a double: above the midpoint
        {2.675f, 2.67f},                    // 2.67499995... below it
        {1.0f, 1.0f},      {123.456f, 123.46f}, {1e17f, 1e17f},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundTo2(c.value), c.rounded) << c.value;
    // The result is zero but keeps its minus, which EXPECT_EQ against 0 would not show.
    EXPECT_TRUE(std::signbit(RoundTo2(-0.001f)));
    EXPECT_TRUE(std::isnan(RoundTo2(std::numeric_limits<float>::quiet_NaN())));
    EXPECT_EQ(RoundTo2(std::numeric_limits<float>::infinity()), std::numeric_limits<float>::infinity());
}

} // namespace
} // namespace rh
