/*
 * Switches masking on the same object's RectTransform along with this component; the next layout
 * hands the clip to its descendants.
 */
#include "platform/ui/RectMask.h"

#include "platform/ui/RectTransform.h"

namespace rh {

void RectMask::OnEnable() {
    if (RectTransform* rt = RectTransform::Of(gameObject()))
        rt->SetMasks(true);
}

void RectMask::OnDisable() {
    if (RectTransform* rt = RectTransform::Of(gameObject()))
        rt->SetMasks(false);
}

} // namespace rh
