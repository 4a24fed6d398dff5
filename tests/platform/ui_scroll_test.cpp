/*
 * Drives a ScrollRect with simulated pointer input: raycasts, clicks, drags and wheel turns over a
 * masked list of buttons. The results show in the content's anchored y, which grows as the list
 * scrolls down, in the entry a raycast hits, and in the "Ping" lines that clicked buttons leave in
 * the journal. Canvas units equal pixels here, so drag distances compare directly with content
 * positions.
 */
#include "UiTestKit.h"

#include "platform/ui/ScrollRect.h"

namespace rh::test {
namespace {

// A 400 x 300 view at (100, 100) with a masked list of `entries` buttons 100 high, top-aligned.
std::string List(int entries) {
    std::string children;
    for (int i = 0; i < entries; ++i) {
        // The name also goes into the button's target path, which is why the list has to be loaded
        // directly under Canvas. Each button pings its own entry, so the journal tells which one
        // was clicked.
        const std::string name = "Entry" + std::to_string(i);
        children +=
            (i ? "," : "") +
            Element(
                name,
                "\"anchorMin\": [0, 1], \"anchorMax\": [1, 1], \"pivot\": [0.5, 1], \"anchoredPosition\": "
                "[0, " +
                    std::to_string(-100 * i) + "], \"sizeDelta\": [0, 100]",
                R"({"type": "Image"}, {"type": "UiProbe"}, {"type": "Button", "onClick": [{"target":
                            "Canvas/View/Content/)" +
                    name + R"(", "method": "Ping"}]})");
    }
    return Element(
        "View",
        "\"anchorMin\": [0, 0], \"anchorMax\": [0, 0], \"pivot\": [0, 0], \"anchoredPosition\": [100, 100], "
        "\"sizeDelta\": [400, 300]",
        R"({"type": "Image"}, {"type": "RectMask"}, {"type": "ScrollRect", "content": "Canvas/View/Content"})",
        Element("Content",
                "\"anchorMin\": [0, 1], \"anchorMax\": [1, 1], \"pivot\": [0.5, 1], \"sizeDelta\": [0, " +
                    std::to_string(100 * entries) + "]",
                "", children));
}

std::string NameOf(Graphic* g) {
    return g ? g->gameObject().name() : "none";
}

class UiScroll : public UiTest {
protected:
    ScrollRect* Scroll() { return Get<ScrollRect>("Canvas/View"); }
    float ContentY() { return Rt("Canvas/View/Content")->anchoredPosition.y; }
};

TEST_F(UiScroll, EntriesOutOfViewTakeNoPointer) {
    LoadCanvas(List(10));
    // Unscrolled, the top of Entry i is at 400 - 100 * i: y = 350 falls in Entry0 (300 to 400) and
    // 150 in Entry2 (100 to 200), while Entry3 (0 to 100) lies wholly below the view's lower edge
    // at 100.
    EXPECT_EQ(NameOf(events->Raycast({300, 350})), "Entry0");
    EXPECT_EQ(NameOf(events->Raycast({300, 150})), "Entry2");
    EXPECT_EQ(NameOf(events->Raycast({300, 50})), "none") << "Entry3 lies there, below the view";
    Click({300, 50});
    EXPECT_EQ(journal().Count("Ping Entry3"), 0);
}

TEST_F(UiScroll, DraggingTheListScrollsItWithinItsEndsAndClicksNothing) {
    LoadCanvas(List(10));
    Drag({300, 350}, {300, 550}); // 200 up: two entries further down come into view
    // The full 200 pixels count; no distance is lost to telling a drag from a click.
    EXPECT_FLOAT_EQ(ContentY(), 200.0f);
    EXPECT_EQ(journal().WithPrefix("Ping").size(), 0u) << "the press on Entry0 became a drag";
    EXPECT_EQ(NameOf(events->Raycast({300, 350})), "Entry2");
    Click({300, 350});
    EXPECT_EQ(journal().Count("Ping Entry2"), 1);

    Drag({300, 150}, {300, 5150});
    // Content 1000 high in a view of 300 can scroll 1000 - 300 = 700. The normalized position runs
    // the other way, 1 at the top and 0 at the bottom, so 0.5 below gives 350.
    EXPECT_FLOAT_EQ(ContentY(), 700.0f) << "the last entry stops at the bottom of the view";
    EXPECT_FLOAT_EQ(Scroll()->verticalNormalizedPosition(), 0.0f);
    Drag({300, 350}, {300, -4000});
    EXPECT_FLOAT_EQ(ContentY(), 0.0f) << "the first entry stops at the top";
    EXPECT_FLOAT_EQ(Scroll()->verticalNormalizedPosition(), 1.0f);

    Scroll()->SetVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(ContentY(), 350.0f);
}

TEST_F(UiScroll, AShortListStaysAtTheTop) {
    LoadCanvas(List(2));
    // Two entries are 200 high in a view of 300, which leaves nothing to scroll in either
    // direction.
    Drag({300, 350}, {300, 600});
    EXPECT_FLOAT_EQ(ContentY(), 0.0f);
    Drag({300, 350}, {300, 100});
    EXPECT_FLOAT_EQ(ContentY(), 0.0f);
}

TEST_F(UiScroll, TheWheelScrollsTheListUnderTheMouseAndOtherwiseReachesTheWorld) {
    LoadCanvas(List(10));
    events->PointerMove(kMousePointer, {300, 250});
    events->Wheel(-2); // towards the player: what is below comes up
    EXPECT_FLOAT_EQ(ContentY(), 80.0f);
    // A turn used by the list is not left in wheelDelta. With the mouse at (800, 800), outside the
    // view, the turn stays there to be read and the list keeps its 80.
    EXPECT_EQ(events->wheelDelta(), 0.0f);
    events->PointerMove(kMousePointer, {800, 800});
    events->Wheel(1);
    EXPECT_FLOAT_EQ(ContentY(), 80.0f);
    EXPECT_EQ(events->wheelDelta(), 1.0f);
}

} // namespace
} // namespace rh::test
