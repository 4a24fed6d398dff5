#pragma once
#include "economy/AbstractStorage.h"

namespace rh {

// A storage of basic resources. Stock, capacity and reservations work; the unit models and the upgrade
// rules arrive with the camp economy.
class SimpleStorage : public AbstractStorage {
public:
    bool CanIImproveLevel(const Object*) override { return false; }
    void ImproveLevelWithResource(ResourceType) override {}
};

} // namespace rh
