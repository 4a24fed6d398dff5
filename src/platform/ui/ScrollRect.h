#pragma once
#include "platform/math/Vector2.h"
#include "platform/reflect/Fields.h"
#include "platform/scene/Component.h"
#include "platform/ui/PointerEvents.h"

namespace rh {

class RectTransform;

// A scrolled list: dragging inside the view (or turning the wheel over it) moves `content`, a child of
// the view, along the allowed axes, never further than its edges: content shorter than the view stays
// at its top (or left) edge. A press on a button in the list that becomes a drag scrolls and does not
// click. Put a RectMask on the view so entries out of view take no taps.
class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IScrollHandler {
public:
    Ref<RectTransform> content;
    bool horizontal = false;
    bool vertical = true;
    float scrollSensitivity = 40.0f; // canvas units per wheel step

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

    // Moves the content by `delta` canvas units (y up), within its edges.
    void ScrollBy(Vector2 delta);
    // 1 shows the top of the content, 0 its bottom (the same for left and right horizontally).
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float t);

    template <class V> static void Fields(V& v) {
        v("content", &ScrollRect::content);
        v("horizontal", &ScrollRect::horizontal);
        v("vertical", &ScrollRect::vertical);
        v("scrollSensitivity", &ScrollRect::scrollSensitivity);
    }

private:
    // How far the content may still move: the range of its offset on each axis from the aligned edge.
    void Clamp();
    Vector2 dragStartContent_;
    Vector2 dragStartPointer_;
};

} // namespace rh
