#pragma once
#include "core/MainRefs.h"
#include "platform/time/DateTime.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>

namespace rh {

class IAppAnalytics;

// Reports the player's milestones: the first two levels finished within a day of the first start, and
// half an hour, 55 minutes and 72 minutes of play, to the app-analytics service (one integer parameter)
// and to the attribution service (string parameters).
class MilestoneReporter : public MainRefs {
public:
    struct Milestone {
        std::string eventName;
        int count = 0;
        std::string paramName; // "level" or "playtime"
        bool operator==(const Milestone&) const = default;
    };

    // After the save service, whose play-time clock it listens to, has counted the second.
    static constexpr int kExecutionOrder = 200;

    // The milestone of finishing level `index`, when the camp's first start was less than a day before.
    static std::optional<Milestone> ForLevel(int index, DateTime firstStart, DateTime now);
    // The milestone of exactly `seconds` of play.
    static std::optional<Milestone> ForPlayTime(int seconds);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void OnSceneLevelComlete(int index);
    void OnTimerReached();

    // Whether the app-analytics service answered that it can take events.
    bool HasAppAnalytics() const { return check_->state.load() == Check::available; }

private:
    // The dependency check's answer, which may come from the service's own thread: it only stores it
    // here (shared, so an answer after this component is gone harms nothing).
    struct Check {
        enum State { pending, available, unavailable };
        std::atomic<int> state{pending};
        IAppAnalytics* service = nullptr; // written before `state`
    };
    void SendMilestone(const Milestone& m);
    std::shared_ptr<Check> check_ = std::make_shared<Check>();
    bool failureLogged_ = false;
    bool subscribed_ = false;
};

} // namespace rh
