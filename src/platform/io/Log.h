#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace rh {

enum class LogLevel { debug, info, warning, error };

// The engine's one diagnostic log. Lines go to every sink; by default that is standard error.
namespace Log {

using Sink = std::function<void(LogLevel, std::string_view)>;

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

// Error lines written since the process started, whatever the sink: a caller can tell whether a stage it
// ran (a start-up, a load) reported a problem.
long ErrorsWritten();

// Replaces the standard-error sink (nullptr restores it). Returns the previous sink.
Sink SetSink(Sink sink);
void SetMinimumLevel(LogLevel level);
const char* LevelName(LogLevel level);

// Captures every line while alive; restores the previous sink afterwards. Used by tests and tools.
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
    Sink previous_;
    std::string text_;
    int errors_ = 0;
};

} // namespace Log
} // namespace rh
