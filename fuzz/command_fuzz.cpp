// libFuzzer target for the runner's command reader: any bytes are a script. Every line is read and its
// arguments checked by the runner's own reader, with no game; then the commands it accepts run against the
// first level in a fresh data folder, with the input's game time, saves, drag steps and scene loads capped
// so that every input finishes fast. Nothing may crash, trip a sanitizer or hang; every error message must
// be printable (what it quotes from the script escaped); an accepted line's words read back the same when
// written again in quotes.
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
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace rh::fuzz {

namespace {

constexpr double kGameSecondsPerInput = 1.0;
constexpr std::size_t kCommandsRunPerInput = 48;
constexpr long long kSavesPerInput = 2;
constexpr long long kDragSteps = 4;

void Check(bool ok, const char* what) {
    if (ok)
        return;
    std::fprintf(stderr, "command_fuzz: %s\n", what);
    std::abort();
}

// Valid UTF-8 whose only control character is the line end.
bool IsPrintableText(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Utf8SequenceLength(text, i);
        const auto byte = static_cast<unsigned char>(text[i]);
        if (length == 0 || (byte < 0x20 && byte != '\n') || byte == 0x7F)
            return false;
        i += length;
    }
    return true;
}

void CheckReadsBackTheSame(const CommandCall& call) {
    std::string again = "\"" + call.name + "\"";
    for (const std::string& a : call.args)
        again += " \"" + a + "\"";
    const CommandRead reread = ReadCommand(again, Runner::Commands());
    Check(reread.error.empty() && reread.call && reread.call->name == call.name &&
              reread.call->args == call.args,
          "an accepted line does not read back the same in quotes");
}

struct Budget {
    double seconds = kGameSecondsPerInput;
    long long saves = kSavesPerInput;
    bool loaded = false;
};

// The call cut to what is left of the input's budget; false when it is skipped (a second `load`).
bool Cap(CommandCall& call, Budget& budget) {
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

const std::filesystem::path& DataDir() {
    static const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("rh-command-fuzz-" + std::to_string(::getpid()));
    return dir;
}

void Play(std::vector<CommandCall>& calls) {
    std::error_code ec;
    std::filesystem::remove_all(DataDir(), ec);
    RunOptions options;
    options.contentDir = RH_DEFAULT_CONTENT_DIR;
    options.dataDir = DataDir();
    {
        Runner runner(options);
        std::ostringstream out, err;
        if (!runner.Start(err)) {
            std::fprintf(stderr, "%s", err.str().c_str());
            Check(false, "the first level does not start (is the content folder the build's?)");
        }
        // The runner's log file sends every line to standard error too; the fuzzer's output is for findings.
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
        Check(IsPrintableText(err.str()), "a command's error is not printable text");
    }
    // What outlives a level in this process goes back to how a launch finds it.
    Services().SetLocalisation(nullptr);
    Input::Main().Reset();
    TapPanel::lastTapped.Reset();
    std::filesystem::remove_all(DataDir(), ec);
}

} // namespace

int CommandScript(const std::uint8_t* data, std::size_t size) {
    static const bool registered = [] {
        RegisterEverything();
        Log::SetSink([](LogLevel, std::string_view) {});
        return true;
    }();
    (void)registered;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    ScriptLines lines(in);
    std::vector<CommandCall> calls;
    std::string line;
    bool tooLong = false;
    while (lines.Next(line, tooLong)) {
        Check(line.size() <= kMaxScriptLineBytes, "a line longer than the limit was read");
        if (tooLong)
            continue;
        CommandRead read = ReadCommand(line, Runner::Commands());
        if (!read.error.empty()) {
            Check(!read.call && IsPrintableText(read.error), "a reader's error is not printable text");
        } else if (read.call) {
            CheckReadsBackTheSame(*read.call);
            calls.push_back(std::move(*read.call));
        }
    }
    static const bool readOnly = std::getenv("RH_FUZZ_READ_ONLY") != nullptr;
    if (!calls.empty() && !readOnly)
        Play(calls);
    return 0;
}

} // namespace rh::fuzz

#ifndef RH_FUZZ_IN_TESTS
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return rh::fuzz::CommandScript(data, size);
}
#endif
