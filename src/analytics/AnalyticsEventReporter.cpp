/*
 * Turns game events into analytics events, sends them to the event-analytics service and keeps a
 * JSON copy of each. The handlers build an event from the installed world's facts, or from an
 * empty camp when there is none, and pass it to Send, which checks the player's switch, reports,
 * flushes and keeps the line. Start reads the key, activates the service and subscribes to the
 * world, so the world link has to be set before then for game events to arrive. Other reporters
 * share the world link and the switch, and add their own lines through Journal.
 */
#include "analytics/AnalyticsEventReporter.h"

#include "core/MainRefs.inl"
#include "platform/engine/Engine.h"
#include "platform/io/Log.h"
#include "platform/services/Preferences.h"
#include "platform/services/ServiceLocator.h"

#include <cstdlib>

namespace rh {

namespace {
// Not a scene's state: one link for the process, stateless itself (it reads the current game's world).
std::shared_ptr<IAnalyticsWorld>& WorldSlot() {
    static std::shared_ptr<IAnalyticsWorld> world;
    return world;
}

// Facts of an empty camp, for a reporter without a world (tests of other folders, the loader scene).
class NoWorld final : public IAnalyticsWorld {
public:
    int StoredSceneIndex() const override { return 0; }
    float StorageFilling(ResourceType) const override { return 0; }
    int AirdropCount() const override { return 0; }
    float LastAirdropMax(ResourceType) const override { return 0; }
    int SurvivorCount() const override { return 0; }
    std::vector<ResourceType> CraftPanelKeys() const override { return {}; }
    bool ConsentGiven() const override { return false; }
    bool Subscribe(AnalyticsEventReporter&) override { return false; }
    bool SubscribeMilestones(MilestoneReporter&) override { return false; }
    void UnsubscribeMilestones(MilestoneReporter&) override {}
    DateTime FirstStartDate() const override { return DateTime(); }
    int TotalPlayTime() const override { return 0; }
};

// Always gives a usable object, so the handlers need no null check. The world is looked up on each
// call, so a later SetWorld takes effect at once.
IAnalyticsWorld& WorldOrNone() {
    static NoWorld none;
    IAnalyticsWorld* w = AnalyticsEventReporter::World();
    return w ? *w : none;
}

// Null when no engine is current; callers must allow for that.
IPreferences* Prefs() {
    Engine* e = EngineContext::Current().engine();
    return e ? &e->preferences() : nullptr;
}
} // namespace

void AnalyticsEventReporter::SetWorld(std::shared_ptr<IAnalyticsWorld> world) {
    WorldSlot() = std::move(world);
}

IAnalyticsWorld* AnalyticsEventReporter::World() {
    return WorldSlot().get();
}

bool AnalyticsEventReporter::RecordingEnabled() {
    IPreferences* p = Prefs();
    // Recording is on by default: both without an engine and when the preference was never set.
    return !p || p->GetInt(kEnabledKey, 1) != 0;
}

void AnalyticsEventReporter::SetRecordingEnabled(bool on) {
    if (IPreferences* p = Prefs()) {
        p->SetInt(kEnabledKey, on ? 1 : 0);
        // Saved at once, so the choice does not wait for a later save. Without an engine the call
        // does nothing.
        p->Save();
    }
}

void AnalyticsEventReporter::Awake() {
    AnnounceService(this);
}

void AnalyticsEventReporter::Start() {
    MainRefs::Start();
    std::string key;
    if (IPreferences* p = Prefs())
        key = p->GetString(kApiKeyKey);
    // The environment variable is read only when the preference store gives no key.
    if (key.empty())
        if (const char* env = std::getenv(kApiKeyVariable))
            key = env;
    Services().analytics().Activate(key, kSessionTimeoutSeconds);
    // What was reported before the service was active (the consent panel starts first) goes out now.
    Services().analytics().Flush();
    // Stays false when the world refuses, and the check keeps the handlers from being subscribed
    // twice.
    if (!subscribed_)
        subscribed_ = WorldOrNone().Subscribe(*this);
}

void AnalyticsEventReporter::Send(const AnalyticsEvent& event) {
    // With recording off the event is dropped whole: neither reported nor kept, and not held for
    // later.
    if (!RecordingEnabled())
        return;
    Services().analytics().Report(event.name, event.Dictionary());
    Services().analytics().Flush();
    Keep(event.JsonLine());
}

void AnalyticsEventReporter::Keep(std::string line) {
    sent_.push_back(std::move(line));
    // Nobody may read the copy in a long desktop session: keep the newest.
    constexpr std::size_t kKeep = 2000;
    // Cuts back to half the limit instead of one line at a time, so the costly erase at the front
    // is rare: at 2001 lines the oldest 1001 go and 1000 stay.
    if (sent_.size() > kKeep)
        sent_.erase(sent_.begin(), sent_.begin() + static_cast<std::ptrdiff_t>(sent_.size() - kKeep / 2));
}

// Only keeps the line. It neither reports the event nor checks the recording switch, so the caller
// must do both.
void AnalyticsEventReporter::Journal(const AnalyticsEvent& event, const std::string& to) {
    Keep(event.JsonLine(to));
}

std::vector<std::string> AnalyticsEventReporter::TakeSentLines() {
    std::vector<std::string> out;
    // The swap hands over the lines and leaves the member empty, so no line is returned twice.
    out.swap(sent_);
    return out;
}

void AnalyticsEventReporter::SendTechnicalInfo(const std::string& text) {
    // The consent panel may ask before this component has started.
    if (!main)
        SetRefs();
    // The step is raised before Send checks the switch, so events dropped while recording is off
    // still use up numbers.
    Send(AnalyticsEvents::Technical(++technicalStep, text, WorldOrNone()));
}

void AnalyticsEventReporter::OnBonusActivate(const std::string& name, float) {
    Send(AnalyticsEvents::UseBonus(name, WorldOrNone()));
}

void AnalyticsEventReporter::SendResourceDropInfo(const std::string& type, DropType actionType, float wood,
                                                  float food, float stone, float ore) {
    Send(AnalyticsEvents::AirDrop(type, actionType, wood, food, stone, ore, WorldOrNone()));
}

void AnalyticsEventReporter::SendNewSurvivorInfo() {
    Send(AnalyticsEvents::NewSurvivor(WorldOrNone()));
}

void AnalyticsEventReporter::OnTutorialStepComplete(int step) {
    Send(AnalyticsEvents::TutorialStep(step, WorldOrNone()));
}

// The index passed in is ignored; the event takes the scene from the stored index plus one.
void AnalyticsEventReporter::OnSceneLevelComlete(int) {
    Send(AnalyticsEvents::ResetUpgrade(WorldOrNone()));
}

void AnalyticsEventReporter::OnAssembled(const AssembledItem& item) {
    for (const AnalyticsEvent& e : AnalyticsEvents::Assembled(item, WorldOrNone()))
        Send(e);
    // The new bed's survivor is counted once it has been added.
    if (item.isBedroom)
        Invoke("SendNewSurvivorInfo", kNewSurvivorDelay);
}

} // namespace rh
