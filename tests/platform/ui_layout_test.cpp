/*
 * Pins down how a layout pass turns anchors, pivot, anchored position, size and scale into pixel
 * rectangles, and which elements of the tree it reaches. A table covers single elements; separate
 * tests cover nesting, scaling by reference resolution, placement by screen point and changes to
 * the tree. They load a JSON canvas, change objects or fields, and run events->Layout() so that
 * the change reaches the rectangles. The origin is the bottom-left corner of the screen, which is
 * 1080 x 1920 unless a test sets another size.
 */
#include "../TestCaseNames.h"
#include "UiTestKit.h"

namespace rh::test {
namespace {

struct LayoutCase {
    const char* what;
    float canvasScale;
    // JSON members for the RectTransform. An empty string leaves the defaults, which the table
    // shows to be centre anchors, a centre pivot and a size of 100 x 100.
    std::string rect;
    Vector3 localScale;
    Rect expected; // pixels
};

class UiLayout : public UiTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(UiLayout, AnchorsPivotPositionSizeAndScalesGiveTheScreenRectangle) {
    const LayoutCase& c = GetParam();
    LoadCanvas(Element("E", c.rect), c.canvasScale);
    // The scale is set on the loaded object and not through the JSON, so another pass has to run
    // before the rectangle is read.
    At("Canvas/E")->transform().SetLocalScale(c.localScale);
    events->Layout();
    const Rect r = Rt("Canvas/E")->screenRect();
    EXPECT_NEAR(r.x, c.expected.x, 1e-3f) << c.what;
    EXPECT_NEAR(r.y, c.expected.y, 1e-3f) << c.what;
    EXPECT_NEAR(r.width, c.expected.width, 1e-3f) << c.what;
    EXPECT_NEAR(r.height, c.expected.height, 1e-3f) << c.what;
}

const Vector3 kOne{1, 1, 1};
// Size is the anchor span plus sizeDelta, times the scales: with margins the width is 1080 - 40 =
// 1040, and the centre pivot leaves 20 on either side. At canvas scale 2 the centre moves by 10 x
// 2 to x = 560, and the 200 pixel box starts at 560 - 100 = 460. Local scale keeps the pivot
// fixed: half the width about the centre starts at 540 - 25 = 515, while a corner pivot leaves the
// corner at (100, 100).
INSTANTIATE_TEST_SUITE_P(
    Table, UiLayout,
    ::testing::Values(LayoutCase{"centred by default", 1, "", kOne, {490, 910, 100, 100}},
                      LayoutCase{"stretched over the parent",
                                 1,
                                 "\"anchorMin\": [0, 0], \"anchorMax\": [1, 1], \"sizeDelta\": [0, 0]",
                                 kOne,
                                 {0, 0, 1080, 1920}},
                      LayoutCase{"bottom-left corner",
                                 1,
                                 "\"anchorMin\": [0, 0], \"anchorMax\": [0, 0], \"pivot\": [0, 0], "
                                 "\"anchoredPosition\": [10, 20], "
                                 "\"sizeDelta\": [200, 50]",
                                 kOne,
                                 {10, 20, 200, 50}},
                      LayoutCase{"top-right corner, inset",
                                 1,
                                 "\"anchorMin\": [1, 1], \"anchorMax\": [1, 1], \"pivot\": [1, 1], "
                                 "\"anchoredPosition\": [-10, -10], \"sizeDelta\": [100, 40]",
                                 kOne,
                                 {970, 1870, 100, 40}},
                      LayoutCase{"stretched across with margins",
                                 1,
                                 "\"anchorMin\": [0, 0.5], \"anchorMax\": [1, 0.5], \"sizeDelta\": [-40, 80]",
                                 kOne,
                                 {20, 920, 1040, 80}},
                      LayoutCase{"canvas scale 2: canvas units are two pixels",
                                 2,
                                 "\"anchoredPosition\": [10, 0]",
                                 kOne,
                                 {460, 860, 200, 200}},
                      LayoutCase{"scaled about a corner pivot",
                                 1,
                                 "\"anchorMin\": [0, 0], \"anchorMax\": [0, 0], \"pivot\": [0, 0], "
                                 "\"anchoredPosition\": [100, 100], "
                                 "\"sizeDelta\": [50, 50]",
                                 Vector3{2, 2, 1},
                                 {100, 100, 100, 100}},
                      LayoutCase{"scaled about the centre", 1, "", Vector3{0.5f, 2, 1}, {515, 860, 50, 200}}),
    NamedBy<&LayoutCase::what>());

TEST_F(UiTest, ChildrenLieInTheirParentsScaledRectangle) {
    LoadCanvas(Element(
        "P",
        "\"anchorMin\": [0, 0], \"anchorMax\": [0, 0], \"pivot\": [0, 0], \"anchoredPosition\": [100, "
        "100], \"sizeDelta\": [200, 200]",
        "",
        Element("Fill", "\"anchorMin\": [0, 0], \"anchorMax\": [1, 1], \"sizeDelta\": [0, 0]") + "," +
            Element("Dot", "\"sizeDelta\": [20, 20]")));
    At("Canvas/P")->transform().SetLocalScale({0.5f, 0.5f, 1});
    events->Layout();
    EXPECT_EQ(Rt("Canvas/P")->screenRect(), Rect(100, 100, 100, 100));
    EXPECT_EQ(Rt("Canvas/P/Fill")->screenRect(), Rect(100, 100, 100, 100));
    // Dot's centre is the middle of P's scaled box, 100 + 50 = 150, and its 20 units shrink to 10
    // pixels, so it starts at 145.
    EXPECT_EQ(Rt("Canvas/P/Dot")->screenRect(), Rect(145, 145, 10, 10));
    // A parent is numbered before its children, and siblings follow in their listed order.
    EXPECT_LT(Rt("Canvas/P")->drawOrder(), Rt("Canvas/P/Fill")->drawOrder());
    EXPECT_LT(Rt("Canvas/P/Fill")->drawOrder(), Rt("Canvas/P/Dot")->drawOrder());
}

TEST_F(UiTest, AReferenceResolutionScalesTheCanvasWithTheScreen) {
    // At 1080 x 1080 the width ratio is 1080 / 540 = 2 and the height ratio 1080 / 960 = 1.125;
    // match 0 takes the first and match 1 the second. Halfway, the scale is their geometric mean,
    // sqrt(2 x 1.125) = 1.5, not the average 1.5625. At 1080 x 1920 both ratios are 2, so the
    // match changes nothing.
    struct Case {
        int width, height;
        float match;
        float scale;
    } cases[] = {{1080, 1920, 0, 2},
                 {1080, 1920, 1, 2},
                 {1080, 1080, 0, 2},
                 {1080, 1080, 1, 1.125f},
                 {1080, 1080, 0.5f, 1.5f}};
    Load(R"({"name": "Ui", "objects": [{"name": "Canvas", "components": [{"type": "RectTransform"},
        {"type": "Canvas", "referenceResolution": [540, 960]}],
        "children": [{"name": "Full", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
        "anchorMax": [1, 1], "sizeDelta": [0, 0]}]}]}]})",
         "Ui");
    auto* canvas = Get<Canvas>("Canvas");
    for (const Case& c : cases) {
        canvas->matchWidthOrHeight = c.match;
        events->SetScreenSize(c.width, c.height);
        events->Layout();
        EXPECT_NEAR(canvas->scaleFactor, c.scale, 1e-4f)
            << c.width << "x" << c.height << " match " << c.match;
        // The canvas measures screen size over scale in its own units, for example 1080 / 1.5 =
        // 720, so a stretched child covers the screen at whatever scale results.
        EXPECT_EQ(Rt("Canvas/Full")->screenRect(),
                  Rect(0, 0, static_cast<float>(c.width), static_cast<float>(c.height)));
    }
}

