/*
 * Feeds reports by hand to an Input and checks the two views it gives of them: state that is
 * polled and the list of pointer events. Each test calls BeginFrame first, then reports changes,
 * then reads. The next BeginFrame drops the frame's flags, wheel and events, while held buttons,
 * keys and touches carry over.
 */
#include "platform/input/Input.h"

#include <gtest/gtest.h>

#include <vector>

namespace rh {
namespace {

// Keeps the order of the events, so comparing the result catches an extra, missing or misplaced
// event as well as a wrong one.
std::vector<PointerEventType> Types(const Input& in) {
    std::vector<PointerEventType> t;
    for (const PointerEvent& e : in.events())
        t.push_back(e.type);
    return t;
}

TEST(InputTest, PressAndReleaseInOneFrameReadAsBothAndKeepBothEvents) {
    Input in;
    in.BeginFrame();
    in.MouseButton(0, true, {10, 20});
    // The release repeats the position of the press, so it adds no second Move: three events, not
    // four.
    in.MouseButton(0, false, {10, 20});
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    // The held state tells how the frame ended, while the two flags remember both edges, so
    // polling code does not lose a click shorter than a frame.
    EXPECT_FALSE(in.GetMouseButton(0));
    // The position changed first, so the move comes before the press.
    EXPECT_EQ(Types(in), (std::vector{PointerEventType::Move, PointerEventType::Down, PointerEventType::Up}));
    EXPECT_EQ(in.mousePosition(), Vector2(10, 20));
}

TEST(InputTest, FrameFlagsLastOneFrameWhileHeldStateStays) {
    Input in;
    in.BeginFrame();
    in.MouseButton(1, true, {});
    in.KeyChange(Key::Space, true);
    in.MouseWheel(2.0f);
    in.BeginFrame();
    EXPECT_TRUE(in.GetMouseButton(1));
    EXPECT_FALSE(in.GetMouseButtonDown(1));
    EXPECT_TRUE(in.GetKey(Key::Space));
    EXPECT_FALSE(in.GetKeyDown(Key::Space));
    EXPECT_EQ(in.wheelDelta(), 0.0f);
    EXPECT_TRUE(in.events().empty());
}

TEST(InputTest, RepeatedReportsAndUnknownInputChangeNothing) {
    Input in;
    in.BeginFrame();
    in.KeyChange(Key::A, true);
    // Clears the flag set by the real press; without a new frame GetKeyDown would be true whether
    // or not the repeat is ignored.
    in.BeginFrame();
    in.KeyChange(Key::A, true); // key repeat while held
    EXPECT_FALSE(in.GetKeyDown(Key::A));
    in.KeyChange(Key::Unknown, true);
    in.KeyChange(Key::Count, true);
    EXPECT_FALSE(in.GetKey(Key::Unknown));
    // One number above the range and one below it: the report is dropped, the query answers false,
    // and no event is made.
    in.MouseButton(7, true, {});
    in.MouseButton(-1, true, {});
    EXPECT_FALSE(in.GetMouseButton(7));
    EXPECT_FALSE(in.GetMouseButton(-1));
    EXPECT_TRUE(in.events().empty());
}

TEST(InputTest, TouchGoesThroughItsPhasesAcrossFrames) {
    // One step is one frame of the same finger on the same Input, so the order of the steps
    // matters: each delta starts where the step before left the finger.
    struct Step {
        const char* what;
        void (*act)(Input&);
        TouchPhase phase;
        Vector2 delta;
    };
    const Step steps[] = {
        {"down and a move in the same frame",
         [](Input& i) {
             i.TouchDown(4, {0, 0});
             // The move counts towards the delta but leaves the phase at Began, or a reader
             // polling once a frame would miss the start of the touch.
             i.TouchMove(4, {3, 0});
         },
         TouchPhase::Began,
         {3, 0}},
        {"a frame without news", [](Input&) {}, TouchPhase::Stationary, {0, 0}},
        {"two moves",
         [](Input& i) {
             i.TouchMove(4, {5, 0});
             // The delta sums the moves of the frame: from (3, 0) over (5, 0) to (5, 6) is (2, 6),
             // not the (0, 6) of the last move alone.
             i.TouchMove(4, {5, 6});
         },
         TouchPhase::Moved,
         {2, 6}},
        {"lifted somewhere else",
         [](Input& i) {
             // Lifting at a new position still moves the finger, (9, 6) - (5, 6) = (4, 0), and the
             // touch stays listed for the frame it ends in.
             i.TouchUp(4, {9, 6});
         },
         TouchPhase::Ended,
         {4, 0}},
    };
    Input in;
    for (const Step& s : steps) {
        in.BeginFrame();
        s.act(in);
        ASSERT_EQ(in.touchCount(), 1) << s.what;
        EXPECT_EQ(in.touches()[0].phase, s.phase) << s.what;
        EXPECT_EQ(in.touches()[0].deltaPosition, s.delta) << s.what;
    }
    in.BeginFrame();
    EXPECT_EQ(in.touchCount(), 0) << "an ended touch is gone the next frame";
    in.TouchMove(4, {1, 1});
    EXPECT_TRUE(in.events().empty()) << "moves of a lifted finger are ignored";
}

TEST(InputTest, FingerReportedDownTwiceCancelsTheOldContact) {
    Input in;
    in.BeginFrame();
    in.TouchDown(1, {0, 0});
    in.BeginFrame();
    // No TouchUp came in between. The new contact replaces the old one, so the count stays 1, and
    // Cancel comes before Down so that it cannot be taken for the end of the new contact.
    in.TouchDown(1, {8, 8});
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Began);
    EXPECT_EQ(in.touches()[0].position, Vector2(8, 8));
    EXPECT_EQ(Types(in), (std::vector{PointerEventType::Cancel, PointerEventType::Down}));
}

TEST(InputTest, ReleaseAllLetsGoOfEverythingWithEvents) {
    Input in;
    in.BeginFrame();
    in.MouseButton(0, true, {1, 1});
    in.KeyChange(Key::Shift, true);
    in.TouchDown(2, {5, 5});
    in.BeginFrame();
    // Runs a frame after the presses, so the events are its own: the mouse ends with Up, the touch
    // with Cancel, and the key adds no pointer event.
    in.ReleaseAll();
    EXPECT_FALSE(in.GetMouseButton(0));
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    EXPECT_TRUE(in.GetKeyUp(Key::Shift));
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Canceled);
    EXPECT_EQ(Types(in), (std::vector{PointerEventType::Up, PointerEventType::Cancel}));
    EXPECT_EQ(in.events()[1].pointerId, 2);
    EXPECT_EQ(in.events()[0].pointerId, kMousePointer);
}

} // namespace
} // namespace rh
