#pragma once
#include "core/MainRefs.h"

namespace rh {

// Timed bonus actions: more survivors for a while, double speed.
class AdsHandler : public MainRefs {
public:
    static inline ServiceSlot<AdsHandler> shared;
    static constexpr int kExecutionOrder = 100; // services wake after the components they serve

    void Awake() override;
};

} // namespace rh
