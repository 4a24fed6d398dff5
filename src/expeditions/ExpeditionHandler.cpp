#include "expeditions/ExpeditionHandler.h"

#include "core/MainRefs.inl"

namespace rh {

void ExpeditionHandler::Awake() {
    AnnounceService(this);
}

} // namespace rh
