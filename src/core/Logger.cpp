/*
 * Registers the logger as a shared service when it wakes, and writes messages of its one enabled
 * stream to the error log.
 */
#include "core/Logger.h"

#include "core/MainRefs.inl"
#include "platform/io/Log.h"

namespace rh {

void Logger::Awake() {
    AnnounceService(this);
}

void Logger::Log(std::string_view tag, std::string_view message, std::string_view value) {
    if (!isLoggingEnable || tag != streamName)
        return;
    rh::Log::Error(std::string(message) + std::string(value));
    isLogged = true;
}

} // namespace rh
