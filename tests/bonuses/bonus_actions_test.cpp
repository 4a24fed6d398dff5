// The invite and double-speed bonuses on the shipped first level: their buttons, captions, durations,
// cooldowns, and the invited helpers leaving (and never coming back from the save).
#include "../ui/LevelRunTest.h"
#include "bonuses/AdsHandler.h"
#include "core/world/Main.h"
#include "economy/ItemImprovement.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "survivors/AbstractResourceCollector.h"

#include <gtest/gtest.h>

namespace rh::test {
namespace {

// Plays the two timed bonuses through the runner's own commands (click, advance, save, load) and
// then reads the result off the scene objects and services. Each test calls BuildWorkbench,
// because both buttons stay hidden until that event has fired. From there a test clicks a button
// or lets the bot do it, advances the time and compares survivors, captions and button states.
// These paths are also the roots of the child lookups, such as "/Caption" and "/Duration".
constexpr const char* kInvite = "Canvas/BonusButtons/InviteButton";
constexpr const char* kSpeed = "Canvas/BonusButtons/SpeedButton";

class BonusRun : public LevelRunTest {
protected:
    void SetUp() override {
        LevelRunTest::SetUp();
        // An ASSERT that fails in the base SetUp only leaves that function, so without this check
        // the lookup below would run on a level that never started.
        if (HasFatalFailure())
            return;
        ads = SharedService<AdsHandler>();
        ASSERT_NE(ads, nullptr);
    }
    // The workbench's first assembly completes, which offers both bonuses.
    void BuildWorkbench() {
        auto* w = Comp<ItemImprovement>("Craft/Workbench");
        // The level is set before the event fires, so whatever listens already finds a built
        // workbench. No craft timer has to run out for this.
        w->level = 1;
        w->OnAssemblingComplete.Invoke();
        ASSERT_TRUE(Run("advance 0.1"));
    }
    // Main is looked up afresh on each call, so the count stays right after a load. The camp has 3
    // survivors of its own, and one invited helper makes it 4.
    int Survivors() { return static_cast<int>(SharedService<Main>()->resourceCollectorsList.size()); }
    std::string Caption(const char* button) {
        return Obj(std::string(button) + "/Caption")->GetComponent<Text>()->text;
    }
    AdsHandler* ads = nullptr;
};

TEST_F(BonusRun, BothButtonsWaitForTheWorkbench) {
    EXPECT_FALSE(Obj(kInvite)->activeSelf());
    EXPECT_FALSE(Obj(kSpeed)->activeSelf());
    BuildWorkbench();
    EXPECT_TRUE(Obj(kInvite)->activeSelf());
    EXPECT_TRUE(Obj(kSpeed)->activeSelf());
    EXPECT_EQ(Caption(kInvite), "Invite");
    EXPECT_EQ(Caption(kSpeed), "2X SPEED");
    EXPECT_EQ(Obj(std::string(kInvite) + "/Count")->GetComponent<Text>()->text, "1X")
        << "0.3 × 3, rounded up";
    EXPECT_EQ(Obj(std::string(kSpeed) + "/Duration")->GetComponent<Text>()->text, "5 min");
}

TEST_F(BonusRun, InvitedHelpersStayForTheirTimeThenLeaveAndTheButtonWaitsItsCooldown) {
    BuildWorkbench();
    ASSERT_TRUE(Run(std::string("click \"") + kInvite + "\"")) << err.str();
    EXPECT_EQ(Survivors(), 4);
    ASSERT_EQ(ads->invitedHumansList.size(), 1u);
    ASSERT_TRUE(Run("advance 60"));
    // Only the leading two characters are compared, which leaves the rest of the countdown free to
    // differ by a tick.
    EXPECT_EQ(Caption(kInvite).substr(0, 2), "01") << "the stay's remaining time: " << Caption(kInvite);
    // During the stay the button remains visible as a countdown but takes no click; it is hidden
    // only once the cooldown starts.
    EXPECT_FALSE(Obj(kInvite)->GetComponent<Button>()->IsInteractable());

    // Now 121 s after the click, by which time the stay must be over.
    ASSERT_TRUE(Run("advance 61"));
    EXPECT_EQ(Survivors(), 3) << "the helper left the work";
    EXPECT_FALSE(Obj(kInvite)->activeSelf()) << "cooling down";
    ASSERT_TRUE(Run("advance 120"));
    EXPECT_TRUE(ads->invitedHumansList.empty()) << "the helper walked away";
    // 120 + 200 = 320 s have passed since the check that found the button hidden, which covers the
    // whole 300 s cooldown.
    ASSERT_TRUE(Run("advance 200"));
    EXPECT_TRUE(Obj(kInvite)->activeSelf()) << "offered again 300 s after";
    EXPECT_TRUE(Obj(kInvite)->GetComponent<Button>()->IsInteractable());
}

TEST_F(BonusRun, AHelperWhoseInvitationEndsWhileCarryingDeliversTheLoadBeforeItLeaves) {
    BuildWorkbench();
    ASSERT_TRUE(Run(std::string("click \"") + kInvite + "\"")) << err.str();
    ASSERT_EQ(ads->invitedHumansList.size(), 1u);
    auto* helper = ads->invitedHumansList.front().Get();
    // The camp fetches material into its yard; the helper with it.
    ASSERT_TRUE(AdvanceUntil([&] { return helper->backpackCollectedCount > 0; }, 90, 0.1)) << "it carries";
    // The raw pointer must not be used once the helper is destroyed. This Ref gives null from then
    // on, which is how the wait below notices that it has gone.
    const Ref<AbstractResourceCollector> watched = helper->RefAs<AbstractResourceCollector>();

    // Called directly so that the stay ends while the helper has a load; waiting for the timer
    // could catch it empty-handed.
    ads->SetInviteHumanBtnEnableOnStart(); // what the end of the stay runs
    EXPECT_EQ(Survivors(), 4) << "still one of the camp while it carries the camp's load";
    ASSERT_TRUE(AdvanceUntil([&] { return !watched.Get(); }, 240, 0.5)) << "it leaves";
    EXPECT_EQ(Survivors(), 3);
    // The camp's checks after every tick (at the end of each test) find no load lost with it.
}

TEST_F(BonusRun, OfferedButtonsHopForAttentionAndComeBackToTheirPlace) {
    BuildWorkbench();
    auto* rect = Comp<RectTransform>(kSpeed);
    // The resting height is read as soon as the button is offered, so the first hop must not have
    // begun by then.
    const float rest = rect->anchoredPosition.y;
    ASSERT_TRUE(AdvanceUntil([&] { return rect->anchoredPosition.y > rest + 10; }, 6, 0.05)) << "it hops";
    EXPECT_LE(rect->anchoredPosition.y, rest + AdsHandler::kBounceHeight + 0.01f);
    // Exact equality is meant: a landing that was only nearly right would let the button creep
    // away over many hops.
    ASSERT_TRUE(AdvanceUntil([&] { return rect->anchoredPosition.y == rest; }, 1, 0.05)) << "and lands";
    ASSERT_TRUE(Run("advance 3"));
    EXPECT_EQ(rect->anchoredPosition.y, rest) << "then rests a while";
}

TEST_F(BonusRun, TheBotInvitesHelpersWhenOffered) {
    BuildWorkbench();
    ASSERT_TRUE(Run("autoplay 6")) << err.str();
    EXPECT_NE(out.str().find("bot: invite 1 helpers"), std::string::npos) << out.str();
    EXPECT_EQ(ads->invitedHumansList.size(), 1u);
}

TEST_F(BonusRun, InvitedHelpersAreNotRestoredFromTheSave) {
    BuildWorkbench();
    ASSERT_TRUE(Run(std::string("click \"") + kInvite + "\"")) << err.str();
    // Without a helper present at the moment of saving, the final count of 3 would prove nothing.
    ASSERT_EQ(Survivors(), 4);
    ASSERT_TRUE(Run("save")) << err.str();
    ASSERT_TRUE(Run("load")) << err.str();
    ASSERT_TRUE(Run("advance 1"));
    EXPECT_EQ(Survivors(), 3);
}

TEST_F(BonusRun, SpeedDoublesThePaceHalvesARunningAssemblyAndComesBackAfterItsCooldown) {
    BuildWorkbench();
    auto* backpack = Comp<ItemImprovement>("Craft/Backpack");
    // Started by hand with 40 s so that an assembly is under way at the click; doubling the speed
    // must leave about 20 s of it.
    backpack->craftTimer.StartTimer(40, 1);
    ASSERT_TRUE(Run(std::string("click \"") + kSpeed + "\"")) << err.str();
    EXPECT_FLOAT_EQ(SharedService<Main>()->speedMultiplayer, 2);
    EXPECT_NEAR(backpack->craftTimer.GetRemainSeconds(), 20, 0.05);
    // One second more than the 5 minutes (300 s) the button promised.
    ASSERT_TRUE(Run("advance 301"));
    EXPECT_FLOAT_EQ(SharedService<Main>()->speedMultiplayer, 1) << "the bonus lasts 300 s";
    EXPECT_FALSE(Obj(kSpeed)->activeSelf());
    ASSERT_TRUE(Run("advance 301"));
    ASSERT_TRUE(Obj(kSpeed)->activeSelf()) << "offered again after the cooldown";
    EXPECT_EQ(Obj(std::string(kSpeed) + "/Duration")->GetComponent<Text>()->text, "6 min")
        << "the next one lasts a minute longer";
}

} // namespace
} // namespace rh::test
