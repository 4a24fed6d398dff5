#pragma once
#include "bonuses/IAirdropExtension.h"
#include "sources/SpawnedResourceProducer.h"

namespace rh {

struct Collision;

// The ordinary supply crate: falls, lands on the ground and gives what it holds one unit a take. It is
// never saved (its id is "0").
class AirdropResource : public CreatableResource, public IAirdropExtension {
public:
    bool isPlaySound = true;
    bool isLanded = false;
    double droppedAt = 0; // game time it was let fall

    void SetID(const std::string&) override {}
    std::string GetID() const override { return "0"; }
    void OnCollisionEnter(const Collision& collision) override;
    void ResourceIsEmpty() override;
    // The crate stands where it is and offers itself to the camp.
    void Land();

    void SetParameters() override {}
    Transform& GetTransform() override { return transform(); }
    float GetMaxResourceCount(ResourceType type) override { return GetRemainResourceCount(type); }
    float GetRemainResourceCount(ResourceType type) override;
    float GetResourceCount(ResourceType type) override { return GetRemainResourceCount(type); }
    void AddResourceCount(ResourceType type, float count) override;
    void SetResourceCount(ResourceType type, float count) override;
    void SetSound(bool playSound) override { isPlaySound = playSound; }

    template <class V> static void Fields(V& v) {
        CreatableResource::Fields(v);
        v("isPlaySound", &AirdropResource::isPlaySound);
        v("isLanded", &AirdropResource::isLanded, kFieldRuntime);
    }

private:
    std::shared_ptr<CollectablesItemCount> EntryOf(ResourceType type);
};

} // namespace rh
