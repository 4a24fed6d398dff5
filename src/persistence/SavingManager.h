#pragma once
#include "core/CollectablesItemCount.h"
#include "core/MainRefs.h"

#include <vector>

namespace rh {

// Loads the camp at start-up and writes it on its events. The file format and the restore steps belong
// to the persistence subsystem; until they land, a scene starts as authored and is marked loaded.
class SavingManager : public MainRefs {
public:
    bool isLoaded = false;

    // Restores every subsystem's state before any component starts.
    virtual void StartLoadData();
    // Writes the camp. Until the file format lands a request is only counted, so that callers' triggers
    // can be tested.
    virtual void SaveData(bool force) {
        (void)force;
        ++saveRequests;
    }
    int saveRequests = 0;

    // What survivors carry right now, so that a restart can deliver it instead of losing it.
    void AddResourceToBackpack(ResourceType type, float count);
    void RemoveResourceFromBackpack(ResourceType type, float count);
    float GetBackpackResource(ResourceType type) const;
    std::vector<CollectablesItemCount> backpackResources;

    template <class V> static void Fields(V& v) { v("isLoaded", &SavingManager::isLoaded, kFieldRuntime); }
};

} // namespace rh
