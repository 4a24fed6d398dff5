// The milestone reporter's rules, its events on the shipped first level, and the social SDK's start.
#include "../core/GameFixture.h"
#include "../ui/FirstLevelTest.h"

#include "analytics/LocalServices.h"
#include "analytics/MilestoneReporter.h"
#include "core/world/Main.h"
#include "persistence/SavingManager.h"
#include "platform/scene/Scene.h"
#include "platform/services/ServiceLocator.h"
#include "platform/time/Time.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace rh::test {
namespace {

using Milestone = MilestoneReporter::Milestone;

// Covers the two rules as pure functions of their arguments, without a running game. Level index 0
// makes milestone 2 and index 1 makes milestone 3; other indexes make none.
TEST(Milestones, LevelsCountWithinADayOfTheFirstStartAndPlayTimeOnlyOnItsExactSeconds) {
    // A fixed start date keeps the test free of the real clock. The result is dereferenced at
    // once, so the parts must form a valid date.
    const DateTime first = *DateTime::FromParts(2026, 12, 24, 10, 0, 0);
    struct LevelCase {
        int index;
        double hoursLater;
        std::optional<Milestone> expected;
    };
    // The day is open at its end: 23.99 hours still count and exactly 24.0 do not. Index 2 and
    // index -1 fail although only an hour has passed, which shows that the index is checked apart
    // from the time.
    const LevelCase levels[] = {
        {0, 1.0, Milestone{"Level_d0_2", 2, "level"}},
        {1, 23.99, Milestone{"Level_d0_3", 3, "level"}},
        {0, 24.0, std::nullopt},
        {1, 30.0, std::nullopt},
        {2, 1.0, std::nullopt},
        {-1, 1.0, std::nullopt},
    };
    for (const LevelCase& c : levels) {
        SCOPED_TRACE(std::to_string(c.index) + " after " + std::to_string(c.hoursLater) + " h");
        EXPECT_EQ(MilestoneReporter::ForLevel(c.index, first, first.AddHours(c.hoursLater)), c.expected);
    }
    struct PlayCase {
        int seconds;
        std::optional<Milestone> expected;
    };
    // Play time has to equal a threshold, not merely reach it: 1800 reports, while 1799 and 1801
    // stay silent. A caller that skipped a second could therefore miss the milestone.
    const PlayCase plays[] = {
        {1799, std::nullopt},
        {1800, Milestone{"Playtime_1800", 1800, "playtime"}},
        {1801, std::nullopt},
        {3300, Milestone{"Playtime_3300", 3300, "playtime"}},
        {4300, Milestone{"Playtime_4300", 4300, "playtime"}},
        {4400, std::nullopt},
    };
    for (const PlayCase& c : plays) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(MilestoneReporter::ForPlayTime(c.seconds), c.expected);
    }
}

class ShippedMilestones : public FirstLevelTest {
protected:
    // Runs the events command and keeps the lines that have a "to" field naming the receiving
    // service, so the game's other events do not disturb the counts. Reading takes the events
    // away, so a later call returns just what came after this one.
    std::vector<nlohmann::json> Events() {
        EXPECT_TRUE(Run("events")) << err.str();
        std::vector<nlohmann::json> lines;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);) {
            const auto j = nlohmann::json::parse(line);
            if (j.contains("to"))
                lines.push_back(j);
        }
        return lines;
    }
    SavingManager& Save() { return *runner->engine().scene().FindObjectOfType<SavingManager>(); }
    Main& World() { return *runner->engine().scene().FindObjectOfType<Main>(); }
};

TEST_F(ShippedMilestones, PlayTimeAndAFinishedLevelReachBothServicesAndTheFile) {
    // Makes sure no milestone is already waiting, and clears the other start-up events as well.
    ASSERT_TRUE(Events().empty());
    // Three seconds short of 1800, so advancing five seconds passes through the exact second: 1797
    // + 3 = 1800.
    Save().savingData.totalPlayTime = 1797;
    ASSERT_TRUE(Run("advance 5")) << err.str();
    // One milestone is told twice in different forms: app-analytics gets the value as a number
    // under its kind, attribution gets three af_ parameters with the quantity as text.
    const nlohmann::json playtime = {
        {{"name", "Playtime_1800"}, {"to", "app-analytics"}, {"params", {{"playtime", 1800}}}},
        {{"name", "Playtime_1800"},
         {"to", "attribution"},
         {"params", {{"af_param_1", "playtime"}, {"af_param_2", "Playtime_1800"}, {"af_quantity", "1800"}}}}};
    // The vector is turned into a JSON array, so the order of the services counts, while the order
    // of keys inside an object does not.
    EXPECT_EQ(nlohmann::json(Events()), playtime);

    // Raising the event by hand stands for finishing the level, so nothing has to be played. Index
    // 0 becomes level 2.
    World().OnSceneLevelComlete.Invoke(0);
    const auto level = Events();
    ASSERT_EQ(level.size(), 2u);
    EXPECT_EQ(level[0]["params"], (nlohmann::json{{"level", 2}}));
    // For levels the attribution service gets a general event name, and the milestone's own name
    // moves into af_param_2.
    EXPECT_EQ(level[1]["name"], "af_level_achieved");
    EXPECT_EQ(level[1]["params"]["af_param_2"], "Level_d0_2");

    // A camp first started more than a day ago has passed the early milestones.
    Save().savingData.firstStartDate = Time::UtcNow().AddHours(-25);
    // Index 1 would give Level_d0_3 inside the first day; with 25 hours gone it must give nothing.
    World().OnSceneLevelComlete.Invoke(1);
    EXPECT_TRUE(Events().empty());

    // The file holds the whole run, so it can be counted even though the commands above have taken
    // the events.
    std::ifstream file(data / "analytics.jsonl");
    std::vector<std::string> names;
    for (std::string line; std::getline(file, line);)
        names.push_back(nlohmann::json::parse(line)["name"]);
    auto count = [&names](const std::string& n) { return std::count(names.begin(), names.end(), n); };
    EXPECT_EQ(count("app_activate"), 1) << "the social SDK started with the level";
    // Both services use this name, hence 2. The level milestone counts once under each of its two
    // names, because only app-analytics uses Level_d0_2.
    EXPECT_EQ(count("Playtime_1800"), 2);
    EXPECT_EQ(count("Level_d0_2"), 1);
    EXPECT_EQ(count("af_level_achieved"), 1);
    EXPECT_EQ(count("Level_d0_3"), 0);
}

