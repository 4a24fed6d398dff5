#include "bonuses/GoldenDropHandler.h"

#include "core/MainRefs.inl"

namespace rh {

void GoldenDropHandler::Awake() {
    AnnounceService(this);
}

} // namespace rh
