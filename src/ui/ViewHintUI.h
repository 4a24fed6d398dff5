#pragma once
#include "platform/reflect/Fields.h"
#include "platform/scene/Component.h"

namespace rh {

// A first-time word that the view can be dragged and things tapped. It goes at the player's first press
// or after `seconds`, and, once gone, never shows again for this player (preference "viewHintSeen").
class ViewHintUI : public Component {
public:
    float seconds = 12.0f;

    void Start() override;
    void Update() override;

    template <class V> static void Fields(V& v) { v("seconds", &ViewHintUI::seconds); }

private:
    void Dismiss();
};

} // namespace rh
