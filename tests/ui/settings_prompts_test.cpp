/*
 * Plays the shipped first level through runner commands and checks its settings panel, rating
 * prompt, consent panel and opening story. Most tests click or raise an event, then compare what
 * is shown with the player settings held by the camp saver. The prompts flag decides whether a run
 * starts with consent and story, and it must be set before SetUp, which starts the level. Restart
 * quits and sets up again, so whatever a test finds afterwards has come through the save. Limits
 * that depend on time are reached by shortening the prompt's timer or moving the simulated clock.
 */
#include "FirstLevelTest.h"
#include "audio/SoundMusic.h"
#include "core/ICampSaver.h"
#include "core/world/Main.h"
#include "economy/ILootContainer.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Scene.h"
#include "platform/services/ServiceLocator.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/RateUs.h"

#include <gtest/gtest.h>

namespace rh::test {
namespace {

class SettingsPrompts : public FirstLevelTest {
protected:
    // Passes the flag into the run's options, so a change to it counts from the next SetUp on.
    void Configure(RunOptions& o) override { o.prompts = prompts; }
    // Lets some time pass, quits, drops the old runner and starts another. Pointers and references
    // into the old scene are dead after this, so tests look their objects up again.
    void Restart() {
        ASSERT_TRUE(Run("advance 6")) << err.str();
        ASSERT_TRUE(Run("quit")) << err.str();
        runner.reset();
        SetUp();
    }
    // Returns a copy, so a test calls it again after each action instead of keeping the result.
    PlayerSettings Saved() { return SharedService<Main>()->GetCampSaver()->GetPlayerSettings(); }
    // Tells whether the player could see the object: an inactive parent hides it too, and a
    // missing object counts as not shown.
    bool Shown(const std::string& path) {
        GameObject* o = Obj(path);
        return o && o->activeInHierarchy();
    }
    std::string TextOf(const std::string& path) {
        Text* t = Comp<Text>(path);
        return t ? t->text : "<none>";
    }
    bool prompts = false;
};

TEST_F(SettingsPrompts, TheSettingsButtonOpensThePanelWhoseSwitchesAreKeptInTheSave) {
    EXPECT_FALSE(Shown("Canvas/SettingsPanel"));
    ASSERT_TRUE(Run("click Canvas/SettingsButton")) << err.str();
    ASSERT_TRUE(Shown("Canvas/SettingsPanel"));
    EXPECT_EQ(TextOf("Canvas/SettingsPanel/Window/SoundBtn/SoundText"), "Sound On");
    ASSERT_TRUE(Run("click Canvas/SettingsPanel/Window/SoundBtn")) << err.str();
    ASSERT_TRUE(Run("click Canvas/SettingsPanel/Window/MusicBtn")) << err.str();
    EXPECT_EQ(TextOf("Canvas/SettingsPanel/Window/SoundBtn/SoundText"), "Sound Off");
    EXPECT_EQ(TextOf("Canvas/SettingsPanel/Window/MusicBtn/MusicText"), "Music Off");
    EXPECT_FALSE(Saved().isSoundOn);
    // Checks the audio source itself, so that the music switch is known to reach the theme and not
    // just the save.
    EXPECT_TRUE(Obj("Services/SoundMusic/MainTheme")->GetComponent<AudioSource>()->mute);

    ASSERT_TRUE(Run("click Canvas/SettingsPanel/Window/LanguageBtn")) << err.str();
    EXPECT_FALSE(Shown("Canvas/SettingsPanel"));
    ASSERT_TRUE(Shown("Canvas/LanguagePanel"));
    ASSERT_TRUE(Run("click Canvas/LanguagePanel/Window/RussianBtn")) << err.str();
    Restart();
    EXPECT_FALSE(Saved().isSoundOn);
    EXPECT_FALSE(Saved().isMusicOn);
    ASSERT_TRUE(Run("click Canvas/SettingsButton")) << err.str();
    // The Russian captions for "off" prove two things at once: the language chosen before the
    // restart was kept, and so were both switches.
    EXPECT_EQ(TextOf("Canvas/SettingsPanel/Window/SoundBtn/SoundText"), "Звук выкл.");
    EXPECT_EQ(TextOf("Canvas/SettingsPanel/Window/MusicBtn/MusicText"), "Музыка выкл.");
}

// The panels are authored for the tall screen; on a wide one they shrink to stay whole on the screen.
TEST_F(SettingsPrompts, TheSettingsAndRatingPanelsStayWholeOnTallAndWideScreens) {
    struct Size {
        int w, h;
    };
    // One tall screen and two wide ones. 1280x600 has the least height and so asks for the most
    // shrinking.
    for (Size size : {Size{540, 960}, Size{1280, 720}, Size{1280, 600}}) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        EventSystem* events = EventSystem::Of(runner->engine());
        events->SetScreenSize(size.w, size.h);
        // Both panels are switched on directly, after the new size is set, so that they fit
        // themselves to that size.
        Obj("Canvas/SettingsPanel")->SetActive(true);
        Obj("Canvas/RateUsPrompt/Panel")->SetActive(true);
        ASSERT_TRUE(Run("advance 0.1"));
        // The rectangles below are read from the layout, so it is brought up to date after the
        // panels have had time to scale.
        events->Layout();
        for (const char* path :
             {"Canvas/SettingsPanel/Window", "Canvas/SettingsPanel/Window/PrivacyBtn",
              "Canvas/SettingsPanel/Window/CloseBtn", "Canvas/RateUsPrompt/Panel/Window"}) {
            const Rect r = RectTransform::Of(*Obj(path))->screenRect();
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.xMax() <= size.w && r.yMax() <= size.h)
                << path << " at " << r.x << "," << r.y << " " << r.width << "x" << r.height;
        }
        // The tall screen keeps the size it was drawn for.
        if (size.h == 960) {
            EXPECT_FLOAT_EQ(Obj("Canvas/SettingsPanel/Window")->transform().localScale().x, 1.0f);
        }
        // Hidden again so that the next size also starts with the panels being opened.
        Obj("Canvas/SettingsPanel")->SetActive(false);
        Obj("Canvas/RateUsPrompt/Panel")->SetActive(false);
    }
}

