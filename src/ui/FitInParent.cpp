/*
 * Works out the scale at which the window fits its parent less the margins, and writes it when it
 * differs from the present one.
 */
#include "ui/FitInParent.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace rh {

float FitInParent::FittingScale() const {
    const RectTransform* own = RectTransform::Of(gameObject());
    const GameObject* up = gameObject().parent();
    const RectTransform* parent = up ? RectTransform::Of(*up) : nullptr;
    if (!own || !parent || !parent->laidOut())
        return 1.0f;
    const Rect room = parent->localRect();
    const float w = own->sizeDelta.x, h = own->sizeDelta.y;
    float s = 1.0f;
    if (w > 0.0f)
        s = std::min(s, (room.width - 2.0f * margin) / w);
    // A window 1200 high in a room of 1080 with margin 16 gets 1048 / 1200, about 0.87.
    if (h > 0.0f)
        s = std::min(s, (room.height - 2.0f * margin) / h);
    // The floor also catches a room smaller than its margins, where the quotient is negative.
    return std::clamp(s, 0.1f, 1.0f);
}

void FitInParent::Fit() {
    const float s = FittingScale();
    if (gameObject().transform().localScale().x != s)
        gameObject().transform().SetLocalScale(Vector3(s, s, 1.0f));
}

} // namespace rh
