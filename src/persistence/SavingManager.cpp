#include "persistence/SavingManager.h"

namespace rh {

void SavingManager::StartLoadData() {
    isLoaded = true;
}

void SavingManager::AddResourceToBackpack(ResourceType type, float count) {
    for (auto& e : backpackResources)
        if (e.resourceType == type) {
            e.count += count;
            return;
        }
    backpackResources.push_back({type, count});
}

void SavingManager::RemoveResourceFromBackpack(ResourceType type, float count) {
    for (auto it = backpackResources.begin(); it != backpackResources.end(); ++it)
        if (it->resourceType == type) {
            it->count -= count;
            if (it->count <= 1e-4f)
                backpackResources.erase(it);
            return;
        }
}

float SavingManager::GetBackpackResource(ResourceType type) const {
    for (const auto& e : backpackResources)
        if (e.resourceType == type)
            return e.count;
    return 0;
}

} // namespace rh
