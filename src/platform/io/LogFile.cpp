#include "platform/io/LogFile.h"

#include "platform/time/Time.h"

#include <cstdio>

namespace rh {

LogFile::LogFile(const std::filesystem::path& file, bool echo)
    : out_(std::make_shared<std::ofstream>(file, std::ios::app)) {
    if (!out_->good())
        return;
    auto out = out_;
    route_ = Log::CurrentRoute();
    previous_ = Log::CurrentRoute()->SetSink([out, echo](LogLevel level, std::string_view m) {
        if (echo)
            std::fprintf(stderr, "[%s] %.*s\n", Log::LevelName(level), static_cast<int>(m.size()), m.data());
        // Stamped with the real clock: the file is read by people, against their own watch.
        *out << SystemClock().UtcNow().ToIsoString() << " [" << Log::LevelName(level) << "] " << m << '\n';
        out->flush();
    });
}

LogFile::~LogFile() {
    if (auto route = route_.lock())
        route->SetSink(std::move(previous_));
}

} // namespace rh
