/*
 * Loads canvases from JSON and checks where a LayoutGroup puts its children, reading the screen
 * rectangles that a layout pass produced. After a child is shown or hidden, the tests run
 * events->Layout() again before they read, because the group closes up or makes room in that pass.
 * Expected values are pixels with y pointing up, on a screen 1920 high.
 */
#include "UiTestKit.h"

namespace rh::test {
namespace {

std::string Block(const std::string& name, const std::string& size, bool active = true) {
    return Element(name, "\"sizeDelta\": " + size, R"({"type": "Image"})", "", active);
}

TEST_F(UiTest, AVerticalGroupStacksTheShownChildrenAndFitsItsHeightToThem) {
    LoadCanvas(Element(
        "Panel",
        "\"anchorMin\": [0, 1], \"anchorMax\": [0, 1], \"pivot\": [0, 1], \"anchoredPosition\": [20, "
        "-20], \"sizeDelta\": [300, 0]",
        R"({"type": "LayoutGroup", "spacing": 5, "paddingTop": 10, "paddingBottom": 10,
                           "fitContent": true})",
        Block("A", "[280, 50]") + "," + Block("B", "[280, 30]", false) + "," + Block("C", "[280, 40]")));
    const float top = 1920 - 20;
    // Padding 10 + A 50 + spacing 5 + C 40 + padding 10 = 115: inactive B adds neither its 30 nor
    // a second gap.
    EXPECT_FLOAT_EQ(Rt("Canvas/Panel")->screenRect().height, 115.0f);
    EXPECT_FLOAT_EQ(Rt("Canvas/Panel/A")->screenRect().yMax(), top - 10);
    EXPECT_FLOAT_EQ(Rt("Canvas/Panel/C")->screenRect().yMax(), top - 10 - 50 - 5);

    At("Canvas/Panel/B")->SetActive(true);
    events->Layout();
    EXPECT_FLOAT_EQ(Rt("Canvas/Panel/B")->screenRect().yMax(), top - 65);
    // The pivot on the top edge holds the panel's top at 1900 while it grows, so B's 30 + 5 moves
    // C down from 1835 to 1800.
    EXPECT_FLOAT_EQ(Rt("Canvas/Panel/C")->screenRect().yMax(), top - 65 - 30 - 5);
    EXPECT_FLOAT_EQ(Rt("Canvas/Panel")->screenRect().height, 150.0f);
    EXPECT_FLOAT_EQ(Rt("Canvas/Panel/C")->screenRect().width, 280.0f) << "sizes across the stack are kept";
}

TEST_F(UiTest, AHorizontalGroupClosesUpAroundAHiddenBlock) {
    LoadCanvas(Element(
        "Prices", "\"anchorMin\": [0, 0], \"anchorMax\": [0, 0], \"pivot\": [0, 0], \"sizeDelta\": [400, 30]",
        R"({"type": "LayoutGroup", "direction": "horizontal", "spacing": 4, "paddingLeft": 6})",
        Block("Material", "[46, 24]") + "," + Block("Parts", "[46, 24]") + "," + Block("Food", "[46, 24]")));
    EXPECT_FLOAT_EQ(Rt("Canvas/Prices/Food")->screenRect().x, 6 + 46 + 4 + 46 + 4);
    At("Canvas/Prices/Parts")->SetActive(false);
    events->Layout();
    // The hidden block gives up its width and one gap: 106 - 46 - 4 = 56.
    EXPECT_FLOAT_EQ(Rt("Canvas/Prices/Food")->screenRect().x, 6 + 46 + 4);
    EXPECT_FLOAT_EQ(Rt("Canvas/Prices")->screenRect().width, 400.0f) << "no fitting unless asked";
}

} // namespace
} // namespace rh::test