TEST_F(SettingsPrompts, TheRatingPromptOffersItselfAfterPlayAtMostOnceADayAndTwiceInAll) {
    RateUs& rate = *Comp<RateUs>("Canvas/RateUsPrompt");
    EXPECT_FLOAT_EQ(rate.timer.duration, RateUs::kPlaySeconds);
    Main& main = *SharedService<Main>();
    // Finishing a craft is the moment at which the prompt considers showing itself. The event is
    // raised with a null item, so no real crafting is needed.
    auto crafted = [&] { main.OnItemCrafted.Invoke(nullptr); };
    const std::string panel = "Canvas/RateUsPrompt/Panel";
    crafted();
    EXPECT_FALSE(Shown(panel)) << "not before the play time";
    // Replaces the long play time with one second, which the 1.1 s advance then passes.
    rate.timer.StartTimer(1.0f, 1); // the rest of the play time, shortened
    ASSERT_TRUE(Run("advance 1.1"));
    crafted();
    ASSERT_TRUE(Shown(panel));
    // Exact equality works because the run uses a simulated clock and no time is advanced between
    // the offer and this check.
    EXPECT_EQ(Saved().lastDateRateUsShown, Time::LocalNow());
    ASSERT_TRUE(Run("click " + panel + "/Window/CloseBtn")) << err.str();
    EXPECT_EQ(Saved().rateUsCount, 1);

    SimulatedClock& clock = *runner->engine().simulatedClock();
    // 23 hours after the first offer is still within the day. The next step adds 1.1 hours to
    // that, 24.1 in all, which is past it.
    clock.Set(Time::UtcNow().AddHours(23));
    crafted();
    EXPECT_FALSE(Shown(panel)) << "at most once a day";
    clock.Set(Time::UtcNow().AddHours(1.1));
    crafted();
    ASSERT_TRUE(Shown(panel));
    ASSERT_TRUE(Run("click " + panel + "/Window/CloseBtn")) << err.str();
    EXPECT_EQ(Saved().rateUsCount, 2);
    // Three days clear the daily limit, so what holds the prompt back here is the count of 2.
    clock.Set(Time::UtcNow().AddDays(3));
    crafted();
    EXPECT_FALSE(Shown(panel)) << "closed twice: never offered again";

    ASSERT_TRUE(Run("click Canvas/SettingsButton")) << err.str();
    ASSERT_TRUE(Run("click Canvas/SettingsPanel/Window/RateUsBtn")) << err.str();
    EXPECT_FALSE(Shown("Canvas/SettingsPanel"));
    EXPECT_TRUE(Shown(panel)) << "the settings button still opens it";
}

