#include "platform/ui/WorldAnchoredPanel.h"

#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace rh {

void WorldAnchoredPanel::SetTarget(GameObject* t, Vector2 offset) {
    target = t ? t->ref() : Ref<GameObject>();
    screenOffset = offset;
    Place();
}

std::optional<Vector3> WorldAnchoredPanel::ProjectedPoint() const {
    Vector3 at;
    if (GameObject* t = target.Get())
        at = t->transform().position();
    else if (followWorldPoint && !target.IsDangling())
        at = worldPoint;
    else
        return std::nullopt;
    EventSystem* es = EventSystem::Of(engine());
    Camera* cam = es ? es->MainCamera() : Camera::MainIn(scene());
    if (!cam)
        return std::nullopt;
    return cam->WorldToScreenPoint(at + worldOffset);
}

bool WorldAnchoredPanel::Place() {
    auto p = ProjectedPoint();
    RectTransform* rt = RectTransform::Of(gameObject());
    if (!p || !rt)
        return false;
    rt->SetScreenPosition({p->x, p->y}, screenOffset);
    if (keepOnScreen)
        KeepOnScreen(*rt);
    return true;
}

namespace {
// How far [lo, hi] must move to lie inside [0, size]; nothing when it is wider than that.
float Inside(float lo, float hi, float size) {
    if (hi - lo > size)
        return 0.0f;
    if (lo < 0.0f)
        return -lo;
    if (hi > size)
        return size - hi;
    return 0.0f;
}
} // namespace

void WorldAnchoredPanel::KeepOnScreen(RectTransform& rt) {
    EventSystem* es = EventSystem::Of(engine());
    if (!es)
        return;
    const Vector2 screen = es->ScreenSize();
    const Rect r = rt.screenRect();
    const Vector2 shift{Inside(r.x, r.xMax(), screen.x), Inside(r.y, r.yMax(), screen.y)};
    const Vector2 scale = rt.screenScale();
    if ((shift.x == 0.0f && shift.y == 0.0f) || scale.x == 0.0f || scale.y == 0.0f)
        return;
    rt.anchoredPosition += Vector2(shift.x / scale.x, shift.y / scale.y);
    rt.Relayout();
}

void WorldAnchoredPanel::LateUpdate() {
    Place();
}

} // namespace rh
