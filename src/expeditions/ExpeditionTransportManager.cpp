#include "expeditions/ExpeditionTransportManager.h"

#include "core/MainRefs.inl"

namespace rh {

void ExpeditionTransportManager::Awake() {
    AnnounceService(this);
}

} // namespace rh
