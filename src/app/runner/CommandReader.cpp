/*
 * Turns script text into checked command calls. ScriptLines cuts the input into bounded lines;
 * ReadCommand then checks a line's bytes, splits it into words, finds the command and tests its
 * arguments. The first problem ends the reading of that line and becomes its error text, so a call
 * is set only when every earlier stage passed.
 */
#include "app/runner/CommandReader.h"

#include "platform/text/Numbers.h"
#include "platform/text/Printable.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <streambuf>
#include <system_error>

namespace rh {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// -?digits[.digits][(e|E)[+-]digits], with digits on at least one side of the point.
bool IsPlainNumber(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && s[i] == '-')
        ++i;
    // Digits on both sides of the point share one count, so "5." and ".5" pass while "." and "-"
    // do not.
    std::size_t digits = 0;
    while (i < s.size() && IsDigit(s[i]))
        ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        std::size_t exponent = 0;
        while (i < s.size() && IsDigit(s[i]))
            ++i, ++exponent;
        // An exponent mark needs digits after it: "1e" and "1e+" are refused.
        if (exponent == 0)
            return false;
    }
    return i == s.size();
}

std::string RangeText(const CommandParam& p) {
    const std::string what = p.kind == CommandParam::Kind::count ? "a whole number" : "a number";
    return what + " from " + FormatGeneral(p.min) + " to " + FormatGeneral(p.max);
}

// The first byte of `line` that is not UTF-8 text or is a control character other than a tab.
std::string CheckText(std::string_view line) {
    for (std::size_t i = 0; i < line.size();) {
        const std::size_t length = Utf8SequenceLength(line, i);
        // Unsigned, because a byte of 0x80 or more could be negative as a plain char and would
        // then pass for a control character.
        const auto byte = static_cast<unsigned char>(line[i]);
        const std::string column = std::to_string(i + 1);
        if (length == 0)
            return "the line is not UTF-8 text: byte " + Printable(line.substr(i, 1)) + " at column " +
                   column;
        if ((byte < 0x20 && byte != '\t') || byte == 0x7F)
            return "the line has a control character, " + Printable(line.substr(i, 1)) + ", at column " +
                   column;
        // Moves past the whole sequence, so continuation bytes are not examined as characters of
        // their own. Columns therefore count bytes, from 1.
        i += length;
    }
    return {};
}

struct Words {
    std::vector<std::string> words;
    bool unclosedQuote = false;
};

Words SplitWords(std::string_view line) {
    Words out;
    std::string cur;
    bool quoted = false, any = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            // A quote alone makes a word, so "" yields an empty argument instead of vanishing.
            // Quotes may also open mid-word: a"b c"d is the single word ab cd.
            any = true;
        } else if (!quoted && c == '#') {
            break;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (any)
                out.words.push_back(cur);
            cur.clear();
            any = false;
        } else {
            cur += c;
            any = true;
        }
    }
    out.unclosedQuote = quoted;
    // A last word has no blank after it and is added here.
    if (any && !quoted)
        out.words.push_back(cur);
    return out;
}

std::string CheckArguments(const std::string& name, const RunnerCommand& command,
                           const std::vector<std::string>& args) {
    const std::vector<CommandParam>& params = *command.params;
    const std::string usage = " (usage: " + command.usage + ")";
    for (std::size_t i = 0; i < params.size(); ++i) {
        if (i >= args.size()) {
            // Stopping at the first omitted optional parameter relies on optional ones coming
            // last.
            if (params[i].optional)
                break;
            return name + ": " + params[i].name + " is missing" + usage;
        }
        if (std::string problem = CheckArgument(params[i], args[i]); !problem.empty())
            return name + ": " + problem;
    }
    if (args.size() > params.size())
        return name + ": unexpected argument " + Quoted(args[params.size()]) + usage;
    return {};
}

} // namespace

std::optional<double> ParseScriptNumber(std::string_view text) {
    // from_chars by itself would accept "inf" and "nan", so the spelling is checked first. A value
    // out of range, such as 1e999, is then refused through ec.
    if (!IsPlainNumber(text))
        return std::nullopt;
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<long long> ParseScriptCount(std::string_view text) {
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Comparing the end pointer refuses trailing text such as "12x" or "1.5"; from_chars takes no
    // leading plus or blank.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::string CheckArgument(const CommandParam& p, std::string_view text) {
    if (p.kind == CommandParam::Kind::word)
        return {};
    bool fits = false;
    if (p.kind == CommandParam::Kind::count) {
        const auto n = ParseScriptCount(text);
        // The bounds are stored as doubles, so the count is converted for the comparison; both
        // ends are allowed.
        fits = n && static_cast<double>(*n) >= p.min && static_cast<double>(*n) <= p.max;
    } else {
        const auto x = ParseScriptNumber(text);
        fits = x && *x >= p.min && *x <= p.max;
    }
    if (fits)
        return {};
    return p.name + " is " + Quoted(text) + ", not " + RangeText(p);
}

CommandRead ReadCommand(std::string_view line, const CommandTable& commands) {
    CommandRead read;
    if (read.error = CheckText(line); !read.error.empty())
        return read;
    Words split = SplitWords(line);
    if (split.unclosedQuote) {
        read.error = "a quote is not closed";
        return read;
    }
    if (split.words.empty())
        return read;
    const std::string& name = split.words[0];
    const auto it = commands.find(name);
    if (it == commands.end()) {
        read.error = "unknown command " + Quoted(name) + " (try \"help\")";
        return read;
    }
    std::vector<std::string> args(split.words.begin() + 1, split.words.end());
    // A command without params gets its arguments unchecked and must test their number itself.
    if (it->second.params)
        if (read.error = CheckArguments(name, it->second, args); !read.error.empty())
            return read;
    // The call points into the table, so the table must outlive it.
    read.call = CommandCall{&it->second, name, std::move(args)};
    return read;
}

bool ScriptLines::Next(std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    std::streambuf* buf = in_.rdbuf();
    if (!buf)
        return false;
    bool any = false;
    for (int c = buf->sbumpc(); c != std::char_traits<char>::eof(); c = buf->sbumpc()) {
        any = true;
        if (c == '\n')
            break;
        // One byte beyond the limit is kept, as it may be the carriage return of a CRLF: 4096
        // bytes of text plus that return still fit. Further bytes are read but not stored.
        if (line.size() < kMaxScriptLineBytes + 1)
            line += static_cast<char>(c);
        else
            tooLong = true;
    }
    // A blank line has consumed its newline and is returned as an empty line; only a read that got
    // no byte ends the script.
    if (!any) {
        in_.setstate(std::ios::eofbit);
        return false;
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (line.size() > kMaxScriptLineBytes) {
        tooLong = true;
        line.resize(kMaxScriptLineBytes);
    }
    // The mark is removed after the length test, so its three bytes count towards the limit.
    if (first_ && line.rfind("\xEF\xBB\xBF", 0) == 0)
        line.erase(0, 3);
    first_ = false;
    return true;
}

} // namespace rh
