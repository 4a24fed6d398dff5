/*
 * Stacks an element's active children by rewriting their anchors, pivot, size and position along
 * one axis; the other axis is left alone. While enabled, the group is registered with the
 * RectTransform on its own object. That element's Layout calls Arrange before it computes its own
 * rectangle, so a fitted size counts in the same pass.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/ui/RectTransform.h"

namespace rh {

std::span<const EnumEntry<LayoutDirection>> EnumTraits<LayoutDirection>::Entries() {
    static constexpr EnumEntry<LayoutDirection> e[] = {{LayoutDirection::vertical, "vertical"},
                                                       {LayoutDirection::horizontal, "horizontal"}};
    return e;
}

void LayoutGroup::OnEnable() {
    if (RectTransform* rt = RectTransform::Of(gameObject()))
        rt->SetLayoutGroup(this);
}

void LayoutGroup::OnDisable() {
    if (RectTransform* rt = RectTransform::Of(gameObject()))
        rt->SetLayoutGroup(nullptr);
}

void LayoutGroup::Arrange() {
    RectTransform* self = RectTransform::Of(gameObject());
    if (!self)
        return;
    const bool vertical = direction == LayoutDirection::vertical;
    float at = vertical ? paddingTop : paddingLeft;
    // Counts the children that got a place, so spacing falls between them and not before the
    // first. With paddingTop 10, spacing 5 and three children 20 high, they start at 10, 35 and
    // 60, and `at` ends at 80.
    int placed = 0;
    for (int i = 0, n = gameObject().childCount(); i < n; ++i) {
        GameObject* child = gameObject().GetChild(i);
        RectTransform* rt = child->activeSelf() ? RectTransform::Of(*child) : nullptr;
        if (!rt)
            continue;
        if (placed++ > 0)
            at += spacing;
        // A child that was never laid out has no rectangle to measure yet, so its sizeDelta is
        // used.
        if (vertical) {
            // A child stretched along the stack keeps the height it has now.
            const float h = rt->anchorMin.y == rt->anchorMax.y || !rt->laidOut() ? rt->sizeDelta.y
                                                                                 : rt->localRect().height;
            // The size had to be read first: once both anchors meet, sizeDelta alone is the
            // height.
            rt->anchorMin.y = rt->anchorMax.y = 1.0f;
            rt->pivot.y = 1.0f;
            rt->sizeDelta.y = h;
            // y runs up and the child hangs from the top edge, so moving down the stack is
            // negative.
            rt->anchoredPosition.y = -at;
            at += h;
        } else {
            const float w = rt->anchorMin.x == rt->anchorMax.x || !rt->laidOut() ? rt->sizeDelta.x
                                                                                 : rt->localRect().width;
            rt->anchorMin.x = rt->anchorMax.x = 0.0f;
            rt->pivot.x = 0.0f;
            rt->sizeDelta.x = w;
            rt->anchoredPosition.x = at;
            at += w;
        }
    }
    // `at` already holds the leading padding, so only the trailing one is added below.
    if (!fitContent)
        return;
    // Only an element whose anchors do not stretch along the stack can take its children's size.
    if (vertical && self->anchorMin.y == self->anchorMax.y)
        self->sizeDelta.y = at + paddingBottom;
    else if (!vertical && self->anchorMin.x == self->anchorMax.x)
        self->sizeDelta.x = at + paddingRight;
}

} // namespace rh
