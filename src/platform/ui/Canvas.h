#pragma once
#include "platform/math/Vector2.h"
#include "platform/reflect/Fields.h"
#include "platform/scene/Component.h"

namespace rh {

// The root of a screen UI tree. Its rectangle is the whole screen in canvas units; one canvas unit is
// scaleFactor pixels. With a reference resolution the factor follows the screen: the width ratio and
// the height ratio are blended (in log space) by matchWidthOrHeight, 0 = width, 1 = height, so a layout
// authored for the reference screen keeps its proportions on every window.
class Canvas final : public Component {
public:
    Vector2 referenceResolution; // zero: scaleFactor is used as authored
    float matchWidthOrHeight = 0.0f;
    float scaleFactor = 1.0f;
    int sortingOrder = 0; // canvases with higher numbers are drawn above and hit first

    void OnEnable() override;
    void OnDisable() override;

    // Recomputes the scale for a screen of `width` x `height` pixels and lays out the whole tree.
    void Layout(int width, int height, int& order);
    // Lays out again for the last screen size (for elements made in the middle of a frame).
    void LayoutNow();
    Vector2 screenSize() const { return screenSize_; }
    // A canvas inside another canvas is laid out by its root.
    bool IsRoot() const;

    template <class V> static void Fields(V& v) {
        v("referenceResolution", &Canvas::referenceResolution);
        v("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
        v("scaleFactor", &Canvas::scaleFactor);
        v("sortingOrder", &Canvas::sortingOrder);
    }

private:
    Vector2 screenSize_;
};

} // namespace rh
