#pragma once
#include "core/Enums.h"
#include "platform/services/Analytics.h"

#include <string>
#include <utility>
#include <vector>

namespace rh {

// One event as it goes out: its name and its parameters in the order they are added (the services take a
// dictionary; the order is kept for the player's copy of the file and for the tests).
struct AnalyticsEvent {
    std::string name;
    std::vector<std::pair<std::string, AnalyticsValue>> params;

    void Add(std::string key, AnalyticsValue value) { params.emplace_back(std::move(key), std::move(value)); }
    AnalyticsParams Dictionary() const { return {params.begin(), params.end()}; }
    // One JSON object {"name":…,"params":{…}} on one line, parameters in order; with `to`, the service
    // it went to comes between them ({"name":…,"to":…,"params":{…}}).
    std::string JsonLine(const std::string& to = {}) const;
};

// The kind of a supply-drop report (`action_type` of air_drop, sent as its name).
enum class DropType : std::int32_t { none = 0, appearance = 1, tap = 2, watch = 3, hide = 4, call = 5 };
const char* DropTypeName(DropType type);

// What the events say about the camp, read from the world when an event is built. The world's side
// (core/world) fills it; tests give their own.
class IAnalyticsFacts {
public:
    virtual ~IAnalyticsFacts() = default;
    // The level index kept in the preference store ("sceneIndex").
    virtual int StoredSceneIndex() const = 0;
    // The filling of the storage that holds `type`, 0 without one.
    virtual float StorageFilling(ResourceType type) const = 0;
    // The supply drops listed now.
    virtual int AirdropCount() const = 0;
    // The most of `type` the last supply drop could give.
    virtual float LastAirdropMax(ResourceType type) const = 0;
    virtual int SurvivorCount() const = 0;
    // The craft types that have a craft-task panel, in the hub's order.
    virtual std::vector<ResourceType> CraftPanelKeys() const = 0;
    // The save's consent flag.
    virtual bool ConsentGiven() const = 0;
};

// A craft item that finished assembling, as the structure events see it.
struct AssembledItem {
    ResourceType craftType = ResourceType::none;
    int level = 0;
    bool isSkillItem = false;
    bool isBedroom = false;
    CollectAnimationType skillAction = CollectAnimationType::none;
    int skillTypeLevel = 0;
};

// The events, built from the facts. Each returns what the reporter sends, in order.
namespace AnalyticsEvents {
void InsertGlobalParameters(AnalyticsEvent& event, const IAnalyticsFacts& facts, int increaseSceneIndex);
std::string ResourceText(const IAnalyticsFacts& facts);
std::vector<AnalyticsEvent> Assembled(const AssembledItem& item, const IAnalyticsFacts& facts);
AnalyticsEvent NewSurvivor(const IAnalyticsFacts& facts);
AnalyticsEvent TutorialStep(int step, const IAnalyticsFacts& facts);
AnalyticsEvent ResetUpgrade(const IAnalyticsFacts& facts);
AnalyticsEvent Technical(int technicalStep, const std::string& text, const IAnalyticsFacts& facts);
AnalyticsEvent UseBonus(const std::string& name, const IAnalyticsFacts& facts);
AnalyticsEvent AirDrop(const std::string& type, DropType action, float wood, float food, float stone,
                       float ore, const IAnalyticsFacts& facts);
} // namespace AnalyticsEvents

} // namespace rh
