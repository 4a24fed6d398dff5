#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace rh {

enum class LogLevel { debug, info, warning, error };

// The engine's one diagnostic log. A line goes to the current engine context's route: by default that
// ends in standard error.
namespace Log {

using Sink = std::function<void(LogLevel, std::string_view)>;

// Where the lines of one engine context go: its own sink when it has one, else on along the route of the
// context that was current when it was made, and at the end standard error. So a capture set up before
// an engine sees that engine's lines, and engines on two threads never write into one sink.
class Route {
public:
    explicit Route(const std::shared_ptr<Route>& parent = nullptr);
    void Write(LogLevel level, std::string_view message);
    // Returns the previous own sink (empty when there was none).
    Sink SetSink(Sink sink);
    void SetMinimumLevel(LogLevel level) { minimum_ = level; }
    long errorsWritten() const { return errorsWritten_; }

private:
    Sink sink_;
    LogLevel minimum_ = LogLevel::info;
    long errorsWritten_ = 0;
    std::weak_ptr<Route> parent_;
};

// The current engine context's route (defined with EngineContext).
const std::shared_ptr<Route>& CurrentRoute();

void Write(LogLevel level, std::string_view message);
inline void Debug(std::string_view m) {
    Write(LogLevel::debug, m);
}
inline void Info(std::string_view m) {
    Write(LogLevel::info, m);
}
inline void Warning(std::string_view m) {
    Write(LogLevel::warning, m);
}
inline void Error(std::string_view m) {
    Write(LogLevel::error, m);
}

// Error lines the current game has written since its engine was made, whatever the sink: a caller can
// tell whether a stage it ran (a start-up, a load) reported a problem.
long ErrorsWritten();

// Replaces the current route's own sink (nullptr: lines go on along the route). Returns the previous one.
Sink SetSink(Sink sink);
void SetMinimumLevel(LogLevel level);
const char* LevelName(LogLevel level);

// Captures every line of the current route while alive; restores that route's previous sink afterwards.
// Used by tests and tools.
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    const std::string& Text() const { return text_; }
    bool Contains(std::string_view s) const { return text_.find(s) != std::string::npos; }
    int ErrorCount() const { return errors_; }
    void Clear() {
        text_.clear();
        errors_ = 0;
    }

private:
    std::weak_ptr<Route> route_;
    Sink previous_;
    std::string text_;
    int errors_ = 0;
};

} // namespace Log
} // namespace rh
