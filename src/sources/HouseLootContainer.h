#pragma once
#include "sources/RequiredLootContainer.h"

#include <memory>
#include <string>
#include <vector>

namespace rh {

class HumanCraft;

// A house: not a source itself. Opening it takes the roof and door away and opens the containers inside
// it that cannot be tapped on their own.
class HouseLootContainer : public RequiredLootContainer {
public:
    Ref<GameObject> roof;
    Ref<GameObject> door;
    std::vector<Ref<ILootContainer>> lootContainersList; // the containers inside it, found on opening
    Ref<HumanCraft> humanCraft;

    // Also takes the roof and door away, for a restored opened house.
    void SetHackedState(bool state) override;
    bool IsNeedTap() const override { return true; }

    template <class V> static void Fields(V& v) {
        v("isEnable", &HouseLootContainer::isEnable);
        v("SOData", &HouseLootContainer::SOData);
        v("roof", &HouseLootContainer::roof);
        v("door", &HouseLootContainer::door);
        v("id", &HouseLootContainer::id);
        LootContainerCore::Fields(v);
        v("lootContainersList", &HouseLootContainer::lootContainersList, kFieldRuntime);
        v("humanCraft", &HouseLootContainer::humanCraft, kFieldRuntime);
    }

protected:
    // Survivors work at the door.
    GameObject& OpenPointFallback() override;
    void OnContainerOpened() override;
};

} // namespace rh
