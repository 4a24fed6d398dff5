#pragma once
// The runner's command reader: a script's lines into commands whose arguments are checked, before any
// command runs, against what the command says it takes. It needs no game: the tests and the fuzzer read
// scripts with it alone. The language is in docs/runner.md.
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rh {

class Runner;

// What one argument of a command must be.
struct CommandParam {
    enum class Kind { word, number, count };
    std::string name; // as the usage names it: SECONDS, X, STEPS
    Kind kind = Kind::word;
    // Numbers: finite and within [min, max]; counts: whole numbers within [min, max].
    double min = 0, max = 0;
    bool optional = false; // may be left out; only the last arguments are

    static CommandParam Word(std::string name) { return {std::move(name)}; }
    static CommandParam Number(std::string name, double min, double max) {
        return {std::move(name), Kind::number, min, max};
    }
    static CommandParam Count(std::string name, long long min, long long max) {
        return {std::move(name), Kind::count, static_cast<double>(min), static_cast<double>(max)};
    }
    CommandParam Optional() const {
        CommandParam p = *this;
        p.optional = true;
        return p;
    }
};

struct RunnerCommand {
    std::string usage;
    std::string help;
    // Returns false (after writing an error) when the command failed.
    std::function<bool(Runner&, const std::vector<std::string>& args)> run;
    // The arguments the reader checks before `run` is called; left out, `run` checks its own.
    std::optional<std::vector<CommandParam>> params = {};
};

using CommandTable = std::map<std::string, RunnerCommand>;

// The longest line a script may have, in bytes without its line end.
constexpr std::size_t kMaxScriptLineBytes = 4096;
// The longest stretch of game time one advance or autoplay plays: a day. A longer run is several
// commands, each of which reports on its own.
constexpr double kMaxScriptSeconds = 86400;
// Screen points are pixels; a script may touch past the edge, but not where a float loses the pixel.
constexpr double kMaxScreenPixels = 100000;

// A command of a script and its arguments, each within what the command takes.
struct CommandCall {
    const RunnerCommand* command = nullptr;
    std::string name;
    std::vector<std::string> args;
};

// One line read: no call for a blank line or a comment; `error` says what is wrong with the line (any
// input it quotes is made printable) and is empty when the line is good.
struct CommandRead {
    std::optional<CommandCall> call;
    std::string error;
};

// Reads one line (without its line end). The line must be UTF-8 text without control characters other
// than tabs; words are separated by blanks, "double quotes" keep blanks inside a word, and '#' outside
// quotes starts a comment.
CommandRead ReadCommand(std::string_view line, const CommandTable& commands);

// The problem with `text` as the value of `param` ("\"nan\" is not a finite number"), empty when it fits.
std::string CheckArgument(const CommandParam& param, std::string_view text);

// A number written as scripts and command-line options write them: an optional '-', digits with an
// optional '.' and an optional exponent, nothing else, finite. No "nan", "inf", hexadecimal, group
// separators or blanks.
std::optional<double> ParseScriptNumber(std::string_view text);
// A whole number in digits only (an optional '-'), within the range of long long.
std::optional<long long> ParseScriptCount(std::string_view text);

// The lines of a script, as the runner reads them: LF or CRLF line ends, a UTF-8 byte-order mark before
// the first line dropped, the last line read without its end. A line longer than kMaxScriptLineBytes is
// kept only up to that length (the rest is read and dropped) and marked, so no line grows without bound.
class ScriptLines {
public:
    explicit ScriptLines(std::istream& in) : in_(in) {}
    // The next line; false at the end of the input.
    bool Next(std::string& line, bool& tooLong);

private:
    std::istream& in_;
    bool first_ = true;
};

} // namespace rh
