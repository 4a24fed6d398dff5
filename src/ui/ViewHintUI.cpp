/*
 * Shows a hint until a press, a touch or the timeout, then stores that it was seen, so that later
 * starts hide it at once.
 */
#include "ui/ViewHintUI.h"

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

namespace rh {

namespace {
// Changing this key would show the hint again to players who already dismissed it.
constexpr const char* kSeenKey = "viewHintSeen";
}

void ViewHintUI::Start() {
    if (engine().preferences().GetInt(kSeenKey, 0) != 0)
        gameObject().SetActive(false);
}

void ViewHintUI::Update() {
    const Input& input = engine().input();
    seconds -= Time::DeltaTime();
    if (seconds <= 0.0f || input.GetMouseButtonDown(0) || input.touchCount() > 0)
        Dismiss();
}

void ViewHintUI::Dismiss() {
    engine().preferences().SetInt(kSeenKey, 1);
    gameObject().SetActive(false);
}

} // namespace rh
