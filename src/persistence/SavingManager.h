#pragma once
#include "core/MainRefs.h"

namespace rh {

// Loads the camp at start-up and writes it on its events. The file format and the restore steps belong
// to the persistence subsystem; until they land, a scene starts as authored and is marked loaded.
class SavingManager : public MainRefs {
public:
    bool isLoaded = false;

    // Restores every subsystem's state before any component starts.
    virtual void StartLoadData();

    template <class V> static void Fields(V& v) { v("isLoaded", &SavingManager::isLoaded, kFieldRuntime); }
};

} // namespace rh
