#include "ui/UI.h"

#include "core/MainRefs.inl"

namespace rh {

void UI::Awake() {
    AnnounceService(this);
}

} // namespace rh
