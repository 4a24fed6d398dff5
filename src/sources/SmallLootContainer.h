#pragma once
#include "platform/math/Vector3.h"
#include "sources/LootThrowingContainer.h"

#include <vector>

namespace rh {

class HumanCraft;

// A small car, bag or crate: once opened, survivors loot it trip by trip (faster with their looting
// skill), each take thrown out as piles reserved for the survivor who took it.
class SmallLootContainer : public LootThrowingContainer {
public:
    std::vector<Ref<GameObject>> objectsToOpen; // lids and doors
    Vector3 openAngle;                          // degrees each of them turns about its own axes
    Ref<HumanCraft> humanCraft;

    SmallLootContainer()
        : LootThrowingContainer(CollectAnimationType::CrowbarWorking, {100, 130}, {-50, 50}) {}

    // Survivors pick its takes up as piles, unless a line has no pile template: then every take is a
    // plain trip, so that a survivor never both receives a take and finds it on the ground.
    bool ThrowsLootForTaker() const override { return CanThrowAllLoot(); }
    // A restored opened container shows its lids open.
    void SetHackedState(bool state) override;

    template <class V> static void Fields(V& v) {
        LootThrowingContainer::Fields(v);
        v("objectsToOpen", &SmallLootContainer::objectsToOpen);
        v("openAngle", &SmallLootContainer::openAngle);
        v("humanCraft", &SmallLootContainer::humanCraft, kFieldRuntime);
    }

protected:
    // Trips are shortened by the survivors' looting skill.
    std::optional<ProduceResource> GetCurrentItem(ResourceType type) override;
    bool ThrowsTakesOf(ResourceType) const override { return ThrowsLootForTaker(); }
    bool WantsResourcePanelOnOpening() const override { return true; }
    void ShowOpened() override;

private:
    bool lidsOpen_ = false;
};

} // namespace rh
