/*
 * Checks that UiTweens move, fade and fill an element as engine time advances, that the layout
 * picks up the moved position, and that destroying the element ends a tween still running on it.
 */
#include "UiTestKit.h"

#include "platform/tween/Ease.h"
#include "platform/ui/UiTweens.h"

namespace rh::test {
namespace {

TEST_F(UiTest, UiTweensMoveFadeAndFillElementsAndStopWithThem) {
    LoadCanvas(
        Element("Tip", "\"sizeDelta\": [100, 40]", R"({"type": "Image", "filled": true, "fillAmount": 0})"));
    RectTransform* rt = Rt("Canvas/Tip");
    Image* img = Get<Image>("Canvas/Tip");
    UiTweens::AnchoredMoveY(*rt, 10, 0.5f).SetEase(Ease::Linear);
    UiTweens::Fade(*img, 0, 1).SetEase(Ease::Linear);
    UiTweens::Fill(*img, 2, 1).SetEase(Ease::Linear); // beyond 1: the fill stops at full
    engine->Advance(0.25);
    // With linear easing, 0.25 s of 0.5 s gives 10 x 0.5 = 5, and 0.25 s of 1 s takes alpha from 1
    // to 0.75.
    EXPECT_NEAR(rt->anchoredPosition.y, 5, 0.25f);
    EXPECT_NEAR(img->color.a, 0.75f, 0.05f);
    events->Layout();
    EXPECT_NEAR(rt->ScreenPivot().y, 960 + rt->anchoredPosition.y, 1e-3f) << "the layout follows the tween";
    engine->Advance(1);
    // After 1.25 s in total each of the three tweens is past its duration, so the end values are
    // expected without a wider tolerance.
    EXPECT_FLOAT_EQ(rt->anchoredPosition.y, 10);
    EXPECT_FLOAT_EQ(img->color.a, 0);
    EXPECT_FLOAT_EQ(img->fillAmount, 1);

    UiTweens::AnchoredMove(*rt, {300, 300}, 1);
    scene().Destroy(At("Canvas/Tip"));
    engine->Advance(0.5); // the guard stops the tween with its element, without touching it
    EXPECT_EQ(At("Canvas/Tip"), nullptr);
}

} // namespace
} // namespace rh::test
