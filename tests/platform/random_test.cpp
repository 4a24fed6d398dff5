/*
 * Checks a random generator for a known output sequence, for repeatable draws from a seed, and for
 * the range, spread and format of its results. Each generator drawn from is first seeded with a
 * fixed number, so the statistical limits give the same verdict on each run instead of failing by
 * chance. A generator's draws advance one shared state, so two generators agree only while they
 * receive the same calls in the same order.
 */
#include "platform/services/Random.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <set>
#include <vector>

namespace rh {
namespace {

TEST(Random, MatchesThePublishedPcg32Sequence) {
    // The reference generator's demo output for state 42, sequence 54: the same bits on every platform.
    Random random(42, 54);
    // Seeding is checked too: a right step with another way of mixing in the two seed numbers
    // would differ from the first value on.
    const std::uint32_t expected[] = {0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b, 0xcbed606e};
    for (std::uint32_t e : expected)
        EXPECT_EQ(random.NextUInt32(), e);
}

// Interleaves three kinds of draw, so a kind that used up a different amount of state would shift
// all that follow. A double holds each int and float exactly, so the results can be compared with
// ==.
std::vector<double> MixedDraws(Random& random) {
    std::vector<double> out;
    for (int i = 0; i < 50; ++i) {
        out.push_back(random.RangeInt(-100, 100));
        out.push_back(random.RangeFloat(-1.0f, 1.0f));
        out.push_back(random.Value());
    }
    return out;
}

TEST(Random, SameSeedGivesTheSameSequence) {
    Random a(1234), b(1234), other(1235);
    const auto first = MixedDraws(a);
    EXPECT_EQ(first, MixedDraws(b));
    EXPECT_NE(first, MixedDraws(other));
    a.Seed(1234);
    EXPECT_EQ(MixedDraws(a), first);
    // Both have made the same 150 draws since their last seeding, so their next GUIDs must agree
    // as well.
    EXPECT_EQ(a.NewGuid(), b.NewGuid());
}

// Half-open: min can be drawn, max cannot. {-5, 3} yields the eight values -5 to 2.
struct IntRange {
    int min, max;
};

TEST(Random, RangeIntStaysInItsRangeAndReachesEveryValue) {
    const IntRange ranges[] = {
        {0, 10}, {-5, 3}, {-10, -7}, {0, 1}, {INT_MIN, INT_MAX}, {INT_MIN, INT_MIN + 3}};
    Random random(7);
    for (const auto& r : ranges) {
        SCOPED_TRACE(testing::Message() << r.min << ".." << r.max);
        std::set<int> seen;
        for (int i = 0; i < 5000; ++i) {
            const int v = random.RangeInt(r.min, r.max);
            ASSERT_GE(v, r.min);
            ASSERT_LT(v, r.max);
            seen.insert(v);
        }
        // Widened first, because INT_MAX - INT_MIN overflows an int. Narrow ranges must show each
        // value in 5000 draws; in the widest one repeats are so rare that nearly all draws differ.
        const long long width = static_cast<long long>(r.max) - r.min;
        if (width <= 20)
            EXPECT_EQ(static_cast<long long>(seen.size()), width);
        else
            EXPECT_GT(seen.size(), 4900u);
    }
}

TEST(Random, RangeIntWithAnEmptyRangeReturnsItsMinimum) {
    Random random(7);
    // Equal or reversed bounds leave nothing to draw from; a remainder by the zero width of {7, 7}
    // would be a division by zero.
    const IntRange ranges[] = {{7, 7}, {5, 2}, {-3, -3}, {INT_MAX, INT_MIN}};
    for (const auto& r : ranges)
        EXPECT_EQ(random.RangeInt(r.min, r.max), r.min);
}

// The bounds may come in either order, so they are named a and b rather than min and max.
struct FloatRange {
    float a, b;
};

TEST(Random, RangeFloatStaysWithinItsBounds) {
    // {5, 1} is reversed and {4, 4} has no width. For -FLT_MAX to FLT_MAX the width overflows to
    // infinity, so scaling a draw by it would leave the bounds or give NaN.
    const FloatRange ranges[] = {{0.0f, 1.0f}, {-3.0f, -1.0f},      {-2.5f, 2.5f}, {4.0f, 4.0f},
                                 {5.0f, 1.0f}, {-FLT_MAX, FLT_MAX}, {0.2f, 0.4f}};
    Random random(99);
    for (const auto& r : ranges) {
        SCOPED_TRACE(testing::Message() << r.a << ".." << r.b);
        const float lo = std::min(r.a, r.b), hi = std::max(r.a, r.b);
        // Each starts at the opposite end, so the first draw replaces both.
        float smallest = hi, largest = lo;
        for (int i = 0; i < 5000; ++i) {
            const float v = random.RangeFloat(r.a, r.b);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            smallest = std::min(smallest, v);
            largest = std::max(largest, v);
        }
        // The draws spread over the range rather than clustering at one end.
        EXPECT_LE(smallest, lo + (hi - lo) * 0.01f);
        // The chance that 5000 even draws all miss the top hundredth is 0.99^5000, about 1e-22.
        EXPECT_GE(largest, hi - (hi - lo) * 0.01f);
    }
}

TEST(Random, ValueIsUniformOverTheUnitInterval) {
    Random random(5);
    int buckets[10] = {};
    for (int i = 0; i < 100000; ++i) {
        const float v = random.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        // Value may return exactly 1, which gives index 10; min folds it into the last bucket.
        ++buckets[std::min(9, static_cast<int>(v * 10))];
    }
    // With 100000 draws a bucket's standard deviation is about 95, so 500 allows more than five of
    // them.
    for (int count : buckets)
        EXPECT_NEAR(count, 10000, 500);
}

// "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx" with lowercase hex digits and y in 8, 9, a, b.
bool IsVersion4Guid(const std::string& text) {
    // Checked first, so the fixed positions 14 and 19 below are in range.
    if (text.size() != 36)
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-')
                return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return text[14] == '4' && (text[19] == '8' || text[19] == '9' || text[19] == 'a' || text[19] == 'b');
}

TEST(Random, GuidsAreVersion4LowercaseAndUnique) {
    // The checker is tried on two bad GUIDs first, since one that accepted everything would make
    // the loop below pointless.
    EXPECT_FALSE(IsVersion4Guid("123e4567-e89b-12d3-a456-426614174000")); // version 1
    EXPECT_FALSE(IsVersion4Guid("123E4567-E89B-42D3-A456-426614174000")); // uppercase
    Random random(2024);
    std::set<std::string> seen;
    std::set<char> variants;
    for (int i = 0; i < 1000; ++i) {
        const std::string guid = random.NewGuid();
        ASSERT_TRUE(IsVersion4Guid(guid)) << guid;
        variants.insert(guid[19]);
        seen.insert(guid);
    }
    EXPECT_EQ(seen.size(), 1000u);
    // The variant digit has two random bits, and a thousand GUIDs should show all four digits.
    EXPECT_EQ(variants.size(), 4u);
}

TEST(Random, GlobalIsOneInstanceThatReseeds) {
    Random& global = Random::Global();
    // A copy of the full state, put back at the end, so this test does not disturb other users of
    // the shared generator.
    const Random saved = global;
    EXPECT_EQ(&global, &Random::Global());
    global.Seed(31337);
    Random reference(31337);
    EXPECT_EQ(MixedDraws(Random::Global()), MixedDraws(reference));
    global = saved;
}

} // namespace
} // namespace rh
