#pragma once
#include "core/MainRefs.h"

#include <string>
#include <string_view>

namespace rh {

// A diagnostic log for one stream of messages (the save service logs its steps with "SavingManager").
class Logger : public MainRefs {
public:
    static inline ServiceSlot<Logger> shared;
    static constexpr int kExecutionOrder = 100;

    bool isLoggingEnable = false;
    std::string streamName = "SavingManager";
    bool isLogged = false;

    void Awake() override;
    void Log(std::string_view tag, std::string_view message, std::string_view value = {});

    template <class V> static void Fields(V& v) {
        v("isLoggingEnable", &Logger::isLoggingEnable);
        v("streamName", &Logger::streamName);
        v("isLogged", &Logger::isLogged, kFieldRuntime);
    }
};

} // namespace rh
