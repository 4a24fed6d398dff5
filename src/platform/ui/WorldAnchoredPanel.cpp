/*
 * Projects a world point to the screen each LateUpdate and places the element there, then
 * optionally slides it into the permitted area. Place drives the steps: ProjectedPoint chooses the
 * point and camera, and KeepOnScreen chooses the area and hands it to KeepInside. Every placement
 * starts again from the projected point, so earlier slides do not add up.
 */
#include "platform/ui/WorldAnchoredPanel.h"

#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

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
    // The scene's main camera is asked only when there is no event system.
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
    // The position must be set first, since the slide measures the element's screen rectangle.
    rt->SetScreenPosition({p->x, p->y}, screenOffset);
    if (keepOnScreen)
        KeepOnScreen(*rt, *p);
    return true;
}

namespace {
// How far [lo, hi] must move to lie inside [areaLo, areaHi]; nothing when it is wider than that.
float Inside(float lo, float hi, float areaLo, float areaHi) {
    if (hi - lo > areaHi - areaLo)
        return 0.0f;
    // In an area from 0 to 100, a span of -30 to 70 returns 30 and one of 20 to 120 returns -20.
    if (lo < areaLo)
        return areaLo - lo;
    if (hi > areaHi)
        return areaHi - hi;
    return 0.0f;
}
} // namespace

void WorldAnchoredPanel::KeepInside(RectTransform& rt, Rect area) {
    const Rect r = rt.screenRect();
    const Vector2 shift{Inside(r.x, r.xMax(), area.x, area.xMax()),
                        Inside(r.y, r.yMax(), area.y, area.yMax())};
    const Vector2 scale = rt.screenScale();
    if ((shift.x == 0.0f && shift.y == 0.0f) || scale.x == 0.0f || scale.y == 0.0f)
        return;
    // The shift is in pixels and the position in canvas units: 30 pixels at scale 2 moves it by
    // 15.
    rt.anchoredPosition += Vector2(shift.x / scale.x, shift.y / scale.y);
    rt.Relayout();
}

bool WorldAnchoredPanel::WithinReach(Vector3 screen, const Rect& panel, float width, float height) {
    // A 200 x 100 panel on a 1920 x 1080 screen accepts x from -200 to 2120 and y from -100 to
    // 1180.
    const Rect reach{-panel.width, -panel.height, width + 2.0f * panel.width, height + 2.0f * panel.height};
    return screen.z > 0.0f && reach.Contains(Vector2(screen.x, screen.y));
}

void WorldAnchoredPanel::KeepOnScreen(RectTransform& rt, Vector3 point) {
    EventSystem* es = EventSystem::Of(engine());
    if (!es)
        return;
    const Vector2 screen = es->ScreenSize();
    if (slideOnlyWhenNear && !WithinReach(point, rt.screenRect(), screen.x, screen.y))
        return;
    Rect area{0.0f, 0.0f, screen.x, screen.y};
    if (RectTransform* room = keepInside.Get()) {
        const Rect r = room->screenRect();
        const float x0 = std::max(area.x, r.x), y0 = std::max(area.y, r.y);
        const float x1 = std::min(area.xMax(), r.xMax()), y1 = std::min(area.yMax(), r.yMax());
        // The room is cut to the screen; if they do not overlap, the whole screen remains the
        // area.
        if (x1 > x0 && y1 > y0)
            area = Rect{x0, y0, x1 - x0, y1 - y0};
    }
    KeepInside(rt, area);
}

void WorldAnchoredPanel::LateUpdate() {
    Place();
}

} // namespace rh
