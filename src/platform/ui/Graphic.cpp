/*
 * Keeps a graphic registered for raycasts while it is enabled and tests whether it is hit at a
 * given pixel.
 */
#include "platform/ui/Graphic.h"

#include "platform/engine/Engine.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace rh {

void Graphic::OnEnable() {
    if (EventSystem* es = EventSystem::Of(engine()))
        es->AddGraphic(*this);
}

void Graphic::OnDisable() {
    if (EventSystem* es = EventSystem::Of(engine()))
        es->RemoveGraphic(*this);
}

RectTransform* Graphic::rectTransform() const {
    return RectTransform::Of(gameObject());
}

bool Graphic::Hits(Vector2 screen, int passStart) const {
    if (!raycastTarget)
        return false;
    RectTransform* rt = rectTransform();
    // A drawOrder below passStart means the latest layout left the element out, so its rectangle
    // is stale and must not take the pointer.
    return rt && rt->drawOrder() >= passStart && rt->screenRect().Contains(screen) && rt->IsVisibleAt(screen);
}

} // namespace rh
