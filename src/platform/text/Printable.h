#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace rh {

// Text that came from outside (a script, a file name, a player's file) quoted back in a message. Printable
// UTF-8 is kept as it is; control characters, DEL, the C1 controls, the line and paragraph separators
// and the direction overrides, and bytes that are not UTF-8 are written as escapes (\n, \t, \r, \xNN,
// \u{XXXX}), and '\' and '"' are escaped, so a message never sends raw bytes to a terminal or a log and
// the quoted text reads back unambiguously.
std::string Printable(std::string_view text);
// The same inside double quotes: "Canvas/Hub \"A\"".
std::string Quoted(std::string_view text);
// The same escapes for a whole message, its own quote marks and backslashes kept: whatever name or key
// it holds cannot break it over lines or send control bytes to a terminal.
std::string SingleLine(std::string_view text);

// The length in bytes of the UTF-8 sequence starting at text[at] (1 to 4), or 0 when the bytes there are
// not one: a stray continuation byte, a truncated or overlong sequence, a surrogate or a value past
// U+10FFFF.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at);

} // namespace rh
