#pragma once
#include "core/IIDExtention.h"
#include "core/MainRefs.h"
#include "core/config/RequiredResourcesSO.h"
#include "sources/LootContainerCore.h"

#include <memory>
#include <string>
#include <vector>

namespace rh {

class HumanCraft;

// A house: not a source itself. Opening it takes the roof and door away and opens the containers inside
// it that cannot be tapped on their own.
class HouseLootContainer : public MainRefs, public LootContainerCore, public IIDExtention {
public:
    bool isEnable = false;
    std::shared_ptr<RequiredResourcesSO> SOData;
    Ref<GameObject> roof;
    Ref<GameObject> door;
    std::string id;
    std::vector<Ref<ILootContainer>> lootContainersList; // the containers inside it, found on opening
    Ref<HumanCraft> humanCraft;

    HouseLootContainer() : LootContainerCore(CollectAnimationType::CrowbarWorking) {}

    void Start() override;
    void FixedUpdate() override { TickUnlockTimer(); }

    void OnPlayerTapObject() override;
    // Also takes the roof and door away, for a restored opened house.
    void SetHackedState(bool state) override;
    bool IsContainerEnable() const override { return isEnable; }
    void SetEnableState(bool state, ILootContainer*) override { isEnable = state; }
    // A house yields nothing itself.
    std::vector<ProduceResource> GetLootItems() const override { return {}; }
    IScriptableObjectData* GetSOData() override { return SOData.get(); }
    bool IsNeedTap() const override { return true; }
    float GetRemainResourceCount(ResourceType) override { return 0; }

    void SetID(const std::string& value) override { id = value; }
    std::string GetID() const override { return id; }
    GameObject& GetGameObject() override { return gameObject(); }
    Component& GetComponentSelf() override { return *this; }

    void DrawOutLine();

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
    Component& ContainerSelf() override { return *this; }
    // Survivors work at the door.
    GameObject& OpenPointFallback() override;
    void OnContainerOpened() override;
};

} // namespace rh
