#pragma once
#include "core/MainRefs.h"

namespace rh {

// Expedition tuning: duration and yield; its node is the expedition point.
class ExpeditionHandler : public MainRefs {
public:
    static inline ServiceSlot<ExpeditionHandler> shared;
    static constexpr int kExecutionOrder = 100; // services wake after the components they serve

    void Awake() override;
};

} // namespace rh
