#pragma once
#include "core/MainRefs.h"

namespace rh {

// Reports what the player does to the event-analytics service.
class AnalyticsEventReporter : public MainRefs {
public:
    static inline ServiceSlot<AnalyticsEventReporter> shared;
    static constexpr int kExecutionOrder = 100; // services wake after the components they serve

    void Awake() override;
};

} // namespace rh
