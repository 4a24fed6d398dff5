/*
 * Drives a progress badge that follows one object: SetParameters ties it to the caller, LateUpdate
 * places it again each frame, and SetValue fills it and ends it.
 */
#include "ui/CraftFillerUI.h"

#include "core/Timer.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/FloatingPlacement.h"

#include <algorithm>
#include <cmath>

namespace rh {

void CraftFillerUI::SetParameters(GameObject* caller, GameObject*) {
    item = caller ? caller->ref() : Ref<GameObject>();
    ChangePositionPanel(*this, item.Get());
}

void CraftFillerUI::SetValue(float v) {
    if (Image* img = fillerImg.Get())
        img->SetFillAmount(v);
    if (Text* t = valueText.Get())
        t->SetText(PercentText(v));
    // Compared exactly, so 0.999 leaves the badge up at 99% and the feeder must pass 1 itself.
    if (v == 1.0f)
        DestroyObject();
}

void CraftFillerUI::SetTimeLeft(float seconds) {
    if (Text* t = timeText.Get())
        t->SetText(ClockText(seconds));
}

// NaN reads 0%, as its conversion to int would be undefined; other values are clamped first, so
// 1.2 reads 100%.
std::string CraftFillerUI::PercentText(float v) {
    // Floor, so a badge reads 100% only when it is about to go, and 0.0375 reads 3%, not 3.7500002%.
    const float percent = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f) * 100.0f;
    return std::to_string(static_cast<int>(std::floor(percent))) + "%";
}

void CraftFillerUI::DestroyObject() {
    if (gameObject().scene())
        scene().Destroy(&gameObject());
}

void CraftFillerUI::LateUpdate() {
    ChangePositionPanel(*this, item.Get());
}

} // namespace rh
