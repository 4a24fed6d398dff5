#pragma once
#include "core/MainRefs.h"

namespace rh {

// The user-interface hub: owns the screen panels and starts crafts.
class UI : public MainRefs {
public:
    static inline Ref<UI> shared;
    static constexpr int kExecutionOrder = 100; // services wake after the components they serve

    void Awake() override;
};

} // namespace rh
