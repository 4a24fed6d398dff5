#pragma once
#include "platform/io/Log.h"

#include <filesystem>
#include <fstream>
#include <memory>

namespace rh {

// Sends the log to standard error and appends it to a file (the player's `railhaven.log`), so a report
// of a problem can come with what the game said. It serves the route that was current when it was made
// (its engine's); the previous sink comes back there when this is destroyed.
class LogFile {
public:
    // With `echo` every line also goes to the terminal; without, only to the file (a player's game,
    // whose words are its UI's).
    explicit LogFile(const std::filesystem::path& file, bool echo = true);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;
    bool ok() const { return out_ && out_->good(); }

private:
    std::shared_ptr<std::ofstream> out_;
    std::weak_ptr<Log::Route> route_;
    Log::Sink previous_;
};

} // namespace rh
