/*
 * Places a floating panel at the screen point of a world object, then keeps it within the
 * rectangle of the hub's gamePanelsFolder when there is one. ChangePositionPanel returns false
 * when it could not place the panel.
 */
#include "ui/FloatingPlacement.h"

#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/WorldAnchoredPanel.h"
#include "ui/UI.h"

namespace rh {

RectTransform* KeepClearArea() {
    UI* hub = UI::shared.Get();
    GameObject* folder = hub ? hub->gamePanelsFolder.Get() : nullptr;
    return folder ? RectTransform::Of(*folder) : nullptr;
}

bool ChangePositionPanel(Component& panel, const GameObject* anchor, float rise) {
    if (!anchor || !panel.gameObject().scene())
        return false;
    RectTransform* rt = RectTransform::Of(panel.gameObject());
    Camera* cam = Camera::MainIn(*panel.gameObject().scene());
    if (!rt || !cam)
        return false;
    const Vector3 screen = cam->WorldToScreenPoint(anchor->transform().position());
    rt->SetScreenPosition(Vector2(screen.x, screen.y), Vector2(0.0f, rise));
    const bool nearSight =
        WorldAnchoredPanel::WithinReach(screen, rt->screenRect(), static_cast<float>(cam->pixelWidth()),
                                        static_cast<float>(cam->pixelHeight()));
    // An anchor out of reach leaves its panel where it falls, rather than pinned to the edge of
    // the room; a panel that is the room itself is not fitted into itself.
    if (RectTransform* room = KeepClearArea(); room && room != rt && nearSight)
        WorldAnchoredPanel::KeepInside(*rt, room->screenRect());
    return true;
}

} // namespace rh
