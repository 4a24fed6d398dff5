#include "platform/text/Numbers.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

namespace rh {

namespace {

// .NET's notion of white space in number parsing: space and \t \n \v \f \r.
bool IsWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsWhite(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsWhite(s.back()))
        s.remove_suffix(1);
    return s;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) {
                   return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
               };
               return lower(x) == lower(y);
           });
}

template <class T> std::optional<T> ParseSpecial(std::string_view t) {
    bool negative = false;
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    if (EqualsIgnoreCase(t, "infinity"))
        return negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
    if (EqualsIgnoreCase(t, "nan"))
        return std::numeric_limits<T>::quiet_NaN();
    return std::nullopt;
}

// Validates the .NET grammar by hand and hands std::from_chars a normalised "0.<digits>e<exp>" text, so
// the locale never takes part and the rounding is the correctly rounded one of from_chars.
template <class T> std::optional<T> ParseFloating(std::string_view text) {
    std::string_view t = Trim(text);
    size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        negative = t[i] == '-';
        ++i;
    }
    std::string digits; // integer and fraction digits, without the point
    std::int64_t pointPos = 0;
    bool sawDigit = false, sawPoint = false;
    for (; i < t.size(); ++i) {
        char c = t[i];
        if (IsDigit(c)) {
            digits += c;
            pointPos += sawPoint ? 0 : 1;
            sawDigit = true;
        } else if (c == '.' && !sawPoint) {
            sawPoint = true;
        } else if (c == ',' && sawDigit && !sawPoint) {
            // A group separator: .NET accepts any number of them anywhere in the integer part.
        } else {
            break;
        }
    }
    if (!sawDigit)
        return ParseSpecial<T>(t);

    std::int64_t exponent = 0;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        size_t j = i + 1;
        bool expNegative = false;
        if (j < t.size() && (t[j] == '+' || t[j] == '-')) {
            expNegative = t[j] == '-';
            ++j;
        }
        // Without digits the 'e' is not part of the number, and so is trailing garbage.
        if (j < t.size() && IsDigit(t[j])) {
            for (; j < t.size() && IsDigit(t[j]); ++j)
                exponent = std::min<std::int64_t>(exponent * 10 + (t[j] - '0'), 1'000'000'000);
            if (expNegative)
                exponent = -exponent;
            i = j;
        }
    }
    if (i != t.size())
        return std::nullopt;

    const T zero = negative ? -T(0) : T(0);
    const T infinity = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
    size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return zero;
    size_t last = digits.find_last_not_of('0');
    // value = 0.<significant> × 10^scale
    std::string_view significant = std::string_view(digits).substr(first, last - first + 1);
    std::int64_t scale = pointPos - static_cast<std::int64_t>(first) + exponent;
    constexpr std::int64_t kMaxScale = std::numeric_limits<T>::max_exponent10 + 1;
    constexpr std::int64_t kMinScale =
        std::numeric_limits<T>::min_exponent10 - std::numeric_limits<T>::digits10 - 3;
    if (scale > kMaxScale)
        return infinity;
    if (scale < kMinScale)
        return zero;

    std::string normal = "0.";
    normal += significant;
    normal += 'e';
    normal += std::to_string(scale);
    T value{};
    auto [ptr, ec] = std::from_chars(normal.data(), normal.data() + normal.size(), value);
    if (ec == std::errc::result_out_of_range)
        return scale > 0 ? infinity : zero;
    if (ec != std::errc() || ptr != normal.data() + normal.size())
        return std::nullopt;
    return negative ? -value : value;
}

