#include "seasonal/GameEventsManager.h"

#include "core/MainRefs.inl"

namespace rh {

void GameEventsManager::Awake() {
    AnnounceService(this);
}

} // namespace rh
