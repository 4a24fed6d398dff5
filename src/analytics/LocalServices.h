#pragma once
#include "platform/services/Analytics.h"

#include <functional>

namespace rh {

// The outside analytics services as this game ships them: nothing leaves the machine. What each is given
// goes, as one event, to the event-analytics service of the engine that reports it (the desktop's is
// the JSON-lines file in the data folder), so the player can read it.
class LocalAppAnalytics final : public IAppAnalytics {
public:
    void CheckDependencies(std::function<void(bool available)> completion) override;
    void Report(std::string_view name, std::string_view parameter, int value) override;
};

class LocalAttribution final : public IAttribution {
public:
    void Report(std::string_view name, const std::map<std::string, std::string>& params) override;
};

// Initialises at once and records each activation of the app as the event "app_activate". It has no
// screens of its own, so it never covers the game and never calls the visibility callback.
class LocalSocialSdk final : public ISocialSdk {
public:
    static constexpr const char* kActivationEvent = "app_activate";

    bool IsInitialized() const override { return initialized_; }
    void Init(std::function<void()> completion, std::function<void(bool gameShown)> visibility) override;
    void ActivateApp() override;

private:
    bool initialized_ = false;
};

} // namespace rh
