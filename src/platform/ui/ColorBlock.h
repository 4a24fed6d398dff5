/*
 * Holds a control's state tints with their multiplier and fade time, and passes each to a field
 * visitor under its string key.
 */
#pragma once
#include "platform/math/Color.h"
#include "platform/reflect/Fields.h"

namespace rh {

// The tints of a control's target graphic per state, multiplied by colorMultiplier.
struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
    // The only default with alpha below 1: a white graphic turns grey and half transparent.
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;

    template <class V> static void Fields(V& v) {
        v("normalColor", &ColorBlock::normalColor);
        v("highlightedColor", &ColorBlock::highlightedColor);
        v("pressedColor", &ColorBlock::pressedColor);
        v("selectedColor", &ColorBlock::selectedColor);
        v("disabledColor", &ColorBlock::disabledColor);
        v("colorMultiplier", &ColorBlock::colorMultiplier);
        v("fadeDuration", &ColorBlock::fadeDuration);
    }
};

// The states a control can be in; selectedColor has no enumerator of its own.
enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

} // namespace rh