// A level may ask for a container to be open first: the moment the player has seen what opening gives.
TEST_F(SettingsPrompts, ARatingPromptTiedToAContainerWaitsUntilItIsOpen) {
    RateUs& rate = *Comp<RateUs>("Canvas/RateUsPrompt");
    rate.showRateUsContainer = Obj("World/Wrecked Car")->ref();
    auto* car = Comp<ILootContainer>("World/Wrecked Car");
    ASSERT_NE(car, nullptr);
    // The play time is made to run out first, so that the shut container is the one condition left
    // to hold the prompt back.
    rate.timer.StartTimer(0.5f, 1);
    ASSERT_TRUE(Run("advance 0.6"));
    const std::string panel = "Canvas/RateUsPrompt/Panel";
    SharedService<Main>()->OnItemCrafted.Invoke(nullptr);
    EXPECT_FALSE(Shown(panel)) << "the car is still shut";
    // Opens the car directly. The next craft event must then show the prompt without the timer
    // being started again.
    car->SetHackedState(true);
    SharedService<Main>()->OnItemCrafted.Invoke(nullptr);
    EXPECT_TRUE(Shown(panel));
}

TEST_F(SettingsPrompts, FiveStarsOpenTheStorePageAndHideTheRatingButtonFourOpenNothing) {
    auto browser = std::make_unique<RecordingBrowser>();
    // The reference is taken before the pointer is moved away. The browser object itself stays
    // where it is, now owned by the services, so the reference remains good for the checks below.
    RecordingBrowser& opened = *browser;
    Services().SetBrowser(std::move(browser));
    const std::string panel = "Canvas/RateUsPrompt/Panel";
    // Four stars go first, because five hide the settings button through which both rounds open
    // the panel.
    for (int stars : {4, 5}) {
        SCOPED_TRACE(stars);
        ASSERT_TRUE(Run("click Canvas/SettingsButton")) << err.str();
        ASSERT_TRUE(Run("click Canvas/SettingsPanel/Window/RateUsBtn")) << err.str();
        // This binds in the four-star round alone: the button must be disabled until a star is
        // picked. In the five-star round the expression is false whatever the button's state.
        EXPECT_FALSE(Comp<Button>(panel + "/Window/RateBtn")->interactable && stars == 4);
        // The star's name contains a space, so the path is quoted for the runner.
        ASSERT_TRUE(Run("click \"" + panel + "/Window/Stars/Star " + std::to_string(stars) + "\""))
            << err.str();
        EXPECT_TRUE(Comp<Button>(panel + "/Window/RateBtn")->interactable);
        ASSERT_TRUE(Run("click " + panel + "/Window/RateBtn")) << err.str();
        EXPECT_FALSE(Shown(panel));
        EXPECT_EQ(Saved().rateUsStarsCount, stars);
        // One rating already brings the count to 2, the number that closing the prompt twice
        // reaches, so a player who has rated is not asked again.
        EXPECT_EQ(Saved().rateUsCount, 2);
        EXPECT_EQ(opened.opened.size(), stars == 5 ? 1u : 0u);
    }
    EXPECT_EQ(opened.opened.at(0), "https://example.com/railhaven/store");
    ASSERT_TRUE(Run("click Canvas/SettingsButton")) << err.str();
    EXPECT_FALSE(Shown("Canvas/SettingsPanel/Window/RateUsBtn"));
}

