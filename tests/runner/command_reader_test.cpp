// The command reader on its own: lines of a script as bytes, and the text it quotes back.
#include "app/runner/CommandReader.h"
#include "platform/text/Printable.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace rh {
namespace {

// Gathers what ScriptLines hands out until Next returns false. When `tooLong` is given it receives
// one flag per line, so the flag at an index belongs to the line at the same index.
std::vector<std::string> Lines(const std::string& bytes, std::vector<bool>* tooLong = nullptr) {
    std::istringstream in(bytes);
    ScriptLines reader(in);
    std::vector<std::string> lines;
    std::string line;
    bool longLine = false;
    while (reader.Next(line, longLine)) {
        lines.push_back(line);
        if (tooLong)
            tooLong->push_back(longLine);
    }
    return lines;
}

TEST(ScriptLines, ReadsLfAndCrlfEndsAndDropsALeadingByteOrderMark) {
    using V = std::vector<std::string>;
    // No bytes give no lines at all, while a lone LF ends one line that is empty.
    EXPECT_EQ(Lines(""), V{});
    EXPECT_EQ(Lines("\n"), V{""});
    EXPECT_EQ(Lines("a\nb"), (V{"a", "b"})) << "the last line needs no end";
    EXPECT_EQ(Lines("a\r\nb\r\n\r\n"), (V{"a", "b", ""}));
    EXPECT_EQ(Lines("a\rb\n"), V{"a\rb"}) << "a CR inside a line is the line's (and the reader rejects it)";
    // The literal is split after the mark because a hex escape takes in every hex digit that
    // follows: the "a" of "advance" would otherwise become part of the last byte.
    EXPECT_EQ(Lines("\xEF\xBB\xBF"
                    "advance 1\r\n\xEF\xBB\xBFquit\n"),
              (V{"advance 1", "\xEF\xBB\xBFquit"}))
        << "only the first line may start with the mark";
}

TEST(ScriptLines, ALineLongerThanTheLimitIsCutAndMarked) {
    std::vector<bool> tooLong;
    const std::string limit(kMaxScriptLineBytes, 'x');
    // The first line is exactly at the limit, and its CR does not count towards it. The second is
    // one byte over. The third is a mebibyte long and comes back cut to the limit, with its
    // remainder swallowed, so "ok" is still read as the fourth line.
    const auto lines = Lines(limit + "\r\n" + limit + "y\n" + std::string(1 << 20, 'z') + "\nok", &tooLong);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(tooLong, (std::vector<bool>{false, true, true, false}));
    EXPECT_EQ(lines[0], limit);
    EXPECT_EQ(lines[2].size(), kMaxScriptLineBytes);
    EXPECT_EQ(lines[3], "ok");
}

TEST(ScriptNumbers, OnlyPlainFiniteNumbersAreRead) {
    for (const char* good : {"0", "-0", "12", "1.5", ".5", "5.", "1e3", "2.5E-2", "-7e+1"})
        EXPECT_TRUE(ParseScriptNumber(good)) << good;
    // "1e400" is well formed but overflows a double, so it is refused like the malformed ones. The
    // last entry is a digit outside ASCII.
    for (const char* bad :
         {"",      "-",    ".",   "e3",  "1e",  "1e+",       "+1",    " 1",    "1 ",    "1,5",
          "1,000", "0x10", "nan", "NaN", "inf", "-Infinity", "1e400", "1.5.2", "1e3e3", "١"})
        EXPECT_FALSE(ParseScriptNumber(bad)) << bad;
    EXPECT_EQ(ParseScriptCount("1000000000"), 1000000000);
    // Counts take digits only, so even "1.0" is refused; the twenty nines exceed 64 bits.
    for (const char* bad : {"", "1.0", "1e3", "+1", "99999999999999999999", "12a"})
        EXPECT_FALSE(ParseScriptCount(bad)) << bad;
}

TEST(CommandReaderText, PrintableEscapesWhatATerminalWouldActOnAndKeepsText) {
    EXPECT_EQ(Printable("Canvas/Hub \xC3\xA9\xE2\x82\xAC \xF0\x9F\x9A\x82"),
              "Canvas/Hub \xC3\xA9\xE2\x82\xAC \xF0\x9F\x9A\x82");
    EXPECT_EQ(Printable("a\"b\\c"), "a\\\"b\\\\c");
    // The length is passed because the text begins with a NUL, at which a plain C string would
    // end.
    EXPECT_EQ(Printable(std::string("\x00\x1B[2J\t\r\n\x7F", 9)), "\\x00\\x1B[2J\\t\\r\\n\\x7F");
    // These are valid UTF-8, but they control the layout or are invisible, so they are written as
    // code points instead of bytes.
    EXPECT_EQ(Printable("\xC2\x85 \xE2\x80\xAE \xE2\x81\xA6 \xEF\xBB\xBF"),
              "\\u{0085} \\u{202E} \\u{2066} \\u{FEFF}");
    // Not UTF-8: a stray continuation, a truncated sequence, an overlong '/', a surrogate, past U+10FFFF.
    EXPECT_EQ(Printable("\x80 \xE2\x82 \xC0\xAF \xED\xA0\x80 \xF4\x90\x80\x80"),
              "\\x80 \\xE2\\x82 \\xC0\\xAF \\xED\\xA0\\x80 \\xF4\\x90\\x80\\x80");
    EXPECT_EQ(Quoted("x\n"), "\"x\\n\"");
}

} // namespace
} // namespace rh
