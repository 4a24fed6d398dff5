#pragma once
#include "expeditions/AbstractTransportManager.h"

namespace rh {

// Runs expeditions: sends vehicles with survivors away and brings them back with loot.
class ExpeditionTransportManager : public AbstractTransportManager {
public:
    static inline ServiceSlot<ExpeditionTransportManager> shared;
    static constexpr int kExecutionOrder = 100;

    void Awake() override;
};

} // namespace rh
