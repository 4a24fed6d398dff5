#include "sources/ClickablesContainersHandler.h"

#include "core/MainRefs.inl"

namespace rh {

void ClickablesContainersHandler::Awake() {
    AnnounceService(this);
}

} // namespace rh
