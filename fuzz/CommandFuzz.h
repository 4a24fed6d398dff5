#pragma once
// The command reader's fuzz entry point, shared by fuzz/command_fuzz.cpp and the suite's test that plays
// back what the fuzzer found (tests/runner/command_fuzz_regressions_test.cpp).
//
// Any bytes are a script. Every line is read and its arguments checked by the runner's own reader, with no
// game; then the commands it accepts run against the first level in a fresh data folder, with the input's
// game time, saves, drag steps, scene loads and commands capped so that every input finishes fast. Nothing
// may crash, trip a sanitizer or hang; every error message is printable text (what it quotes from the
// script escaped); a line the reader accepts reads back the same when its words are written in quotes.
//
// Playing makes an input take a tenth of a second; with RH_FUZZ_READ_ONLY set in the environment the
// target only reads, thousands of inputs a second, for a broad search of the reader itself.
#include "app/runner/Runner.h"
#include "camera_input/TapPanel.h"
#include "platform/input/Input.h"
#include "platform/io/Log.h"
#include "platform/services/ServiceLocator.h"
#include "platform/text/Numbers.h"
#include "platform/text/Printable.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace rh::fuzz {

class CommandFuzz {
public:
    static constexpr double kGameSecondsPerInput = 1.0;
    static constexpr std::size_t kCommandsRunPerInput = 48;
    static constexpr long long kSavesPerInput = 2;
    static constexpr long long kDragSteps = 4;

    CommandFuzz()
        : dataDir_(std::filesystem::temp_directory_path() /
                   ("rh-command-fuzz-" + std::to_string(::getpid()))),
          readOnly_(std::getenv("RH_FUZZ_READ_ONLY") != nullptr) {
        RegisterEverything();
    }
    ~CommandFuzz() {
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
    CommandFuzz(const CommandFuzz&) = delete;
    CommandFuzz& operator=(const CommandFuzz&) = delete;

    // Reads and plays one input; what went wrong, empty when nothing did.
    std::vector<std::string> Feed(std::span<const std::uint8_t> bytes) {
        broken_.clear();
        // The log goes nowhere while an input runs: the fuzzer's output is for findings.
        const Log::Sink previous = Log::SetSink([](LogLevel, std::string_view) {});
        std::istringstream in(std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        ScriptLines lines(in);
        std::vector<CommandCall> calls;
        std::string line;
        bool tooLong = false;
        for (int number = 1; lines.Next(line, tooLong); ++number) {
            const std::string where = "line " + std::to_string(number) + ": ";
            Expect(line.size() <= kMaxScriptLineBytes, where + "longer than the limit");
            if (tooLong)
                continue;
            CommandRead read = ReadCommand(line, Runner::Commands());
            if (!read.error.empty()) {
                Expect(!read.call, where + "an error and a command at once");
                Expect(IsPrintableText(read.error),
                       where + "the error is not printable: " + Printable(read.error));
            } else if (read.call) {
                ExpectReadsBackTheSame(*read.call, where);
                calls.push_back(std::move(*read.call));
            }
        }
        if (!calls.empty() && !readOnly_)
            Play(calls);
        Log::SetSink(previous);
        return broken_;
    }

private:
    struct Budget {
        double seconds = kGameSecondsPerInput;
        long long saves = kSavesPerInput;
        bool loaded = false;
    };

    void Expect(bool ok, const std::string& what) {
        if (!ok)
            broken_.push_back(what);
    }

    // Valid UTF-8 whose only control character is the line end.
    static bool IsPrintableText(std::string_view text) {
        for (std::size_t i = 0; i < text.size();) {
            const std::size_t length = Utf8SequenceLength(text, i);
            const auto byte = static_cast<unsigned char>(text[i]);
            if (length == 0 || (byte < 0x20 && byte != '\n') || byte == 0x7F)
                return false;
            i += length;
        }
        return true;
    }

    void ExpectReadsBackTheSame(const CommandCall& call, const std::string& where) {
        std::string again = "\"" + call.name + "\"";
        for (const std::string& a : call.args)
            again += " \"" + a + "\"";
        const CommandRead reread = ReadCommand(again, Runner::Commands());
        Expect(reread.error.empty() && reread.call && reread.call->name == call.name &&
                   reread.call->args == call.args,
               where + "does not read back the same in quotes: " + Printable(again));
    }

    // The call cut to what is left of the input's budget; false when it is skipped (a second `load`).
    static bool Cap(CommandCall& call, Budget& budget) {
        if (call.name == "advance" || call.name == "autoplay") {
            const double seconds = std::min(*ParseScriptNumber(call.args[0]), budget.seconds);
            budget.seconds -= seconds;
            call.args[0] = FormatFixed(seconds, 6);
        } else if (call.name == "save-loop") {
            const long long saves = std::min(*ParseScriptCount(call.args[0]), budget.saves);
            budget.saves -= saves;
            if (saves == 0)
                return false;
            call.args[0] = std::to_string(saves);
        } else if (call.name == "drag" && call.args.size() == 5) {
            call.args[4] = std::to_string(std::min(*ParseScriptCount(call.args[4]), kDragSteps));
        } else if (call.name == "load") {
            if (budget.loaded)
                return false;
            budget.loaded = true;
        }
        return true;
    }

    void Play(std::vector<CommandCall>& calls) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
        RunOptions options;
        options.contentDir = RH_DEFAULT_CONTENT_DIR;
        options.dataDir = dataDir_;
        {
            Runner runner(options);
            std::ostringstream out, err;
            if (!runner.Start(err)) {
                Expect(false, "the first level does not start (is the content the build's?): " + err.str());
                return;
            }
            // The runner's log file sends every line to standard error too.
            Log::SetSink([](LogLevel, std::string_view) {});
            Budget budget;
            std::size_t run = 0;
            for (CommandCall& call : calls) {
                if (run == kCommandsRunPerInput || runner.quitRequested())
                    break;
                if (!Cap(call, budget))
                    continue;
                ++run;
                runner.Execute(call, out, err);
            }
            Expect(IsPrintableText(err.str()), "a command's error is not printable: " + Printable(err.str()));
        }
        // What outlives a level in this process goes back to how a launch finds it.
        Services().SetLocalisation(nullptr);
        Input::Main().Reset();
        TapPanel::LastTapped().Reset();
        std::filesystem::remove_all(dataDir_, ec);
    }

    std::filesystem::path dataDir_;
    bool readOnly_ = false;
    std::vector<std::string> broken_;
};

} // namespace rh::fuzz
