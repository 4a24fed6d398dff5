/*
 * Copies text one UTF-8 sequence at a time, keeping what prints and writing the rest as escapes.
 * The public formatters share one loop, which asks Utf8SequenceLength whether a well-formed
 * sequence starts at the current position and decodes a code point only when one does. A byte that
 * starts no valid sequence is escaped alone, and the scan resumes at the next byte.
 */
#include "platform/text/Printable.h"

#include <cstdint>
#include <cstdio>

namespace rh {

namespace {

std::uint32_t DecodeAt(std::string_view text, std::size_t at, std::size_t length) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[at + i]); };
    if (length == 1)
        return byte(0);
    // The shift leaves the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four. E2 82 AC gives 2, then 0x82, then 0x20AC.
    std::uint32_t cp = byte(0) & (0x7Fu >> length);
    for (std::size_t i = 1; i < length; ++i)
        cp = (cp << 6) | (byte(i) & 0x3Fu);
    return cp;
}

// Code points that print as nothing or rearrange what follows them on a terminal.
bool IsInvisibleControl(std::uint32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029 ||
           (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069) || cp == 0xFEFF;
}

void AppendHexByte(std::string& out, std::uint8_t b) {
    char text[5];
    std::snprintf(text, sizeof text, "\\x%02X", b);
    out += text;
}

} // namespace

std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
    if (at >= text.size())
        return 0;
    const auto lead = static_cast<std::uint8_t>(text[at]);
    // 80 to BF are continuation bytes, C0 and C1 could only start overlong forms, and F5 upward
    // would pass U+10FFFF.
    std::size_t length = lead < 0x80   ? 1
                         : lead < 0xC2 ? 0
                         : lead < 0xE0 ? 2
                         : lead < 0xF0 ? 3
                         : lead < 0xF5 ? 4
                                       : 0;
    if (length == 0 || at + length > text.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i)
        if ((static_cast<std::uint8_t>(text[at + i]) & 0xC0) != 0x80)
            return 0;
    const std::uint32_t cp = DecodeAt(text, at, length);
    // Indexed by length. E0 80 80 has the right bit pattern but decodes to 0, below 0x800, so it
    // is refused as overlong.
    const std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < smallest[length] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
        return 0;
    return length;
}

namespace {

std::string Escape(std::string_view text, bool quoteMarks) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Utf8SequenceLength(text, i);
        if (length == 0) {
            // Stepping over one byte keeps valid text that follows a broken sequence: E2 82 41
            // becomes \xE2\x82A.
            AppendHexByte(out, static_cast<std::uint8_t>(text[i]));
            ++i;
            continue;
        }
        const std::uint32_t cp = DecodeAt(text, i, length);
        if (quoteMarks && (cp == '\\' || cp == '"')) {
            out += '\\';
            out += static_cast<char>(cp);
        } else if (cp == '\n') {
            out += "\\n";
        } else if (cp == '\t') {
            out += "\\t";
        } else if (cp == '\r') {
            out += "\\r";
        } else if (cp < 0x80 && IsInvisibleControl(cp)) {
            AppendHexByte(out, static_cast<std::uint8_t>(cp));
        } else if (IsInvisibleControl(cp)) {
            char escaped[16]; // room for any unsigned value, so the compiler need not prove the range
            std::snprintf(escaped, sizeof escaped, "\\u{%04X}", static_cast<unsigned>(cp));
            out += escaped;
        } else {
            out.append(text.substr(i, length));
        }
        i += length;
    }
    return out;
}

} // namespace

std::string Printable(std::string_view text) {
    return Escape(text, true);
}

std::string SingleLine(std::string_view text) {
    return Escape(text, false);
}

std::string Quoted(std::string_view text) {
    return "\"" + Printable(text) + "\"";
}

} // namespace rh
