#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace rh {

// Number text that reads and writes the same on every machine, whatever the process locale: authored
// data, saves and logs use the invariant (en-US) forms, never "2,5".

// .NET's float/double parse with NumberStyles.Float | AllowThousands and the en-US culture: surrounding
// white space, one leading sign, digits with ',' group separators (only after a digit and before the
// point), one '.', an optional exponent; "Infinity", "NaN" (any case, optionally signed). Values past
// the range give ±Infinity, tiny ones ±0, as .NET Core 3.0 and later do. Anything else is empty.
std::optional<double> ParseInvariantDouble(std::string_view text);
// Rounded once, directly to float (no double rounding through double).
std::optional<float> ParseInvariantFloat(std::string_view text);
// .NET int.Parse with NumberStyles.Integer: white space, one leading sign, digits; empty on overflow.
std::optional<int> ParseInvariantInt(std::string_view text);

// The text of .NET Core 3.0+ float.ToString() / double.ToString() under the invariant culture.
std::string FormatGeneral(float value);
std::string FormatGeneral(double value);
// .NET Core 3.0+ ToString("F<decimals>"): the exact binary value rounded to `decimals` places (ties to
// even), a '-' kept for negative values that round to zero ("-0.00"); decimals are clamped to 0..99.
std::string FormatFixed(double value, int decimals);
// Math.Round((double)value, 2) with banker's rounding (MidpointRounding.ToEven), back to float.
float RoundTo2(float value);

} // namespace rh
