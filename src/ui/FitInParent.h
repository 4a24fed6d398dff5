#pragma once
#include "platform/scene/Component.h"

namespace rh {

// Shrinks a window of fixed size (its scale, about its pivot) so that it stays inside its parent's
// rectangle with `margin` canvas units to spare: a panel laid out for the tall screen still fits a wide
// one, whose canvas has fewer units of height. It never grows the window.
class FitInParent : public Component {
public:
    float margin = 16.0f;

    void OnEnable() override { Fit(); }
    void LateUpdate() override { Fit(); }
    // The scale the window needs now (1 when it fits).
    float FittingScale() const;

    template <class V> static void Fields(V& v) { v("margin", &FitInParent::margin); }

private:
    void Fit();
};

} // namespace rh
