#include "platform/io/Log.h"

#include <atomic>
#include <cstdio>

namespace rh::Log {

namespace {
Sink& CurrentSink() {
    static Sink sink;
    return sink;
}
LogLevel& MinLevel() {
    static LogLevel level = LogLevel::info;
    return level;
}
std::atomic<long> errorsWritten{0};
} // namespace

const char* LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::debug:
        return "debug";
    case LogLevel::info:
        return "info";
    case LogLevel::warning:
        return "warning";
    case LogLevel::error:
        return "error";
    }
    return "?";
}

void Write(LogLevel level, std::string_view message) {
    if (level == LogLevel::error)
        ++errorsWritten;
    if (level < MinLevel())
        return;
    if (auto& s = CurrentSink()) {
        s(level, message);
        return;
    }
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
}

long ErrorsWritten() {
    return errorsWritten.load();
}

Sink SetSink(Sink sink) {
    Sink old = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return old;
}

void SetMinimumLevel(LogLevel level) {
    MinLevel() = level;
}

Capture::Capture() {
    previous_ = SetSink([this](LogLevel level, std::string_view m) {
        text_.append("[").append(LevelName(level)).append("] ").append(m).append("\n");
        if (level == LogLevel::error)
            ++errors_;
    });
}

Capture::~Capture() {
    SetSink(std::move(previous_));
}

} // namespace rh::Log
