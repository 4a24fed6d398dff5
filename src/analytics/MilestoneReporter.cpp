/*
 * Reports a few one-off marks, early levels finished and play time reached, to the app-analytics
 * and attribution services. Start asks the first service whether it is available and subscribes to
 * the world; the world's events then lead through ForLevel or ForPlayTime to SendMilestone. The
 * service's answer is held in a shared check object, which Update reads to log a failure once and
 * SendMilestone reads to decide whether that service is called.
 */
#include "analytics/MilestoneReporter.h"

#include "analytics/AnalyticsEventReporter.h"
#include "core/MainRefs.inl"
#include "platform/io/Log.h"
#include "platform/services/ServiceLocator.h"
#include "platform/time/Time.h"

#include <map>

namespace rh {

std::optional<MilestoneReporter::Milestone> MilestoneReporter::ForLevel(int index, DateTime firstStart,
                                                                        DateTime now) {
    // Exactly 24 hours is already too late; 23.9 still counts.
    if ((now - firstStart).TotalHours() >= 24.0)
        return std::nullopt;
    switch (index) {
    case 0:
        return Milestone{"Level_d0_2", 2, "level"};
    case 1:
        return Milestone{"Level_d0_3", 3, "level"};
    default:
        return std::nullopt;
    }
}

std::optional<MilestoneReporter::Milestone> MilestoneReporter::ForPlayTime(int seconds) {
    // Only an exact match counts: 1800 gives "Playtime_1800", 1801 gives nothing. The caller has
    // to ask at the very second, and asking twice within it gives the mark twice.
    for (int mark : {1800, 3300, 4300})
        if (seconds == mark)
            return Milestone{"Playtime_" + std::to_string(mark), mark, "playtime"};
    return std::nullopt;
}

void MilestoneReporter::Start() {
    MainRefs::Start();
    IAppAnalytics* service = &Services().appAnalytics();
    check_->service = service;
    // The callback holds its own share of the check object and not this component, so an answer
    // that comes after the component is destroyed still has somewhere to write.
    service->CheckDependencies([check = check_](bool available) {
        check->state.store(available ? Check::available : Check::unavailable);
    });
    Update(); // a service that answered at once is reported at once
    if (IAnalyticsWorld* world = AnalyticsEventReporter::World())
        subscribed_ = world->SubscribeMilestones(*this);
}

void MilestoneReporter::Update() {
    // A pending answer is not a failure: nothing is logged until the state becomes unavailable.
    if (failureLogged_ || check_->state.load() != Check::unavailable)
        return;
    failureLogged_ = true;
    Log::Warning("Milestones: the app-analytics service reports its dependencies unavailable (status " +
                 std::to_string(Check::unavailable) + "); milestones go to the attribution service only");
}

void MilestoneReporter::OnDestroy() {
    // The world must let go of this component before it is gone; without a successful subscription
    // there is nothing to undo.
    if (IAnalyticsWorld* world = AnalyticsEventReporter::World(); world && subscribed_)
        world->UnsubscribeMilestones(*this);
}

void MilestoneReporter::OnSceneLevelComlete(int index) {
    IAnalyticsWorld* world = AnalyticsEventReporter::World();
    if (!world)
        return;
    if (auto m = ForLevel(index, world->FirstStartDate(), Time::UtcNow()))
        SendMilestone(*m);
}

void MilestoneReporter::OnTimerReached() {
    IAnalyticsWorld* world = AnalyticsEventReporter::World();
    if (!world)
        return;
    if (auto m = ForPlayTime(world->TotalPlayTime()))
        SendMilestone(*m);
}

void MilestoneReporter::SendMilestone(const Milestone& m) {
    if (!AnalyticsEventReporter::RecordingEnabled())
        return;
    Log::Info("Milestones: sending " + m.eventName);
    AnalyticsEvent app{m.eventName, {}};
    app.Add(m.paramName, m.count);
    // While the answer is pending or negative this service is skipped, but the attribution report
    // below still goes out.
    if (check_->state.load() == Check::available)
        check_->service->Report(m.eventName, m.paramName, m.count);
    const std::map<std::string, std::string> params = {
        {"af_param_1", m.paramName}, {"af_param_2", m.eventName}, {"af_quantity", std::to_string(m.count)}};
    // Levels share one attribution name and are told apart by af_param_2, such as "Level_d0_2"; a
    // play-time mark uses its own name, such as "Playtime_1800".
    const std::string attributionName = m.paramName == "level" ? "af_level_achieved" : m.eventName;
    Services().attribution().Report(attributionName, params);
    AnalyticsEvent attribution{attributionName, {}};
    // In the order the service is given them.
    for (const auto& [key, value] : params)
        attribution.Add(key, value);
    // The runner's `events` lists what went to each service.
    if (AnalyticsEventReporter* reporter = Get<AnalyticsEventReporter>()) {
        reporter->Journal(app, "app-analytics");
        reporter->Journal(attribution, "attribution");
    }
}

} // namespace rh
