#include "platform/ui/WorldAnchoredPanel.h"

#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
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
    return true;
}

void WorldAnchoredPanel::LateUpdate() {
    Place();
}

} // namespace rh
