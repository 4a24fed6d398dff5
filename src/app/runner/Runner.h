#pragma once
#include "app/runner/CommandReader.h"
#include "platform/PlatformTypes.h"
#include "platform/engine/Engine.h"
#include "platform/time/DateTime.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rh {

class LogFile;

// Options every mode of the game shares.
struct RunOptions {
    // The scene the run starts in: the first level unless --scene names another (the game itself starts
    // in the loader scene when none is named, see sceneGiven).
    std::string scene = "Scene_0";
    bool sceneGiven = false;
    std::filesystem::path contentDir;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> script;
    std::uint64_t seed = 1;
    double speed = 0;                  // 0: as fast as the CPU allows; 1: real time
    double frameDelta = 1.0 / 60.0;    // simulated frame length
    std::optional<DateTime> startDate; // --date: the game's UTC clock starts at that day's midnight
    // The consent panel and the picture story on a first start, as a player meets them. Off, the run is a
    // developer's: the consent service answers "not required" and the story is skipped.
    bool prompts = false;
    // Web pages (the store, the privacy policy) open in the desktop's browser; otherwise they are logged.
    bool openPages = false;
    bool help = false;
    bool headless = false;
    // Warnings and errors go to the log file in the data folder only, not also to the terminal (the
    // game at a window, unless --verbose asks for them there).
    bool quietLog = false;
    std::vector<std::string> extra; // options a particular executable understands
};

// Parses the shared options; returns an error text for an option it does not understand.
std::optional<std::string> ParseRunOptions(int argc, char** argv, RunOptions& out,
                                           const std::vector<std::string>& executableFlags = {});
// The shared options' help; `defaultScene` is what the executable starts in without --scene.
std::string RunOptionsHelp(const std::string& defaultScene = "Scene_0");
// "YYYY-MM-DD" as midnight UTC of that day; none for anything else or a day that does not exist.
std::optional<DateTime> ParseIsoDate(std::string_view text);
std::filesystem::path DefaultContentDir(const char* argv0);

// Exit codes of the runner (docs/runner.md).
constexpr int kExitContentErrors = 1;
constexpr int kExitCommandFailed = 2;
constexpr int kExitBadOption = 64;
constexpr int kExitNoScript = 66;

// Opens a script file for RunScript; the problem (missing, a folder, unreadable) when it cannot.
std::optional<std::string> OpenScript(const std::filesystem::path& path, std::ifstream& in);

// The headless command language: one command per line, '#' starts a comment. See docs/runner.md.
class Runner {
public:
    explicit Runner(RunOptions options);
    ~Runner();

    // Builds the engine and loads the scene; false (with the problems on `err`) when it cannot.
    bool Start(std::ostream& err);
    // The same with real back ends (a window's renderer and sound) and, when `simulatedClock` is false,
    // the system clock: the desktop game drives the loop with real time.
    bool Start(std::ostream& err, PlatformBackends backends, bool simulatedClock);
    // A level that Start refused because it cannot be played (services missing, the camp not kept), in
    // words for the player; empty otherwise.
    const std::optional<std::string>& sceneProblem() const { return sceneProblem_; }
    // Replaces the scene with one that shows sceneProblem() on screen, for a window to show instead of
    // the level. False when there is nothing to show.
    bool ShowSceneProblem();
    // Runs commands until `quit` or the end of input; problems are told as "SOURCE:LINE: message".
    // Returns 0, or kExitCommandFailed when a line failed.
    int RunScript(std::istream& in, std::ostream& out, std::ostream& err,
                  const std::string& source = "stdin");
    // Runs the next line of the current source; false when it failed.
    bool Execute(const std::string& line, std::ostream& out, std::ostream& err);
    // Runs a line the reader has read and checked.
    bool Execute(const CommandCall& call, std::ostream& out, std::ostream& err);
    // Content errors the start reported that did not stop the scene (a localisation table it could not
    // read): the level plays, but the run is not clean. A save that could not be read is not one: the
    // game recovers from it and tells the player.
    int startupErrors() const { return startupErrors_; }

    Engine& engine() { return *engine_; }
    const RunOptions& options() const { return options_; }
    // Where the player's files live (empty when it could not be made).
    const std::filesystem::path& dataDir() const { return dataDir_; }
    std::ostream& out() { return *out_; }
    std::ostream& err() { return *err_; }
    bool quitRequested() const { return quit_; }
    void RequestQuit() { quit_ = true; }
    // Advances simulated time, pacing to wall time when a speed was given; nothing once a quit was asked.
    void AdvanceTime(double seconds);
    // Called about every 20 ms of wall time between the frames of a command that plays time, and after
    // every line of a script: a window pumps its events here, so it stays alive while a script runs.
    // False asks the run to quit (the script stops after the current command).
    void SetKeepAlive(std::function<bool()> keepAlive) { keepAlive_ = std::move(keepAlive); }

    // False (with the problem on `err` and in sceneProblem()) when the loaded level cannot be played: it
    // is then not started, so nothing runs and nothing is saved.
    bool CheckScenePlayable(std::ostream& err);

    static void AddCommand(const std::string& name, RunnerCommand command);
    static const std::map<std::string, RunnerCommand>& Commands();

private:
    RunOptions options_;
    std::unique_ptr<Engine> engine_;
    std::ostream* out_ = nullptr;
    std::ostream* err_ = nullptr;
    bool quit_ = false;
    std::function<bool()> keepAlive_;
    std::chrono::steady_clock::time_point lastKeepAlive_{};
    std::filesystem::path dataDir_;
    std::unique_ptr<LogFile> logFile_;
    std::optional<std::string> sceneProblem_;
    std::string source_ = "stdin";
    int lineNumber_ = 0;
    int startupErrors_ = 0;

    void Report(std::ostream& err, const std::string& message) const;
    // Runs the keep-alive hook when its time has come (or `now` is set); false once a quit is asked.
    bool KeepAlive(bool now);
};

// Registers the game's component types and the runner's commands once per process; safe to call from
// several threads at once.
void RegisterEverything();

} // namespace rh
