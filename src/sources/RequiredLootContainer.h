#pragma once
#include "core/IIDExtention.h"
#include "core/MainRefs.h"
#include "core/config/RequiredResourcesSO.h"
#include "sources/LootContainerCore.h"

#include <memory>
#include <string>
#include <vector>

namespace rh {

// A container that is not a source itself: its asset names what opening it requires (a house, a gate,
// rubble), it yields nothing of its own and the save finds it by its id.
class RequiredLootContainer : public MainRefs, public LootContainerCore, public IIDExtention {
public:
    bool isEnable = false;
    std::shared_ptr<RequiredResourcesSO> SOData;
    std::string id;

    RequiredLootContainer() : LootContainerCore(CollectAnimationType::CrowbarWorking) {}

    void Start() override;
    void FixedUpdate() override { TickUnlockTimer(); }

    void OnPlayerTapObject() override;
    bool IsContainerEnable() const override { return isEnable; }
    void SetEnableState(bool state, ILootContainer*) override { isEnable = state; }
    std::vector<ProduceResource> GetLootItems() const override { return {}; }
    IScriptableObjectData* GetSOData() override { return SOData.get(); }
    float GetRemainResourceCount(ResourceType) override { return 0; }

    void SetID(const std::string& value) override { id = value; }
    std::string GetID() const override { return id; }
    GameObject& GetGameObject() override { return gameObject(); }
    Component& GetComponentSelf() override { return *this; }

    void DrawOutLine();

protected:
    Component& ContainerSelf() override { return *this; }
};

} // namespace rh
