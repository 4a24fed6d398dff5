#pragma once
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/reflect/Fields.h"
#include "platform/scene/Component.h"

namespace rh {

class RectTransform;

// Something drawn in a UI element's rectangle. A raycast target takes the pointer: the event system
// hits the topmost one under the pointer, and an element with no handler of its own (a cover) swallows
// the event. A world surface (the full-screen layer under every panel that turns taps into world taps)
// takes the pointer too but does not count as "over the UI" for the world's own input.
class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;
    bool worldSurface = false;

    void OnEnable() override;
    void OnDisable() override;

    RectTransform* rectTransform() const;
    // Whether this graphic takes the pointer at `screen` (pixels): a raycast target, laid out in the pass
    // whose drawing numbers start at `passStart`, containing the point.
    bool Hits(Vector2 screen, int passStart) const;
    // The colour a state tint (a button's colour block) multiplies in; white when untinted.
    Color tint = Color::white();
    Color DrawnColor() const { return color * tint; }

    template <class V> static void Fields(V& v) {
        v("color", &Graphic::color);
        v("raycastTarget", &Graphic::raycastTarget);
        v("worldSurface", &Graphic::worldSurface);
        v("tint", &Graphic::tint, kFieldRuntime);
    }
};

} // namespace rh
