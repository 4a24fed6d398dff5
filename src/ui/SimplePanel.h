#pragma once
#include "core/MainRefs.h"
#include "ui/ICraftPanelUI.h"

namespace rh {

// A floating panel that only follows a point of the world.
class SimplePanel : public MainRefs, public ICraftPanelUI {
public:
    Ref<GameObject> point;
    Ref<GameObject> caller;

    void SetParameters(GameObject* callerObject, GameObject* anchor) override;
    void LateUpdate() override;

    template <class V> static void Fields(V& v) {
        v("point", &SimplePanel::point);
        v("caller", &SimplePanel::caller, kFieldRuntime);
    }
};

} // namespace rh
