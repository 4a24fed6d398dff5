#pragma once
#include "platform/math/Color.h"
#include "platform/reflect/Fields.h"
#include "platform/scene/Component.h"

namespace rh {

// Highlights the silhouette of its object and children while enabled. The renderer reads colour
// (alpha included) and width each frame. The parameters' own switch is kept apart from the component's
// enabled state, so that game rules deciding whether a highlight may show at all (a closed map sector)
// and rules deciding whether it shows now (a container's state) do not overwrite each other; both must
// be on for it to show.
class Outline : public Component {
public:
    Color OutlineColor() const { return outlineColor_; }
    void SetOutlineColor(Color c) { outlineColor_ = c; }
    float OutlineWidth() const { return outlineWidth_; }
    // Widths below zero read as zero.
    void SetOutlineWidth(float w) { outlineWidth_ = w > 0.0f ? w : 0.0f; }
    bool ParametersEnabled() const { return parametersEnabled_; }
    void SetParametersEnabled(bool on) { parametersEnabled_ = on; }

    template <class V> static void Fields(V& v) {
        v("outlineColor", &Outline::outlineColor_);
        v("outlineWidth", &Outline::outlineWidth_);
        v("parametersEnabled", &Outline::parametersEnabled_);
    }

private:
    Color outlineColor_ = Color::white();
    float outlineWidth_ = 2.0f;
    bool parametersEnabled_ = true;
};

} // namespace rh
