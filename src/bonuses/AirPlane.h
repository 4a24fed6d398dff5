#pragma once
#include "core/MainRefs.h"

namespace rh {

// The supply aircraft's own motion: its propellers and its engine sound.
class AirPlane : public MainRefs {
public:
    static constexpr float kPropellerTurn = 500.0f; // degrees a fixed tick

    Ref<GameObject> propeller;
    Ref<GameObject> propeller1;

    void Start() override;
    void FixedUpdate() override;

    template <class V> static void Fields(V& v) {
        v("propeller", &AirPlane::propeller);
        v("propeller1", &AirPlane::propeller1);
    }
};

} // namespace rh
