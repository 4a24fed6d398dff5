/*
 * Drives the sound and analytics services through the text commands a player's shell offers, on
 * the shipped first level. A test triggers something by command or by calling the service, then
 * reads the JSON lines that the sounds or events command prints. Those commands hand out each
 * record once, so many tests first read and drop what the start produced. A restart helper quits
 * and builds the game again on the same data, which shows what is kept between runs.
 */
#include "../ui/FirstLevelTest.h"
#include "analytics/AnalyticsEventReporter.h"
#include "audio/SoundHelper.h"
#include "audio/SoundMusic.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace rh::test {
namespace {

class ServicesCommands : public FirstLevelTest {
protected:
    // The quit comes first because it saves; the old runner is then destroyed before SetUp builds
    // a new one. Pointers and references into the old scene are dead afterwards, which is why the
    // accessors below search the scene at each call.
    void Restart() {
        ASSERT_TRUE(Run("quit")) << err.str();
        runner.reset();
        SetUp();
    }
    SoundMusic& Sound() { return *runner->engine().scene().FindObjectOfType<SoundMusic>(); }
    AnalyticsEventReporter& Reporter() {
        return *runner->engine().scene().FindObjectOfType<AnalyticsEventReporter>();
    }
    // Every output line must be JSON, or the parse throws and the test fails. The read empties the
    // list behind the command.
    std::vector<nlohmann::json> Lines(const std::string& command) {
        EXPECT_TRUE(Run(command)) << err.str();
        std::vector<nlohmann::json> lines;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
};

TEST_F(ServicesCommands, TheSwitchesAndTheLanguageSurviveARestart) {
    EXPECT_TRUE(Sound().isSoundOn);
    ASSERT_TRUE(Run("settings sound off")) << err.str();
    ASSERT_TRUE(Run("settings music off")) << err.str();
    ASSERT_TRUE(Run("settings language ru")) << err.str();
    Run("advance 6"); // the quit saves a camp last saved more than five seconds ago
    Restart();
    EXPECT_FALSE(Sound().isSoundOn);
    EXPECT_FALSE(Sound().isMusicOn);
    // The restored switch has to reach the audio source as well, not just the flag.
    EXPECT_TRUE(Sound().mainThemeAudioSource()->mute);
    ASSERT_TRUE(Run("settings")) << err.str();
    // Analytics was never touched and still reads on, so the saved switches do not affect each
    // other.
    EXPECT_EQ(nlohmann::json::parse(out.str()),
              (nlohmann::json{{"sound", "off"}, {"music", "off"}, {"analytics", "on"}, {"language", "ru"}}));

    // Refusals of three kinds: a bad value for a known setting, an unknown setting, and an unknown
    // language.
    EXPECT_FALSE(Run("settings sound loud"));
    EXPECT_FALSE(Run("settings volume on"));
    EXPECT_FALSE(Run("settings language klingon"));
}

TEST_F(ServicesCommands, SoundsListsWhatWasAskedForWithItsOwnerAndWhetherItWasHeard) {
    Run("sounds"); // what the start played
    Sound().PlaySound(SoundType::clickBtn);
    GameObject* survivor = Obj("Collectors/Survivor 1");
    ASSERT_NE(survivor, nullptr);
    Sound().PlayStopLoopSound(SoundType::craftingInstruments, true, survivor);
    // Names the building noise although the survivor's loop is the instruments one. The stop is
    // recorded with the type that was really playing, as the third line shows.
    Sound().PlayStopLoopSound(SoundType::craftingBuildings, false, survivor);
    Run("settings sound off");
    // A request made with the sound off is still listed, only marked as not heard, so four
    // requests give four lines.
    Sound().PlaySound(SoundType::clickBtn);
    const auto lines = Lines("sounds");
    ASSERT_EQ(lines.size(), 4u) << out.str();
    EXPECT_EQ(lines[0]["kind"], "once");
    EXPECT_EQ(lines[0]["type"], "clickBtn");
    EXPECT_EQ(lines[0]["heard"], true);
    EXPECT_EQ(lines[1]["kind"], "loop-start");
    EXPECT_EQ(lines[1]["owner"], "Survivor 1");
    EXPECT_EQ(lines[2]["kind"], "loop-stop");
    EXPECT_EQ(lines[2]["type"], "craftingInstruments");
    EXPECT_EQ(lines[3]["heard"], false);
    EXPECT_TRUE(Lines("sounds").empty()) << "each request is told once";
}

// Every button clicks through the sound service, once a press; a button can be given a sound of its own,
// and a button that does not act makes none.
TEST_F(ServicesCommands, EveryButtonPressClicksOnceAndAButtonMayHaveItsOwnSound) {
    // Keeps the one-shot sounds alone, so music and loops cannot upset the comparison. Each call
    // also clears the list for the next step.
    auto onceTypes = [this] {
        std::vector<std::string> types;
        for (const auto& l : Lines("sounds"))
            if (l["kind"] == "once")
                types.push_back(l["type"]);
        return types;
    };
    // Drops whatever the start played.
    onceTypes();
    ASSERT_TRUE(Run("click Canvas/HubBar/CraftButton")) << err.str();
    EXPECT_EQ(onceTypes(), std::vector<std::string>{"clickBtn"});

    GameObject* close = Obj("Canvas/CraftPanel/Window/CloseButton");
    ASSERT_NE(close, nullptr);
    // Added while the game runs. The list below must hold closeWindow alone: the helper's sound
    // takes the place of the usual click instead of joining it.
    close->AddComponent<SoundHelper>()->soundType = SoundType::closeWindow;
    ASSERT_TRUE(Run("click Canvas/CraftPanel/Window/CloseButton")) << err.str();
    EXPECT_EQ(onceTypes(), std::vector<std::string>{"closeWindow"});
    EXPECT_FALSE(Obj("Canvas/CraftPanel")->activeSelf()) << "the helper left the button its press";

    auto* craft = Comp<Button>("Canvas/HubBar/CraftButton");
    craft->SetInteractable(false);
    // The command itself reports failure for a button that cannot be pressed, and no request is
    // left behind.
    EXPECT_FALSE(Run("click Canvas/HubBar/CraftButton"));
    EXPECT_TRUE(onceTypes().empty()) << "a button that does not act is quiet";
    craft->SetInteractable(true);

    ASSERT_TRUE(Run("settings sound off")) << err.str();
    ASSERT_TRUE(Run("click Canvas/HubBar/CraftButton")) << err.str();
    const auto lines = Lines("sounds");
    // Exactly one line proves that the press still asked for its sound, and the heard field that
    // it stayed silent.
    ASSERT_EQ(lines.size(), 1u) << out.str();
    EXPECT_EQ(lines[0]["heard"], false) << "muted means nothing plays";
}

// The consent panel reports the scene's start and the consent service's answer, numbered from 1 in
// each scene.
TEST_F(ServicesCommands, EventsAreWrittenToTheDataFolderNumberedPerSceneUnlessSwitchedOff) {
    // Both events say first_start true, as consent had not been settled when the first run began.
    const nlohmann::json firstStart = {
        {{"name", "technical"}, {"params", {{"step_name", "1_SceneStarted"}, {"first_start", true}}}},
        {{"name", "technical"}, {"params", {{"step_name", "2_OnLoadGDPR"}, {"first_start", true}}}}};
    EXPECT_EQ(nlohmann::json(Lines("events")), firstStart);
    EXPECT_TRUE(Lines("events").empty()) << "each event is told once";
    Reporter().SendTechnicalInfo("Manual");
    // The number comes from a running count in the scene: two steps were sent at the start, so
    // this one is 3.
    EXPECT_EQ(Lines("events").at(0)["params"]["step_name"], "3_Manual");

    Restart();
    auto lines = Lines("events");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["params"], (nlohmann::json{{"step_name", "1_SceneStarted"}, {"first_start", false}}))
        << "the numbering starts again with the scene, and consent was settled the first time";

    // The restart after this shows two things at once: the switch is remembered, and the start-up
    // events obey it.
    ASSERT_TRUE(Run("settings analytics off")) << err.str();
    Restart();
    EXPECT_TRUE(Lines("events").empty());
    Reporter().SendTechnicalInfo("Manual");
    EXPECT_TRUE(Lines("events").empty());

    std::ifstream file(data / "analytics.jsonl");
    std::vector<std::string> names;
    // Other events share the file, so only technical ones are taken.
    for (std::string line; std::getline(file, line);)
        if (const auto event = nlohmann::json::parse(line); event["name"] == "technical")
            names.push_back(event["params"]["step_name"]);
    // The file grows across restarts: three names from the first run, two from the second and none
    // from the third.
    EXPECT_EQ(names, (std::vector<std::string>{"1_SceneStarted", "2_OnLoadGDPR", "3_Manual", "1_SceneStarted",
                                               "2_OnLoadGDPR"}));
}

} // namespace
} // namespace rh::test
