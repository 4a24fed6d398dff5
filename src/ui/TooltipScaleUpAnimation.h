#pragma once
#include "platform/base/Ref.h"
#include "platform/reflect/Fields.h"
#include "platform/scene/Component.h"

namespace rh {

// Pops a tooltip in (a small overshoot) and then keeps it bobbing now and then so the eye finds it.
class TooltipScaleUpAnimation : public Component {
public:
    static constexpr float kOvershoot = 1.15f;
    static constexpr float kPopTime = 0.3f;
    static constexpr float kSettleTime = 0.1f;
    static constexpr float kBobHeight = 10.0f;
    static constexpr float kBobTime = 0.5f;
    static constexpr int kBobMoves = 4; // up, down, up, down
    static constexpr float kRestTime = 4.0f;

    Ref<GameObject> container; // the node animated; this object when not given

    void Start() override;

    template <class V> static void Fields(V& v) { v("container", &TooltipScaleUpAnimation::container); }

private:
    void StartIdleLoop();
};

} // namespace rh
