#include "platform/ui/ScrollRect.h"

#include "platform/math/Mathf.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace rh {

namespace {
// The shift (in the view's space) that brings [lo, hi] of the content inside [viewLo, viewHi], or aligns
// it with `alignHigh` ? the high edge : the low edge when it is the shorter.
float Correction(float lo, float hi, float viewLo, float viewHi, bool alignHigh) {
    if (hi - lo <= viewHi - viewLo)
        return alignHigh ? viewHi - hi : viewLo - lo;
    if (hi < viewHi)
        return viewHi - hi;
    if (lo > viewLo)
        return viewLo - lo;
    return 0.0f;
}
} // namespace

void ScrollRect::Clamp() {
    RectTransform* c = content.Get();
    RectTransform* view = RectTransform::Of(gameObject());
    if (!c || !view)
        return;
    c->Relayout();
    // The content is a child of the view: both rectangles are in the same space.
    const Rect viewRect = view->localRect();
    const Rect r = c->localRect();
    Vector2 shift;
    if (horizontal)
        shift.x = Correction(r.x, r.xMax(), viewRect.x, viewRect.xMax(), false);
    if (vertical)
        shift.y = Correction(r.y, r.yMax(), viewRect.y, viewRect.yMax(), true);
    if (shift.x != 0 || shift.y != 0) {
        c->anchoredPosition += shift;
        c->Relayout();
    }
}

void ScrollRect::ScrollBy(Vector2 delta) {
    RectTransform* c = content.Get();
    if (!c)
        return;
    if (!horizontal)
        delta.x = 0;
    if (!vertical)
        delta.y = 0;
    c->anchoredPosition += delta;
    Clamp();
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* c = content.Get();
    if (!c)
        return;
    dragStartContent_ = c->anchoredPosition;
    dragStartPointer_ = e.pressPosition;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* c = content.Get();
    RectTransform* view = RectTransform::Of(gameObject());
    if (!c || !view)
        return;
    const Vector2 s = view->screenScale();
    const Vector2 moved = e.position - dragStartPointer_;
    Vector2 target = dragStartContent_;
    if (horizontal && s.x != 0)
        target.x += moved.x / s.x;
    if (vertical && s.y != 0)
        target.y += moved.y / s.y;
    c->anchoredPosition = target;
    Clamp();
}

void ScrollRect::OnScroll(PointerEventData& e) {
    // A wheel turned away from the player shows what is above.
    ScrollBy({0, -e.scrollDelta * scrollSensitivity});
}

float ScrollRect::verticalNormalizedPosition() const {
    RectTransform* c = content.Get();
    RectTransform* view = RectTransform::Of(gameObject());
    if (!c || !view)
        return 1.0f;
    const float travel = c->localRect().height - view->localRect().height;
    if (travel <= 0)
        return 1.0f;
    // At the top the content's upper edge meets the view's.
    const float fromTop = view->localRect().yMax() - c->localRect().yMax();
    return Mathf::Clamp01(1.0f + fromTop / travel);
}

void ScrollRect::SetVerticalNormalizedPosition(float t) {
    const float now = verticalNormalizedPosition();
    RectTransform* c = content.Get();
    RectTransform* view = RectTransform::Of(gameObject());
    if (!c || !view)
        return;
    const float travel = c->localRect().height - view->localRect().height;
    if (travel <= 0)
        return;
    // Lower t shows more of the bottom: the content moves up.
    ScrollBy({0, (now - Mathf::Clamp01(t)) * travel});
}

} // namespace rh
