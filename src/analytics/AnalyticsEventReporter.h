#pragma once
#include "analytics/AnalyticsEvent.h"
#include "core/MainRefs.h"
#include "platform/time/DateTime.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rh {

class AnalyticsEventReporter;
class MilestoneReporter;

// The world's side of the reporters: the facts the events carry and the game events they listen to. The
// world registry's folder installs it (the reporters' folder cannot see the camp).
class IAnalyticsWorld : public IAnalyticsFacts {
public:
    // Subscribes the reporter's handlers to the level's events; false when the world is not there yet.
    virtual bool Subscribe(AnalyticsEventReporter& reporter) = 0;
    // The same for the milestones: the level's end and the save's play-time clock.
    virtual bool SubscribeMilestones(MilestoneReporter& reporter) = 0;
    virtual void UnsubscribeMilestones(MilestoneReporter& reporter) = 0;
    // The save's first start (UTC) and its play time in seconds.
    virtual DateTime FirstStartDate() const = 0;
    virtual int TotalPlayTime() const = 0;
};

// Reports what the player does to the event-analytics service, one event at a time, flushed at once.
// Recording can be switched off by the player (preference "analyticsOn"); the service's key is a setting
// ("analyticsKey" in the preference store, or RAILHAVEN_ANALYTICS_KEY), never written to the log.
class AnalyticsEventReporter : public MainRefs {
public:
    static inline ServiceSlot<AnalyticsEventReporter> shared;
    static constexpr int kExecutionOrder = 100; // services wake after the components they serve
    static constexpr int kSessionTimeoutSeconds = 300;
    static constexpr float kNewSurvivorDelay = 0.1f;
    static constexpr const char* kEnabledKey = "analyticsOn";
    static constexpr const char* kApiKeyKey = "analyticsKey";
    static constexpr const char* kApiKeyVariable = "RAILHAVEN_ANALYTICS_KEY";

    // Counts `technical` events since this component was made, so the numbering starts again per scene.
    int technicalStep = 0;

    // The world link every reporter uses (set once when the game's types are registered).
    static void SetWorld(std::shared_ptr<IAnalyticsWorld> world);
    static IAnalyticsWorld* World();

    // The player's switch; kept in the preference store.
    static bool RecordingEnabled();
    static void SetRecordingEnabled(bool on);

    void Awake() override;
    void Start() override;

    void SendTechnicalInfo(const std::string& text);
    void OnBonusActivate(const std::string& name, float amount);
    void SendResourceDropInfo(const std::string& type, DropType actionType, float wood, float food,
                              float stone, float ore);
    void SendNewSurvivorInfo();
    void OnTutorialStepComplete(int step);
    void OnSceneLevelComlete(int sceneIndex);
    void OnAssembled(const AssembledItem& item);

    // The events sent since the last call, each as one JSON line.
    std::vector<std::string> TakeSentLines();
    // Adds an event another reporter sent to the service `to` to those lines ("to" names the service).
    void Journal(const AnalyticsEvent& event, const std::string& to);

    template <class V> static void Fields(V& v) {
        v("technicalStep", &AnalyticsEventReporter::technicalStep, kFieldRuntime);
    }
    template <class M> static void Methods(M& m) {
        m("SendNewSurvivorInfo", &AnalyticsEventReporter::SendNewSurvivorInfo);
    }

private:
    void Send(const AnalyticsEvent& event);
    void Keep(std::string line);
    std::vector<std::string> sent_;
    bool subscribed_ = false;
};

} // namespace rh
