#pragma once
#include "platform/text/Numbers.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace rh {

// A train load's bar: the share of `max` that is loaded, and "stock/max" in plain numbers.
inline void DrawTrainFillProgress(Image* bar, Text* label, float stock, float max) {
    if (bar)
        bar->fillAmount = max > 0 ? std::clamp(stock / max, 0.0f, 1.0f) : 0.0f;
    if (label)
        label->SetText(FormatGeneral(stock) + "/" + FormatGeneral(max));
}

} // namespace rh
