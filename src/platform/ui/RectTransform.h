#pragma once
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/reflect/Fields.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <vector>

namespace rh {

class Canvas;
class LayoutGroup;

// The place of a UI element inside its parent's rectangle, in canvas units (pixels / canvas scale):
// the anchors are fractions of the parent rectangle, the pivot a fraction of this one; anchoredPosition
// moves the pivot from the anchors' reference point and sizeDelta is what the element is larger than
// the span of its anchors. The object's local scale scales the element (and its children) about the
// pivot; its local position and rotation are not used by the UI.
//
// Screen rectangles are pixels from the bottom-left corner, y up, as the input and the camera use.
class RectTransform final : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100.0f, 100.0f};

    // Results of the last layout pass of its canvas.
    Rect screenRect() const { return screenRect_; }
    Vector2 ScreenCenter() const { return screenRect_.center(); }
    // Where the pivot stands on the screen.
    Vector2 ScreenPivot() const;
    // The rectangle in the space its anchors and anchoredPosition are measured in.
    Rect localRect() const { return localRect_; }
    // Pixels per canvas unit at this element.
    Vector2 screenScale() const { return scale_; }
    // Depth-first position among every element laid out this frame: later is drawn above.
    int drawOrder() const { return drawOrder_; }
    bool laidOut() const { return drawOrder_ >= 0; }

    // Moves the element so that its pivot stands at `screen` (pixels) shifted by `offset` canvas units
    // of its parent's space, and lays it out again.
    void SetScreenPosition(Vector2 screen, Vector2 offset = {});
    // Lays this element and its descendants out again in the parent space of the last pass (after
    // code moved it), keeping the drawing numbers.
    void Relayout();

    // The screen rectangle an ancestor's mask (a scroll view's viewport) cuts this element to; only
    // what lies inside it is drawn and takes the pointer.
    bool clipped() const { return clipped_; }
    Rect clipRect() const { return clipRect_; }
    bool IsVisibleAt(Vector2 screen) const { return !clipped_ || clipRect_.Contains(screen); }
    // Set by a RectMask on this object while it is enabled.
    void SetMasks(bool on) { masks_ = on; }
    // Set by a LayoutGroup on this object while it is enabled: it places the children before each pass.
    void SetLayoutGroup(LayoutGroup* group);

    // The nearest canvas at or above this element.
    Canvas* canvas() const;

    template <class V> static void Fields(V& v) {
        v("anchorMin", &RectTransform::anchorMin);
        v("anchorMax", &RectTransform::anchorMax);
        v("pivot", &RectTransform::pivot);
        v("anchoredPosition", &RectTransform::anchoredPosition);
        v("sizeDelta", &RectTransform::sizeDelta);
    }

    // A point transform from one element's space to screen pixels: offset + scale * point.
    struct Map {
        Vector2 offset;
        Vector2 scale{1.0f, 1.0f};
        Vector2 Apply(Vector2 p) const { return {offset.x + scale.x * p.x, offset.y + scale.y * p.y}; }
        Vector2 Invert(Vector2 s) const {
            return {scale.x != 0 ? (s.x - offset.x) / scale.x : 0.0f,
                    scale.y != 0 ? (s.y - offset.y) / scale.y : 0.0f};
        }
    };

    // Lays this element out inside `parentRect` (in the parent's space) mapped to the screen by
    // `parentMap`, then every active descendant; `order` counts elements in drawing order.
    // The clip an element inherits: none, or a screen rectangle.
    struct Clip {
        bool on = false;
        Rect rect;
    };
    void Layout(const Rect& parentRect, const Map& parentMap, int& order, const Clip& clip);
    static void LayoutChildren(GameObject& obj, const Rect& rect, const Map& map, int& order,
                               const Clip& clip);
    static RectTransform* Of(const GameObject& obj);

private:
    Rect parentRect_;
    Map parentMap_;
    Clip parentClip_;
    bool masks_ = false;
    Ref<LayoutGroup> group_;
    bool clipped_ = false;
    Rect clipRect_;
    Rect localRect_;
    Rect screenRect_;
    Vector2 anchorReference_; // the anchors' reference point for the pivot, in the parent's space
    Vector2 scale_{1.0f, 1.0f};
    int drawOrder_ = -1;
    // The elements laid out in this one's space, in drawing order (plain nodes in between pass it on),
    // as the scene's structure stood at layoutChildrenEpoch_.
    const std::vector<RectTransform*>& LayoutChildrenNow();
    static void CollectLayoutChildren(const GameObject& obj, std::vector<RectTransform*>& out);
    std::vector<RectTransform*> layoutChildren_;
    std::uint64_t layoutChildrenEpoch_ = ~std::uint64_t{0};
};

} // namespace rh
