/*
 * Builds the analytics events for structures, survivors, tutorial steps, resets, bonuses and
 * supply drops, and turns an event into a JSON line. Each builder names its event, adds its own
 * parameters and reads what it needs of the camp through the facts interface at that moment;
 * several also add a shared block of scene, storage and drop figures. Nothing is sent or kept
 * here, so the order in which parameters are added is the order a reader of the line sees.
 */
#include "analytics/AnalyticsEvent.h"

#include "platform/reflect/Enum.h"
#include "platform/text/Numbers.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

namespace rh {

namespace {
std::string Lower(std::string s) {
    // The lambda takes unsigned char because std::tolower is undefined for a negative char value.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// 1 + the craft type's place among the hub's craft-task panels; 0 without a panel.
int StructureNumber(ResourceType type, const std::vector<ResourceType>& keys) {
    auto it = std::find(keys.begin(), keys.end(), type);
    return it == keys.end() ? 0 : static_cast<int>(it - keys.begin()) + 1;
}

// Stone is written under "parts" and ore under "fuel". The order differs from ResourceText, which
// puts parts before food, and there is no slash at the end.
std::string Reward(float wood, float food, float stone, float ore) {
    return "buildingMaterial:" + FormatGeneral(wood) + "/food:" + FormatGeneral(food) +
           "/parts:" + FormatGeneral(stone) + "/fuel:" + FormatGeneral(ore);
}
} // namespace

std::string AnalyticsEvent::JsonLine(const std::string& to) const {
    nlohmann::ordered_json p = nlohmann::ordered_json::object();
    // Visiting stores the value by its own type, so an int stays a JSON number and a string is
    // quoted. A key added twice keeps its first place and takes the later value.
    for (const auto& entry : params)
        std::visit([&p, &entry](const auto& v) { p[entry.first] = v; }, entry.second);
    nlohmann::ordered_json line;
    line["name"] = name;
    if (!to.empty())
        line["to"] = to;
    line["params"] = std::move(p);
    // Without an indent argument dump writes no line breaks, and those inside strings are escaped,
    // so one event is one line. Text that is not valid UTF-8 makes it throw.
    return line.dump();
}

const char* DropTypeName(DropType type) {
    switch (type) {
    case DropType::none:
        return "none";
    case DropType::appearance:
        return "appearance";
    case DropType::tap:
        return "tap";
    case DropType::watch:
        return "watch";
    case DropType::hide:
        return "hide";
    case DropType::call:
        return "call";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "none";
}

namespace AnalyticsEvents {

std::string ResourceText(const IAnalyticsFacts& facts) {
    std::string out;
    // Each resource ends with a slash, the last one too.
    for (ResourceType r :
         {ResourceType::buildingMaterial, ResourceType::parts, ResourceType::food, ResourceType::fuel})
        out += EnumName(r) + ":" + FormatGeneral(facts.StorageFilling(r)) + "/";
    return out;
}

// With stored index 2, an inc of 0 gives "Scene_2" and level 3, and an inc of 1 gives "Scene_3"
// and level 4: the name counts from zero, the level from one.
void InsertGlobalParameters(AnalyticsEvent& event, const IAnalyticsFacts& facts, int inc) {
    const int s = facts.StoredSceneIndex();
    event.Add("location_name", "Scene_" + std::to_string(s + inc));
    event.Add("location_level", s + inc + 1);
    event.Add("resources", ResourceText(facts));
    event.Add("boxes_count", facts.AirdropCount());
}

std::vector<AnalyticsEvent> Assembled(const AssembledItem& item, const IAnalyticsFacts& facts) {
    std::vector<AnalyticsEvent> out;
    // A skill item is always reported as an upgrade, whatever its level field holds, and returns
    // before the craft panels are read.
    if (item.isSkillItem) {
        AnalyticsEvent e{"structure_upgrade", {}};
        e.Add("upgrade_category", std::string("people"));
        e.Add("upgrade_name", Lower(EnumName(item.skillAction)));
        e.Add("structure_number", 0);
        e.Add("upgrade_level", std::to_string(item.skillTypeLevel));
        InsertGlobalParameters(e, facts, 0);
        out.push_back(std::move(e));
        return out;
    }
    const std::vector<ResourceType> keys = facts.CraftPanelKeys();
    const int number = StructureNumber(item.craftType, keys);
    // Numbers structures across levels: with stored index 2, five panels and the third panel's
    // type, this is 2 * 5 + 3 = 13.
    const int countGlobal = facts.StoredSceneIndex() * static_cast<int>(keys.size()) + number;
    AnalyticsEvent e{item.level <= 1 ? "structure_create" : "structure_upgrade", {}};
    if (item.level <= 1) {
        e.Add("structure_name", Lower(EnumName(item.craftType)));
        e.Add("structure_number", number);
        e.Add("create_type", std::string("progress"));
    } else {
        e.Add("upgrade_category", std::string("structure"));
        e.Add("structure_name", Lower(EnumName(item.craftType)));
        e.Add("structure_number", number);
        // Sent as a number here, while the skill branch above sends upgrade_level as text.
        e.Add("upgrade_level", item.level);
    }
    e.Add("structure_count_global", countGlobal);
    InsertGlobalParameters(e, facts, 0);
    out.push_back(std::move(e));
    return out;
}

AnalyticsEvent NewSurvivor(const IAnalyticsFacts& facts) {
    AnalyticsEvent e{"new_survivor", {}};
    e.Add("count", facts.SurvivorCount());
    return e;
}

// The step counts from zero and is sent from one: step 0 gives "1_1" and stepNumber 1.
AnalyticsEvent TutorialStep(int step, const IAnalyticsFacts& facts) {
    const int n = step + 1;
    AnalyticsEvent e{"tutorial", {}};
    e.Add("step", std::to_string(n) + "_" + std::to_string(n));
    e.Add("stepNumber", n);
    InsertGlobalParameters(e, facts, 0);
    return e;
}

AnalyticsEvent ResetUpgrade(const IAnalyticsFacts& facts) {
    AnalyticsEvent e{"reset_upgrade", {}};
    // The 1 reports the scene after the stored index, unlike the other builders, which pass 0.
    InsertGlobalParameters(e, facts, 1);
    return e;
}

AnalyticsEvent Technical(int technicalStep, const std::string& text, const IAnalyticsFacts& facts) {
    AnalyticsEvent e{"technical", {}};
    e.Add("step_name", std::to_string(technicalStep) + "_" + text);
    // The negated consent flag: true for as long as the save holds no consent.
    e.Add("first_start", !facts.ConsentGiven());
    return e;
}

AnalyticsEvent UseBonus(const std::string& name, const IAnalyticsFacts& facts) {
    AnalyticsEvent e{"use_bonus", {}};
    e.Add("bonus_name", name);
    e.Add("use_type", std::string("ads"));
    // Only the bonus named "airdrop" carries amounts, the maxima of the last drop; the parameter
    // is still present for other names.
    e.Add("reward", name == "airdrop" ? Reward(facts.LastAirdropMax(ResourceType::buildingMaterial),
                                               facts.LastAirdropMax(ResourceType::food),
                                               facts.LastAirdropMax(ResourceType::parts),
                                               facts.LastAirdropMax(ResourceType::fuel))
                                      : std::string());
    InsertGlobalParameters(e, facts, 0);
    return e;
}

AnalyticsEvent AirDrop(const std::string& type, DropType action, float wood, float food, float stone,
                       float ore, const IAnalyticsFacts& facts) {
    AnalyticsEvent e{"air_drop", {}};
    e.Add("airdrop_type", type);
    e.Add("action_type", std::string(DropTypeName(action)));
    e.Add("reward", Reward(wood, food, stone, ore));
    InsertGlobalParameters(e, facts, 0);
    return e;
}

} // namespace AnalyticsEvents
} // namespace rh
