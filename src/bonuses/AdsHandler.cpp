#include "bonuses/AdsHandler.h"

#include "core/MainRefs.inl"

namespace rh {

void AdsHandler::Awake() {
    AnnounceService(this);
}

} // namespace rh
