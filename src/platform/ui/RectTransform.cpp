/*
 * Computes where UI elements stand by walking them depth first. Layout resolves an element's
 * anchors against its parent's rectangle, derives the map from its own space to the screen, and
 * passes its rectangle, map and clip on to its children. Each element keeps the inputs it was
 * given, so Relayout and SetScreenPosition can redo one subtree without starting from the canvas.
 * Those inputs mean something only after a first pass, which is why both check laidOut first.
 */
#include "platform/ui/RectTransform.h"

#include "platform/reflect/TypeRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutGroup.h"

#include <algorithm>
#include <atomic>
#include <typeinfo>

namespace rh {

RectTransform* RectTransform::Of(const GameObject& obj) {
    // The layout pass asks this of every element every frame: the registered type is one pointer to
    // compare, where a type-info comparison compares names.
    static std::atomic<const ComponentType*> known{nullptr};
    const ComponentType* registered = known.load(std::memory_order_relaxed);
    // A failed lookup leaves null stored, so the next call tries again.
    if (!registered) {
        registered = TypeRegistry::Instance().FindComponent(std::type_index(typeid(RectTransform)));
        known.store(registered, std::memory_order_relaxed);
    }
    for (const auto& c : obj.Components()) {
        // Without a registered type on both sides the type-info comparison decides. Exact equality
        // is enough because the class is final.
        const bool match =
            registered && c->type() ? c->type() == registered : typeid(*c) == typeid(RectTransform);
        // A component waiting to be destroyed is passed over.
        if (match && !c->IsDestroyRequested())
            return static_cast<RectTransform*>(c.get());
    }
    return nullptr;
}

Vector2 RectTransform::ScreenPivot() const {
    return {screenRect_.x + screenRect_.width * pivot.x, screenRect_.y + screenRect_.height * pivot.y};
}

namespace {
Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Rectangles that do not overlap give a zero size, never a negative one.
    return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}
} // namespace

void RectTransform::SetLayoutGroup(LayoutGroup* group) {
    group_ = group ? group->RefAs<LayoutGroup>() : Ref<LayoutGroup>();
}

void RectTransform::Layout(const Rect& parentRect, const Map& parentMap, int& order, const Clip& clip) {
    // The children's places (and with them this element's fitted size) come first.
    if (LayoutGroup* g = group_.Get())
        g->Arrange();
    parentRect_ = parentRect;
    parentMap_ = parentMap;
    parentClip_ = clip;
    clipped_ = clip.on;
    clipRect_ = clip.rect;
    const Vector2 pMin{parentRect.x, parentRect.y};
    const Vector2 pSize{parentRect.width, parentRect.height};
    const Vector2 aMin{pMin.x + anchorMin.x * pSize.x, pMin.y + anchorMin.y * pSize.y};
    const Vector2 aMax{pMin.x + anchorMax.x * pSize.x, pMin.y + anchorMax.y * pSize.y};
    const Vector2 span = aMax - aMin;
    const Vector2 size = span + sizeDelta;
    // For a parent from 0 to 200, anchors 0 and 1, pivot 0.5, sizeDelta -20 and no
    // anchoredPosition, the span is 200, the size 180 and the reference 100, so the element runs
    // from 10 to 190.
    anchorReference_ = {aMin.x + span.x * pivot.x, aMin.y + span.y * pivot.y};
    const Vector2 pivotAt = anchorReference_ + anchoredPosition;
    localRect_ = Rect(pivotAt.x - size.x * pivot.x, pivotAt.y - size.y * pivot.y, size.x, size.y);

    // Scaling about the pivot: screen(p) = parent(pivotAt + (p - pivotAt) * s).
    const Vector3 ls = transform().localScale();
    const Vector2 s{ls.x, ls.y};
    Map map;
    map.scale = {parentMap.scale.x * s.x, parentMap.scale.y * s.y};
    // The offset keeps the pivot where the parent's map puts it. With parent scale 2, offset 0,
    // pivot at 50 and local scale 0.5, the new scale is 1 and the offset 50, so the pivot lands on
    // 100 either way.
    map.offset = {parentMap.offset.x + parentMap.scale.x * pivotAt.x * (1.0f - s.x),
                  parentMap.offset.y + parentMap.scale.y * pivotAt.y * (1.0f - s.y)};
    scale_ = map.scale;
    const Vector2 a = map.Apply({localRect_.x, localRect_.y});
    const Vector2 b = map.Apply({localRect_.xMax(), localRect_.yMax()});
    // A negative scale swaps the corners; taking the minimum and the absolute difference keeps the
    // rectangle upright.
    screenRect_ = Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
    // Numbered before its children, so they are drawn above it.
    drawOrder_ = order++;
    // An element's own mask cuts only its descendants; the element itself keeps the inherited clip
    // stored above.
    Clip inner = clip;
    if (masks_) {
        inner.rect = clip.on ? Intersect(clip.rect, screenRect_) : screenRect_;
        inner.on = true;
    }
    for (RectTransform* child : LayoutChildrenNow())
        child->Layout(localRect_, map, order, inner);
}

const std::vector<RectTransform*>& RectTransform::LayoutChildrenNow() {
    // Each pass visits every element; finding each one's element among its components again was most
    // of the pass.
    if (layoutChildrenEpoch_ != GameObject::StructureEpoch()) {
        // The raw pointers are reused for as long as the epoch stands still, so a change that
        // would alter this list has to advance it.
        layoutChildren_.clear();
        CollectLayoutChildren(gameObject(), layoutChildren_);
        layoutChildrenEpoch_ = GameObject::StructureEpoch();
    }
    return layoutChildren_;
}

void RectTransform::CollectLayoutChildren(const GameObject& obj, std::vector<RectTransform*>& out) {
    for (int i = 0, n = obj.childCount(); i < n; ++i) {
        GameObject* child = obj.GetChild(i);
        if (!child->activeSelf())
            continue;
        // The search stops at the first element on each branch, since that element lays out its
        // own children in its own space.
        if (RectTransform* rt = Of(*child))
            out.push_back(rt);
        else
            CollectLayoutChildren(*child, out);
    }
}

void RectTransform::LayoutChildren(GameObject& obj, const Rect& rect, const Map& map, int& order,
                                   const Clip& clip) {
    std::vector<RectTransform*> children;
    CollectLayoutChildren(obj, children);
    for (RectTransform* child : children)
        child->Layout(rect, map, order, clip);
}

void RectTransform::Relayout() {
    if (!laidOut())
        if (Canvas* c = canvas()) {
            c->LayoutNow();
            return;
        }
    // drawOrder_ is -1 before the first pass, so numbering then starts at 0.
    int order = std::max(drawOrder_, 0);
    Layout(parentRect_, parentMap_, order, parentClip_);
}

void RectTransform::SetScreenPosition(Vector2 screen, Vector2 offset) {
    if (!laidOut())
        if (Canvas* c = canvas())
            c->LayoutNow(); // created this frame: its parent's space is not known yet
    const Vector2 local = parentMap_.Invert(screen);
    // Solves pivot = anchorReference_ + anchoredPosition for the position: a local target of 120,
    // offset 5 and reference 100 give 25. The reference comes from the last layout, so that must
    // have run.
    anchoredPosition = local + offset - anchorReference_;
    // The subtree keeps its drawing numbers: it is renumbered from where it stood.
    int order = std::max(drawOrder_, 0);
    Layout(parentRect_, parentMap_, order, parentClip_);
}

Canvas* RectTransform::canvas() const {
    return gameObject().GetComponentInParent<Canvas>(true);
}

} // namespace rh