TEST_F(UiTest, SettingAScreenPositionPutsThePivotThere) {
    LoadCanvas(Element("Holder",
                       "\"anchorMin\": [0, 0], \"anchorMax\": [0, 0], \"pivot\": [0, 0], "
                       "\"anchoredPosition\": [40, 40], \"sizeDelta\": [400, 400]",
                       "",
                       Element("Badge", "\"anchorMin\": [1, 1], \"anchorMax\": [1, 1], \"pivot\": [0.5, 0], "
                                        "\"sizeDelta\": [60, 30]")),
               2);
    RectTransform* badge = Rt("Canvas/Holder/Badge");
    // The point is in pixels, the offset in canvas units. Badge hangs from Holder's top-right
    // corner at (880, 880), so staying at (300, 550) through a later pass takes an anchored
    // position of (300 - 880) / 2 = -290 and (550 - 880) / 2 = -165.
    badge->SetScreenPosition({300, 500}, {0, 25});
    EXPECT_NEAR(badge->ScreenPivot().x, 300, 1e-3f);
    EXPECT_NEAR(badge->ScreenPivot().y, 550, 1e-3f); // 25 canvas units are 50 pixels
    events->Layout();                                // the next pass keeps it there
    EXPECT_NEAR(badge->ScreenPivot().y, 550, 1e-3f);
    // The pivot is the middle of the bottom edge, so the 120 pixel wide box starts at 300 - 60 =
    // 240.
    EXPECT_EQ(badge->screenRect(), Rect(240, 550, 120, 60));
}

