#pragma once
#include "economy/AbstractStorage.h"
#include "economy/ILootContainer.h"

namespace rh {

// An opened loot container acting as a storage: it holds what its source still has.
class ContainerStorage : public AbstractStorage {
public:
    void Start() override;
    // While closed, nothing; once opened, what the container's source still holds.
    float GetStorageFillingSpace(ResourceType type) const override;

private:
    ILootContainer* lootContainer_ = nullptr; // a component of this same object, torn down with it
};

} // namespace rh
