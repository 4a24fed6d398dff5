#include "ui/CraftFillerUI.h"

#include "platform/scene/Scene.h"

#include <algorithm>

namespace rh {

void CraftFillerUI::SetParameters(GameObject* target, GameObject* standPoint) {
    item = target ? target->ref() : Ref<GameObject>();
    point = standPoint ? standPoint->ref() : Ref<GameObject>();
}

void CraftFillerUI::SetValue(float v) {
    value = std::clamp(v, 0.0f, 1.0f);
    if (v == 1.0f && gameObject().scene())
        scene().Destroy(&gameObject());
}

} // namespace rh
