/*
 * Checks the analytics events as the JSON lines that would be sent, against camp facts that are
 * fixed by hand. A table pairs a call on the event builders with the complete objects it must
 * give, and one loop runs the calls, parses the lines and compares them. Two helpers build the
 * expected side, since many events end with the same block of camp parameters. Two shorter tests
 * change the facts to show which parameters follow them, and check the names of the drop types.
 */
#include "analytics/AnalyticsEvent.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <map>

namespace rh {
namespace {

using nlohmann::ordered_json;

// A camp in level 2 (scene index 2) with four craft-task panels, two supply drops listed and the
// storages holding 120 building material, 35 parts, 10 food and no fuel.
class FakeFacts final : public IAnalyticsFacts {
public:
    // The scene index counts from 0, while the level sent is one higher: index 2 gives Scene_2
    // with location_level 3.
    int sceneIndex = 2;
    // Sent inverted by technical events: no consent yet means first_start is true.
    bool consent = false;
    std::map<ResourceType, float> filling{
        {ResourceType::buildingMaterial, 120.0f}, {ResourceType::parts, 35.0f}, {ResourceType::food, 10.0f}};
    int StoredSceneIndex() const override { return sceneIndex; }
    float StorageFilling(ResourceType t) const override {
        auto it = filling.find(t);
        // A resource missing from the map reads as zero, which is how fuel gets its "fuel:0"
        // without an entry.
        return it == filling.end() ? 0.0f : it->second;
    }
    int AirdropCount() const override { return 2; }
    float LastAirdropMax(ResourceType t) const override {
        // These amounts become the reward text of an airdrop bonus. The half in 12.5 shows that
        // fractions are kept while whole numbers are written without decimals.
        switch (t) {
        case ResourceType::buildingMaterial:
            return 40.0f;
        case ResourceType::food:
            return 12.5f;
        case ResourceType::parts:
            return 8.0f;
        case ResourceType::fuel:
            return 3.0f;
        default:
            return 0.0f;
        }
    }
    int SurvivorCount() const override { return 7; }
    std::vector<ResourceType> CraftPanelKeys() const override {
        // The order matters: structure_number is the place in this list counted from 1, so
        // workbench is 1 and bedroom is 2. The length matters too, as structure_count_global adds
        // four for each scene index.
        return {ResourceType::workbench, ResourceType::bedroom, ResourceType::backPack, ResourceType::garage};
    }
    bool ConsentGiven() const override { return consent; }
};

// The resource text is fixed to the default filling of FakeFacts, so this helper fits only tests
// that leave the storages alone. Scene and level are separate arguments because the end of a level
// reports the next one.
ordered_json Globals(int scene, int level) {
    return ordered_json{{"location_name", "Scene_" + std::to_string(scene)},
                        {"location_level", level},
                        {"resources", "buildingMaterial:120/parts:35/food:10/fuel:0/"},
                        {"boxes_count", 2}};
}

ordered_json With(ordered_json own, const ordered_json& globals) {
    // New keys are appended to an ordered_json object, so the shared parameters land after the
    // event's own, in the order the events must send them. A key that was already there would keep
    // its place and take the shared value.
    for (const auto& [k, v] : globals.items())
        own[k] = v;
    return own;
}

ordered_json Line(const AnalyticsEvent& e) {
    // Parsing into ordered_json keeps the order of the keys, and its comparison respects that
    // order. With the plain json type a reordered line would still pass. Malformed text throws and
    // fails the test.
    return ordered_json::parse(e.JsonLine());
}

TEST(AnalyticsEvents, EveryEventCarriesItsParametersInOrderWithTheirExactValues) {
    FakeFacts facts;
    // One copy serves the whole table because no case changes the facts.
    const ordered_json g = Globals(2, 3);
    struct Case {
        const char* what;
        // Returns a vector because Assembled yields a list of events while the other builders
        // yield one. The calls run later, in the loop, and use the local facts by reference.
        std::function<std::vector<AnalyticsEvent>()> send;
        std::vector<ordered_json> expected;
    };
    // Wraps a single event so that it fits the table's vector form.
    auto one = [](AnalyticsEvent e) { return std::vector<AnalyticsEvent>{std::move(e)}; };
    const Case cases[] = {
        {"a building done at level 1",
         [&] {
             // Level 1 counts as a creation: the event is structure_create and carries no level.
             // Bedroom is second in the panel list, so its global count is 2 * 4 + 2 = 10.
             return AnalyticsEvents::Assembled({ResourceType::bedroom, 1, false, true}, facts);
         },
         {{{"name", "structure_create"},
           {"params", With({{"structure_name", "bedroom"},
                            {"structure_number", 2},
                            {"create_type", "progress"},
                            {"structure_count_global", 2 * 4 + 2}},
                           g)}}}},
        {"a building upgraded to level 3",
         [&] {
             // From the same call, level 3 gives structure_upgrade with the level as a number.
             // Workbench is first in the list, so the count is 2 * 4 + 1 = 9.
             return AnalyticsEvents::Assembled({ResourceType::workbench, 3}, facts);
         },
         {{{"name", "structure_upgrade"},
           {"params", With({{"upgrade_category", "structure"},
                            {"structure_name", "workbench"},
                            {"structure_number", 1},
                            {"upgrade_level", 3},
                            {"structure_count_global", 2 * 4 + 1}},
                           g)}}}},
        {"an item without a craft-task panel",
         [&] {
             // An axe is not among the panel keys, so its number falls to 0 and only the scene's
             // share is left: 2 * 4 + 0 = 8.
             return AnalyticsEvents::Assembled({ResourceType::axe, 1}, facts);
         },
         {{{"name", "structure_create"},
           {"params", With({{"structure_name", "axe"},
                            {"structure_number", 0},
                            {"create_type", "progress"},
                            {"structure_count_global", 8}},
                           g)}}}},
        {"the survivors' skill item",
         [&] {
             // The skill item is reported under people: the name is the animation type in lower
             // case, and the level is the final argument, 2, sent as a string. The item's own
             // level 4 does not appear, nor does a global count.
             return AnalyticsEvents::Assembled(
                 {ResourceType::human, 4, true, false, CollectAnimationType::CrowbarWorking, 2}, facts);
         },
         {{{"name", "structure_upgrade"},
           {"params", With({{"upgrade_category", "people"},
                            {"upgrade_name", "crowbarworking"},
                            {"structure_number", 0},
                            {"upgrade_level", "2"}},
                           g)}}}},
        {"a new survivor",
         [&] { return one(AnalyticsEvents::NewSurvivor(facts)); },
         {{{"name", "new_survivor"}, {"params", {{"count", 7}}}}}},
        {"the first tutorial step",
         [&] { return one(AnalyticsEvents::TutorialStep(0, facts)); },
         {{{"name", "tutorial"}, {"params", With({{"step", "1_1"}, {"stepNumber", 1}}, g)}}}},
        {"the tenth tutorial step",
         [&] { return one(AnalyticsEvents::TutorialStep(9, facts)); },
         {{{"name", "tutorial"}, {"params", With({{"step", "10_10"}, {"stepNumber", 10}}, g)}}}},
        {"the end of the level",
         [&] { return one(AnalyticsEvents::ResetUpgrade(facts)); },
         {{{"name", "reset_upgrade"}, {"params", Globals(3, 4)}}}},
        {"a technical step",
         [&] { return one(AnalyticsEvents::Technical(1, "SceneStarted", facts)); },
         {{{"name", "technical"}, {"params", {{"step_name", "1_SceneStarted"}, {"first_start", true}}}}}},
        {"an invite bonus",
         [&] { return one(AnalyticsEvents::UseBonus("invite", facts)); },
         {{{"name", "use_bonus"},
           {"params", With({{"bonus_name", "invite"}, {"use_type", "ads"}, {"reward", ""}}, g)}}}},
        {"a speed bonus",
         [&] { return one(AnalyticsEvents::UseBonus("speed", facts)); },
         {{{"name", "use_bonus"},
           {"params", With({{"bonus_name", "speed"}, {"use_type", "ads"}, {"reward", ""}}, g)}}}},
        {"an airdrop bonus",
         [&] { return one(AnalyticsEvents::UseBonus("airdrop", facts)); },
         {{{"name", "use_bonus"},
           {"params", With({{"bonus_name", "airdrop"},
                            {"use_type", "ads"},
                            {"reward", "buildingMaterial:40/food:12.5/parts:8/fuel:3"}},
                           g)}}}},
        {"a supply drop tapped",
         [&] { return one(AnalyticsEvents::AirDrop("plane", DropType::tap, 30, 5.5f, 2, 0, facts)); },
         {{{"name", "air_drop"},
           {"params", With({{"airdrop_type", "plane"},
                            {"action_type", "tap"},
                            {"reward", "buildingMaterial:30/food:5.5/parts:2/fuel:0"}},
                           g)}}}},
    };
    // Whole vectors are compared, so an additional or a missing event fails a case as surely as a
    // wrong value does.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<ordered_json> got;
        for (const AnalyticsEvent& e : c.send())
            got.push_back(Line(e));
        EXPECT_EQ(got, c.expected);
    }
}

TEST(AnalyticsEvents, TheGlobalsFollowTheStoredLevelAndTheTechnicalFlagTheConsent) {
    FakeFacts facts;
    // The end of a level names the level to come: index 0 gives Scene_1 and level 2, just as index
    // 2 gives Scene_3 and level 4 in the table.
    facts.sceneIndex = 0;
    facts.consent = true;
    const ordered_json reset = Line(AnalyticsEvents::ResetUpgrade(facts));
    EXPECT_EQ(reset["params"]["location_name"], "Scene_1");
    EXPECT_EQ(reset["params"]["location_level"], 2);
    EXPECT_EQ(Line(AnalyticsEvents::Technical(3, "OnLoadGDPR", facts))["params"],
              (ordered_json{{"step_name", "3_OnLoadGDPR"}, {"first_start", false}}));
    // Replacing the map empties the other storages, yet they are still listed with 0. This text
    // ends with a slash and puts parts before food, whereas the reward text has no final slash and
    // puts food first.
    facts.filling = {{ResourceType::food, 0.25f}};
    EXPECT_EQ(AnalyticsEvents::ResourceText(facts), "buildingMaterial:0/parts:0/food:0.25/fuel:0/");
}

TEST(AnalyticsEvents, EveryDropTypeIsSentByItsName) {
    const std::pair<DropType, const char*> names[] = {
        {DropType::none, "none"}, {DropType::appearance, "appearance"},
        {DropType::tap, "tap"},   {DropType::watch, "watch"},
        {DropType::hide, "hide"}, {DropType::call, "call"}};
    // EXPECT_STREQ compares the characters; plain equality on const char* would compare addresses.
    for (const auto& [type, name] : names)
        EXPECT_STREQ(DropTypeName(type), name);
}

} // namespace
} // namespace rh