TEST_F(SettingsPrompts, ADevelopersRunAsksNoConsentAndShowsNoStory) {
    EXPECT_FALSE(Shown("Canvas/ConsentPanel/Panel"));
    EXPECT_FALSE(Shown("Canvas/ConsentPanel/Loading"));
    EXPECT_FALSE(Shown("Canvas/StoryPanel/Pages"));
    // Consent is recorded as given although no panel was shown.
    EXPECT_TRUE(Saved().isGDRPAccepted) << "the consent service says it is not required";
}

// The same level started as a player would, with consent and story. Restart calls the virtual
// SetUp, so the second start has prompts on as well and a missing panel there is due to the save.
class PlayersFirstStart : public SettingsPrompts {
protected:
    void SetUp() override {
        // Set before the base SetUp, which starts the level with these options.
        prompts = true;
        SettingsPrompts::SetUp();
    }
};

TEST_F(PlayersFirstStart, ConsentIsAskedOnceAndThePolicyCanBeReadAgainWithoutTheAcceptStep) {
    ASSERT_TRUE(Shown("Canvas/ConsentPanel/Panel"));
    EXPECT_TRUE(Shown("Canvas/ConsentPanel/Panel/Window/AcceptBtn"));
    EXPECT_FALSE(Shown("Canvas/ConsentPanel/Loading")) << "the consent service has answered";
    ASSERT_TRUE(Run("click Canvas/ConsentPanel/Panel/Window/AcceptBtn")) << err.str();
    EXPECT_FALSE(Shown("Canvas/ConsentPanel/Panel"));
    EXPECT_TRUE(Saved().isGDRPAccepted);
    // The acceptance has to reach the consent service as well as the player settings.
    EXPECT_TRUE(static_cast<FixedConsent&>(Services().consent()).consentRecorded());
    // The story comes up once consent is given; it is clicked away before the restart.
    ASSERT_TRUE(Run("click Canvas/StoryPanel/Pages")) << err.str();
    Restart();
    EXPECT_FALSE(Shown("Canvas/ConsentPanel/Panel"));
    ASSERT_TRUE(Run("click Canvas/SettingsButton")) << err.str();
    ASSERT_TRUE(Run("click Canvas/SettingsPanel/Window/PrivacyBtn")) << err.str();
    EXPECT_TRUE(Shown("Canvas/ConsentPanel/Panel"));
    // When the policy is opened from the settings, the same panel offers a close button in place
    // of the accept step.
    EXPECT_FALSE(Shown("Canvas/ConsentPanel/Panel/Window/AcceptBtn"));
    ASSERT_TRUE(Run("click Canvas/ConsentPanel/Panel/Window/CloseBtn")) << err.str();
    EXPECT_FALSE(Shown("Canvas/ConsentPanel/Panel"));
}

TEST_F(PlayersFirstStart, TheStoryShowsOnceAtTheLevelsFirstStartAndHoldsTheMusicQuiet) {
    // The story waits behind the consent panel, so that has to be accepted first.
    ASSERT_TRUE(Run("click Canvas/ConsentPanel/Panel/Window/AcceptBtn")) << err.str();
    ASSERT_TRUE(Shown("Canvas/StoryPanel/Pages"));
    SoundMusic& sound = *runner->engine().scene().FindObjectOfType<SoundMusic>();
    // The theme is silenced through a temporary flag, which leaves the player's own music setting
    // alone. Closing the story lifts the mute.
    EXPECT_TRUE(sound.temporaryMuteMusic);
    EXPECT_TRUE(sound.mainThemeAudioSource()->mute);
    ASSERT_TRUE(Run("click Canvas/StoryPanel/Pages")) << err.str();
    EXPECT_FALSE(Shown("Canvas/StoryPanel/Pages"));
    EXPECT_FALSE(sound.mainThemeAudioSource()->mute);
    // The value is 0 after one story has been seen, so 0 does not mean that none was shown.
    EXPECT_EQ(Saved().comicsCount, 0);
    Restart();
    EXPECT_FALSE(Shown("Canvas/StoryPanel/Pages"));
}

} // namespace
} // namespace rh::test
