/*
 * Computes the sizes .NET collections would have reached by growing one addition at a time, from
 * the final count alone. DictionaryHashSize replays the bucket growth through GetPrime, which
 * takes table entries while they last and then searches with IsPrime. ListCapacity replays plain
 * doubling from 4.
 */
#include "persistence/nrbf/MappingTypes.h"

#include <array>

namespace rh::nrbf {

namespace {

// The start of .NET's table of bucket counts (HashHelpers.primes).
constexpr std::array<std::int32_t, 72> kPrimes = {
    3,       7,       11,      17,      23,      29,     37,      47,      59,      71,      89,
    107,     131,     163,     197,     239,     293,    353,     431,     521,     631,     761,
    919,     1103,    1327,    1597,    1931,    2333,   2801,    3371,    4049,    4861,    5839,
    7013,    8419,    10103,   12143,   14591,   17519,  21023,   25229,   30293,   36353,   43627,
    52361,   62851,   75431,   90523,   108631,  130363, 156437,  187751,  225307,  270371,  324449,
    389357,  467237,  560689,  672827,  807403,  968897, 1162687, 1395263, 1674319, 2009191, 2411033,
    2893249, 3471899, 4166287, 4999559, 5999471, 7199369};

// Trial division by odd numbers up to the square root; GetPrime passes only odd values past the
// end of the table.
bool IsPrime(std::int64_t n) {
    if ((n & 1) == 0)
        return n == 2;
    for (std::int64_t d = 3; d * d <= n; d += 2)
        if (n % d == 0)
            return false;
    return true;
}

// HashHelpers.GetPrime: the first table entry at least `min`, else the next prime not one above a
// multiple of 101.
std::int64_t GetPrime(std::int64_t min) {
    for (auto p : kPrimes)
        if (p >= min)
            return p;
    // `min | 1` makes the start odd, so steps of 2 skip the even numbers.
    for (std::int64_t i = min | 1; i < 0x7FFFFFFF; i += 2)
        if (IsPrime(i) && (i - 1) % 101 != 0)
            return i;
    return min;
}

} // namespace

std::int32_t DictionaryHashSize(std::int32_t count) {
    if (count <= 0)
        return 0;
    // Starts at 3, the first table entry. For 8 entries it goes 3, then 7 (first entry from 6),
    // then 17 (first from 14). A count equal to the size does not grow it: 7 entries stay at 7.
    std::int64_t size = GetPrime(0);
    while (size < count)
        size = GetPrime(2 * size); // HashHelpers.ExpandPrime on a full dictionary
    return static_cast<std::int32_t>(size);
}

std::int32_t ListCapacity(std::int32_t count) {
    if (count <= 0)
        return 0;
    // Doubles in 64 bits so that passing the int32 range is seen, not wrapped: 5 gives 8, while
    // 1073741825 would reach 2147483648, so the count itself is returned.
    std::int64_t capacity = 4;
    while (capacity < count)
        capacity *= 2;
    return static_cast<std::int32_t>(capacity > 0x7FFFFFC7 ? count : capacity);
}

} // namespace rh::nrbf
