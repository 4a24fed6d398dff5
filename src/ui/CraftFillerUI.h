#pragma once
#include "platform/reflect/Fields.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace rh {

// The badge that shows how far an opening has come. The opened thing feeds it its progress every fixed
// tick; the badge goes away by itself once the progress is complete.
class CraftFillerUI : public Component {
public:
    float value = 0;       // 0..1
    Ref<GameObject> item;  // the object the badge follows
    Ref<GameObject> point; // where over it the badge stands

    void SetParameters(GameObject* target, GameObject* standPoint);
    // Exactly 1 ends the badge.
    void SetValue(float v);

    template <class V> static void Fields(V& v) {
        v("value", &CraftFillerUI::value, kFieldRuntime);
        v("item", &CraftFillerUI::item, kFieldRuntime);
        v("point", &CraftFillerUI::point, kFieldRuntime);
    }
};

} // namespace rh
