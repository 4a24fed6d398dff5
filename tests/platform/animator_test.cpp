/*
 * Drives an Animator inside a real Engine with an AnimationSystem and checks which state it is in
 * and when clip events reach a component on the same object. Each test feeds its states as JSON to
 * Author, sets bools or triggers, then calls engine.Advance, and reads the results only after
 * frames have run. EventReceiver sits beside the Animator and is found by method name, through the
 * names its Methods function lists.
 */
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/io/Log.h"
#include "platform/reflect/TypeRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace rh {
namespace {

// A power of two, so frame times add up without rounding: 0.5 s is exactly 32 frames, and a clip
// end falls on a frame rather than near one.
constexpr double kFrame = 1.0 / 64.0;

// Stands in for a survivor's visual-effects component: records when the clip events arrive.
class EventReceiver : public Component {
public:
    // Keeps the time of each call, not just a count, so a test can check when an event arrived.
    void ShowWoodChopVFX() { chops.push_back(Time::GameTime()); }
    void ShowPickUpVFX() { ++pickUps; }
    static void Methods(MethodBuilder<EventReceiver>& m) {
        m("ShowWoodChopVFX", &EventReceiver::ShowWoodChopVFX);
        m("ShowPickUpVFX", &EventReceiver::ShowPickUpVFX);
    }
    std::vector<double> chops;
    int pickUps = 0;
};

class AnimatorTest : public ::testing::Test {
protected:
    // Runs once before the first test, so the fixture's constructor can be repeated for each test
    // without registering the type again.
    static void SetUpTestSuite() {
        TypeRegistry::Instance().RegisterComponent<EventReceiver>("AnimatorTestReceiver");
    }

    AnimatorTest() {
        engine.AddSystem(std::make_unique<AnimationSystem>());
        GameObject* o = engine.scene().CreateGameObject("Survivor");
        receiver = o->AddComponent<EventReceiver>();
        animator = o->AddComponent<Animator>();
    }

    void Author(const char* json) {
        ReadContext ctx("survivor.json", nullptr);
        ReadFields(Json::parse(json), *animator, ctx, {"type", "enabled"});
        ASSERT_TRUE(ctx.ok()) << ctx.errors().front();
    }

    // The raw pointers below lead to components in this engine's scene, so they must not be used
    // once it is gone.
    Engine engine{EngineOptions{}};
    EventReceiver* receiver = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, LoopingClipEventFiresOncePerLoopAtItsTimeScaledBySpeed) {
    Author(R"({"states": [
        {"name": "Idle"},
        {"name": "Chop", "clip": {"length": 1.2, "loop": true,
                                  "events": [{"time": 0.5, "function": "ShowWoodChopVFX"}]},
         "when": {"bool": "Chop"}}]})");
    animator->speed = 2.0f;
    animator->SetBool("Chop", true);
    engine.Advance(3.0, kFrame); // 6 s of clip: loops hit 0.5, 1.7, 2.9, 4.1, 5.3

    EXPECT_EQ(animator->currentStateName(), "Chop");
    // The sixth event would be due at clip time 6.5, past the 6 s played. The count is a fatal
    // check so the loop below judges a complete list.
    ASSERT_EQ(receiver->chops.size(), 5u);
    for (size_t i = 0; i < receiver->chops.size(); ++i) {
        // Delivered in the frame whose clip span holds the event time.
        double due = (0.5 + 1.2 * static_cast<double>(i)) / 2.0;
        // For i = 1 the event is due at (0.5 + 1.2) / 2 = 0.85 s. Frames end at multiples of 1/64,
        // so it arrives at 55/64 = 0.859, inside the one-frame allowance.
        EXPECT_GE(receiver->chops[i], due - 1e-9) << i;
        EXPECT_LE(receiver->chops[i], due + kFrame + 1e-9) << i;
    }
}

TEST_F(AnimatorTest, TriggerIsConsumedAndItsClipPlaysThroughOnce) {
    Author(R"({"defaultState": "Idle", "states": [
        {"name": "Idle"},
        {"name": "PickUp", "clip": {"length": 0.5, "events": [{"time": 0.5, "function": "ShowPickUpVFX"}]},
         "when": {"trigger": "PickUp"}}]})");
    engine.Advance(kFrame, kFrame);
    EXPECT_EQ(animator->currentStateName(), "Idle");

    animator->SetTrigger("PickUp");
    // One frame is enough both to enter the state and to use up the trigger.
    engine.Advance(kFrame, kFrame);
    EXPECT_EQ(animator->currentStateName(), "PickUp");
    EXPECT_FALSE(animator->IsTriggerSet("PickUp"));

    // The event time equals the clip length, so it must still fire on the frame that ends the clip
    // and returns to Idle.
    engine.Advance(0.5, kFrame); // the clip reaches its end, where the event sits
    EXPECT_EQ(receiver->pickUps, 1);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    engine.Advance(1.0, kFrame);
    EXPECT_EQ(receiver->pickUps, 1);

    animator->SetTrigger("PickUp");
    engine.Advance(0.25, kFrame);
    animator->SetTrigger("PickUp"); // fired again mid-clip: starts over
    // Together the two quarters make 0.5 s, the whole clip. Without the restart the event would
    // have fired here and the count would be 2.
    engine.Advance(0.25, kFrame);
    EXPECT_EQ(animator->currentStateName(), "PickUp");
    EXPECT_EQ(receiver->pickUps, 1);
    engine.Advance(0.5, kFrame);
    EXPECT_EQ(receiver->pickUps, 2);

    animator->ResetTrigger("PickUp");
    animator->SetTrigger("PickUp");
    // Cleared before any frame has run, so the animator never sees the trigger.
    animator->ResetTrigger("PickUp");
    engine.Advance(kFrame, kFrame);
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, BoolsSwitchStatesAndAStateHoldsWhileItsBoolIsTrue) {
    Author(R"({"states": [
        {"name": "Idle"},
        {"name": "Run", "when": {"bool": "Run"}},
        {"name": "Chop", "when": {"bool": "Chop"}}]})");
    struct Step {
        const char* set;
        bool value;
        const char* state;
    };
    // The steps share one animator, so each row starts from the bools and state the row before it
    // left. In the fourth, Chop is still true from the third and takes over once Run is cleared.
    const Step steps[] = {
        {"Run", false, "Idle"}, {"Run", true, "Run"},    {"Chop", true, "Run"}, // Run holds while true
        {"Run", false, "Chop"}, {"Chop", false, "Idle"},
    };
    for (const auto& s : steps) {
        animator->SetBool(s.set, s.value);
        engine.Advance(kFrame, kFrame);
        EXPECT_EQ(animator->currentStateName(), s.state) << s.set << "=" << s.value;
    }
}

TEST_F(AnimatorTest, DisabledAnimatorsAndEventsWithoutReceiversAreHandled) {
    Author(R"({"states": [{"name": "Swing", "clip": {"length": 1, "loop": true,
                                                      "events": [{"time": 0.1, "function": "NoSuchMethod"}]}}]})");
    animator->SetEnabled(false);
    engine.Advance(0.5, kFrame);
    // An exact zero shows that no time at all was added while disabled.
    EXPECT_EQ(animator->stateTime(), 0.0);

    animator->SetEnabled(true);
    Log::Capture log;
    engine.Advance(0.5, kFrame);
    // Half a second of a one-second loop passes the event at 0.1 once, hence a single error.
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.Contains("NoSuchMethod"));
}

} // namespace
} // namespace rh