TEST_F(ShippedMilestones, NothingIsRecordedWithAnalyticsSwitchedOff) {
    // Switched off before anything is triggered. The steps that follow are the ones that gave
    // events in the previous test, so silence here comes from the switch.
    ASSERT_TRUE(Run("settings analytics off")) << err.str();
    Save().savingData.totalPlayTime = 1797;
    ASSERT_TRUE(Run("advance 5")) << err.str();
    World().OnSceneLevelComlete.Invoke(0);
    EXPECT_TRUE(Events().empty());
    std::ifstream file(data / "analytics.jsonl");
    // Only the names are examined, so lines written before the switch was turned do not matter.
    for (std::string line; std::getline(file, line);)
        EXPECT_EQ(nlohmann::json::parse(line)["name"].get<std::string>().find("Level_"), std::string::npos);
}

// An SDK that starts when asked, or not, and can cover the game.
class FakeSdk final : public ISocialSdk {
public:
    bool IsInitialized() const override { return initialized; }
    // The completion callback carries no result, so initialized is set before it runs and a caller
    // can ask IsInitialized from inside it. It is called at once, not on a later frame, so the
    // tests can read the counters without advancing time.
    void Init(std::function<void()> completion, std::function<void(bool)> visibility) override {
        ++inits;
        initialized = initWorks;
        shown = std::move(visibility);
        completion();
    }
    void ActivateApp() override { ++activations; }

    bool initialized = false;
    bool initWorks = true;
    int inits = 0, activations = 0;
    // Kept so that a test can act as the SDK covering and uncovering the game: false means the
    // game is hidden, true that it is visible again.
    std::function<void(bool)> shown;
};

class SocialStart : public GameFixture {
protected:
    // The order is fixed: services need the engine, and the fake has to be in place before the
    // scene with its SocialSdkStarter loads, or the component would meet another SDK.
    FakeSdk& Install(bool initialized, bool initWorks) {
        MakeEngine();
        auto sdk = std::make_unique<FakeSdk>();
        sdk->initialized = initialized;
        sdk->initWorks = initWorks;
        // The reference is taken before ownership moves to the services. Moving the unique_ptr
        // leaves the object where it is, so the reference holds while the services keep it.
        FakeSdk& out = *sdk;
        Services().SetSocialSdk(std::move(sdk));
        Load(
            R"({"name": "Test", "objects": [{"name": "Social", "components": [{"type": "SocialSdkStarter"}]}]})");
        return out;
    }
};

TEST_F(SocialStart, AnSdkStartedAlreadyIsOnlyToldOfTheActivation) {
    FakeSdk& sdk = Install(true, true);
    // Starting an SDK twice is avoided by asking IsInitialized first; the activation is still
    // reported.
    EXPECT_EQ(sdk.inits, 0);
    EXPECT_EQ(sdk.activations, 1);
}

TEST_F(SocialStart, TheSdkIsStartedThenToldOfTheActivationAndItsScreensHoldTheGamesTime) {
    FakeSdk& sdk = Install(false, true);
    EXPECT_EQ(sdk.inits, 1);
    EXPECT_EQ(sdk.activations, 1);
    // Calling an empty std::function throws, so the test stops here if no visibility callback was
    // handed over.
    ASSERT_TRUE(sdk.shown);
    sdk.shown(false);
    EXPECT_EQ(Time::TimeScale(), 0.0f) << "covered: the camp stands still";
    sdk.shown(true);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(SocialStart, AnSdkThatFailsToStartIsNotToldOfTheActivationAndSaysSo) {
    // Init still calls its completion here, so a finished call alone must not count as success.
    FakeSdk& sdk = Install(false, false);
    EXPECT_EQ(sdk.inits, 1);
    EXPECT_EQ(sdk.activations, 0);
    EXPECT_TRUE(log_.Contains("could not be initialised"));
}

} // namespace
} // namespace rh::test
