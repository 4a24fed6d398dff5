/*
 * Keeps references to the caller and the anchor, and in LateUpdate places the panel by the anchor
 * through ChangePositionPanel.
 */
#include "ui/SimplePanel.h"

#include "platform/scene/GameObject.h"
#include "ui/FloatingPlacement.h"

namespace rh {

void SimplePanel::SetParameters(GameObject* callerObject, GameObject* anchor) {
    caller = callerObject ? callerObject->ref() : Ref<GameObject>();
    point = anchor ? anchor->ref() : Ref<GameObject>();
}

void SimplePanel::LateUpdate() {
    ChangePositionPanel(*this, point.Get());
}

} // namespace rh
