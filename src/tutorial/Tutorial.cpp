#include "tutorial/Tutorial.h"

#include "core/MainRefs.inl"

namespace rh {

void Tutorial::Awake() {
    AnnounceService(this);
}

} // namespace rh
