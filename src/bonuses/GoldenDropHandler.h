#pragma once
#include "core/MainRefs.h"

namespace rh {

// Golden supply drops lying in the world.
class GoldenDropHandler : public MainRefs {
public:
    static inline ServiceSlot<GoldenDropHandler> shared;
    static constexpr int kExecutionOrder = 100; // services wake after the components they serve

    void Awake() override;
};

} // namespace rh
