/*
 * Passes a log line from the current route up through its parents to the first sink found, or to
 * standard error when there is none. The free functions forward to the current route, and Capture
 * swaps a collecting sink in and out of it. Parents are held weakly, so a route whose parent has
 * gone simply ends there.
 */
#include "platform/io/Log.h"

#include <cstdio>

namespace rh::Log {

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

Route::Route(const std::shared_ptr<Route>& parent) : parent_(parent) {
    // Copied once: later changes to the parent's minimum do not reach this route.
    if (parent)
        minimum_ = parent->minimum_;
}

void Route::Write(LogLevel level, std::string_view message) {
    // Counted before the filter and on this route only, not on the parents that may deliver the
    // line.
    if (level == LogLevel::error)
        ++errorsWritten_;
    if (level < minimum_)
        return;
    // Keeps the parent alive while r points into it, since parent_ alone owns nothing.
    std::shared_ptr<Route> held;
    for (const Route* r = this; r;) {
        if (r->sink_) {
            r->sink_(level, message);
            return;
        }
        held = r->parent_.lock();
        r = held.get();
    }
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
}

Sink Route::SetSink(Sink sink) {
    Sink old = std::move(sink_);
    sink_ = std::move(sink);
    return old;
}

void Write(LogLevel level, std::string_view message) {
    CurrentRoute()->Write(level, message);
}

long ErrorsWritten() {
    return CurrentRoute()->errorsWritten();
}

Sink SetSink(Sink sink) {
    return CurrentRoute()->SetSink(std::move(sink));
}

void SetMinimumLevel(LogLevel level) {
    CurrentRoute()->SetMinimumLevel(level);
}

Capture::Capture() : route_(CurrentRoute()) {
    // The sink holds this, so the object must stay where it is until the destructor takes the sink
    // out.
    previous_ = CurrentRoute()->SetSink([this](LogLevel level, std::string_view m) {
        text_.append("[").append(LevelName(level)).append("] ").append(m).append("\n");
        if (level == LogLevel::error)
            ++errors_;
    });
}

Capture::~Capture() {
    // Restores the route remembered at construction, as another may be current by now. Nested
    // captures must end in reverse order for the right sink to return.
    if (auto route = route_.lock())
        route->SetSink(std::move(previous_));
}

} // namespace rh::Log
