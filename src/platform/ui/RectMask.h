#pragma once
#include "platform/scene/Component.h"

namespace rh {

// Cuts every descendant to this element's rectangle: what lies outside is not drawn and takes no
// pointer (the entries of a scrolled list that are out of view).
class RectMask : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace rh
