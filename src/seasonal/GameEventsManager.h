#pragma once
#include "core/MainRefs.h"

namespace rh {

// Seasonal date windows.
class GameEventsManager : public MainRefs {
public:
    static inline ServiceSlot<GameEventsManager> shared;
    static constexpr int kExecutionOrder = 100; // services wake after the components they serve

    void Awake() override;
};

} // namespace rh
