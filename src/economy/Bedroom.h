#pragma once
#include "economy/RequiredResourcesCraftItem.h"

namespace rh {

// Every completed level brings one new survivor to the camp.
class Bedroom : public RequiredResourcesCraftItem {
public:
    // While not built: the construction stages; "DontHideOnStart" children stay.
    void ImproveLevelWithResource(ResourceType type) override;
    // The stock is used up, then a survivor appears one unit along +z from "PersSpawnPoint".
    void OnAssemblingCompleteProcedure() override;
};

} // namespace rh
