#include "ui/FloatingPlacement.h"

#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace rh {

bool ChangePositionPanel(Component& panel, const GameObject* anchor, float rise) {
    if (!anchor || !panel.gameObject().scene())
        return false;
    RectTransform* rt = RectTransform::Of(panel.gameObject());
    Camera* cam = Camera::MainIn(*panel.gameObject().scene());
    if (!rt || !cam)
        return false;
    const Vector3 screen = cam->WorldToScreenPoint(anchor->transform().position());
    rt->SetScreenPosition(Vector2(screen.x, screen.y), Vector2(0.0f, rise));
    return true;
}

} // namespace rh