// .NET Core 3.0+ general formatting of the shortest round-trip digits (Number.Formatting's FormatDouble /
// FormatSingle with 'G' and no precision, then FormatGeneral):
//  - the digits are the shortest that parse back to the same value (std::to_chars shortest gives them);
//  - with `scale` = decimal exponent + 1 (the position of the point after the first digit), the text is
//    scientific when scale > max(digit count, P) or scale < -3, where P is 17 for double and 9 for
//    float; otherwise plain positional notation;
//  - scientific form: first digit, '.' and the other digits if any, 'E', the exponent's sign always, and
//    at least two exponent digits.
// So 1E-05 but 0.0001; for float 123456789 → "123456790" (8 digits, scale 9) but 1E+09 for 1e9f; for
// double 1e15 → "1000000000000000" and 1e17 → "1E+17" (.NET Framework's "1E+15" came from its 15-digit G
// default, which is not what round-trip formatting does).
template <class T> std::string FormatShortest(T value, int roundTripDigits) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "-Infinity" : "Infinity";
    if (value == 0)
        return std::signbit(value) ? "-0" : "0";

    char buf[64];
    auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string_view s(buf, static_cast<size_t>(result.ptr - buf));
    std::string out;
    if (s.front() == '-') {
        out += '-';
        s.remove_prefix(1);
    }
    size_t e = s.find('e');
    std::string digits;
    for (char c : s.substr(0, e))
        if (c != '.')
            digits += c;
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    int exponent = 0;
    std::string_view expText = s.substr(e + 1);
    if (!expText.empty() && expText.front() == '+')
        expText.remove_prefix(1);
    std::from_chars(expText.data(), expText.data() + expText.size(), exponent);

    const int count = static_cast<int>(digits.size());
    const int scale = exponent + 1;
    if (scale > std::max(count, roundTripDigits) || scale < -3) {
        out += digits[0];
        if (count > 1) {
            out += '.';
            out.append(digits, 1);
        }
        out += 'E';
        out += exponent < 0 ? '-' : '+';
        int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 10)
            out += '0';
        out += std::to_string(magnitude);
    } else if (scale > 0) {
        for (int i = 0; i < scale; ++i)
            out += i < count ? digits[static_cast<size_t>(i)] : '0';
        if (count > scale) {
            out += '.';
            out.append(digits, static_cast<size_t>(scale));
        }
    } else {
        out += "0.";
        out.append(static_cast<size_t>(-scale), '0');
        out += digits;
    }
    return out;
}

// Round half to even, independent of the floating-point environment's rounding mode.
double RoundHalfEven(double x) {
    double r = std::round(x);
    if (std::fabs(x - std::trunc(x)) == 0.5)
        r = 2.0 * std::round(x / 2.0);
    return r;
}

} // namespace

std::optional<double> ParseInvariantDouble(std::string_view text) {
    return ParseFloating<double>(text);
}
std::optional<float> ParseInvariantFloat(std::string_view text) {
    return ParseFloating<float>(text);
}

std::optional<int> ParseInvariantInt(std::string_view text) {
    std::string_view t = Trim(text);
    bool negative = false;
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    if (t.empty() || !std::all_of(t.begin(), t.end(), IsDigit))
        return std::nullopt;
    std::uint64_t magnitude = 0;
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), magnitude);
    if (ec != std::errc() || ptr != t.data() + t.size())
        return std::nullopt;
    constexpr std::uint64_t kMaxPositive = std::numeric_limits<int>::max();
    if (magnitude > kMaxPositive + (negative ? 1 : 0))
        return std::nullopt;
    return negative ? static_cast<int>(-static_cast<std::int64_t>(magnitude)) : static_cast<int>(magnitude);
}

std::string FormatGeneral(float value) {
    // Panels print the same few counts every frame: the last answers are kept, by the value's bits.
    struct Kept {
        std::uint32_t bits = 0;
        bool set = false;
        std::string text;
    };
    thread_local std::array<Kept, 16> kept;
    thread_local std::size_t next = 0;
    const auto bits = std::bit_cast<std::uint32_t>(value);
    for (const Kept& k : kept)
        if (k.set && k.bits == bits)
            return k.text;
    Kept& k = kept[next];
    next = (next + 1) % kept.size();
    k = {bits, true, FormatShortest(value, 9)};
    return k.text;
}
std::string FormatGeneral(double value) {
    return FormatShortest(value, 17);
}

std::string FormatFixed(double value, int decimals) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "-Infinity" : "Infinity";
    decimals = std::clamp(decimals, 0, 99);
    // to_chars with a precision prints the exact binary value correctly rounded, ties to even, which is
    // what .NET Core 3.0+ does for "F"; the widest result is 1.8e308 with 99 decimals.
    char buf[420];
    auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    return std::string(buf, result.ptr);
}

float RoundTo2(float value) {
    double v = value;
    // Like Math.Round: beyond 1e16 a double has no fraction digits left to round.
    if (!(std::fabs(v) < 1e16))
        return value;
    double rounded = RoundHalfEven(v * 100.0) / 100.0;
    return static_cast<float>(std::copysign(rounded, v));
}

} // namespace rh