// Each element keeps the list of elements it lays out between passes; every way the tree can change must
// show in the next pass.
TEST_F(UiTest, EveryChangeToTheTreeShowsInTheNextPass) {
    LoadCanvas(
        Element("P",
                "\"anchorMin\": [0, 0], \"anchorMax\": [0, 0], \"pivot\": [0, 0], \"sizeDelta\": [200, 200]",
                "", Element("A", "\"sizeDelta\": [20, 20]")) +
        "," +
        Element("Q", "\"anchorMin\": [1, 1], \"anchorMax\": [1, 1], \"pivot\": [1, 1], "
                     "\"sizeDelta\": [100, 100]"));
    events->Layout();
    // Runs a pass itself and tells whether that pass reached the element, since one left out keeps
    // its old number. It reads through the pointer, so it must not be given an element that has
    // been freed.
    auto laidOutAt = [&](RectTransform* rt) {
        const int before = rt->drawOrder();
        events->Layout();
        return rt->drawOrder() != before; // each pass numbers the elements it reaches afresh
    };
    RectTransform* a = Rt("Canvas/P/A");
    ASSERT_TRUE(laidOutAt(a));

    At("Canvas/P/A")->SetActive(false);
    EXPECT_FALSE(laidOutAt(a)) << "switched off";
    At("Canvas/P/A")->SetActive(true);
    EXPECT_TRUE(laidOutAt(a)) << "switched back on";

    // A keeps its own rectangle values, not its place on the screen, so its centre anchors now put
    // it in the middle of Q, at (1030, 1870).
    At("Canvas/P/A")->SetParent(At("Canvas/Q"), false);
    events->Layout();
    EXPECT_EQ(a->screenRect().center(), Rt("Canvas/Q")->screenRect().center()) << "moved under Q";

    GameObject* plain = scene().CreateGameObject("Plain", At("Canvas/P"));
    GameObject* b = scene().CreateGameObject("B", plain);
    RectTransform* rb = b->AddComponent<RectTransform>();
    rb->sizeDelta = {10, 10};
    events->Layout();
    EXPECT_EQ(rb->screenRect().center(), Rt("Canvas/P")->screenRect().center())
        << "added under a plain node, laid out in P's space";

    // Destroys the component, not its object B. The pointer may still be read until the frame
    // below frees it.
    scene().Destroy(rb);
    EXPECT_FALSE(laidOutAt(rb)) << "destroyed, not yet freed";
    engine->Frame(kFrame); // freed: the next pass must not reach it
    // Nothing is expected of the result: rb dangles by now, and the point is that the pass runs
    // through without using it.
    events->Layout();
}

} // namespace
} // namespace rh::test
