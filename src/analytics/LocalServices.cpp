/*
 * Stands in for the outside services by turning each report into an event for the engine's own
 * event-analytics service, unless the player has switched recording off.
 */
#include "analytics/LocalServices.h"

#include "analytics/AnalyticsEventReporter.h"
#include "platform/services/ServiceLocator.h"

namespace rh {

namespace {
void Record(std::string_view name, const AnalyticsParams& params) {
    if (!AnalyticsEventReporter::RecordingEnabled())
        return;
    IAnalytics& events = Services().analytics();
    events.Report(name, params);
    events.Flush();
}
} // namespace

// Answers before returning, so the caller's state must be ready before the call.
void LocalAppAnalytics::CheckDependencies(std::function<void(bool)> completion) {
    if (completion)
        completion(true);
}

void LocalAppAnalytics::Report(std::string_view name, std::string_view parameter, int value) {
    Record(name, {{std::string(parameter), value}});
}

void LocalAttribution::Report(std::string_view name, const std::map<std::string, std::string>& params) {
    AnalyticsParams values;
    // Values stay text, numbers included.
    for (const auto& [key, value] : params)
        values.emplace(key, value);
    Record(name, values);
}

void LocalSocialSdk::Init(std::function<void()> completion, std::function<void(bool)>) {
    // Set before the completion runs, so a completion that asks IsInitialized gets true.
    initialized_ = true;
    if (completion)
        completion();
}

void LocalSocialSdk::ActivateApp() {
    Record(kActivationEvent, {});
}

} // namespace rh
