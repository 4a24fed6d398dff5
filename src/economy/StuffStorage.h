#pragma once
#include "economy/AbstractStorage.h"

namespace rh {

// A storage with no models of its own. What it keeps (tools among them) outlasts its upgrades: only the
// upgrade's price leaves the stock, as in the other storages.
class StuffStorage : public AbstractStorage {
public:
    void OnAssemblingCompleteProcedure() override {
        PayFinishedUpgradeFromStock();
        EnableResourceSource();
    }
};

} // namespace rh
