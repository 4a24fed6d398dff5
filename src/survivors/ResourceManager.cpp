#include "survivors/ResourceManager.h"

#include "core/MainRefs.inl"

namespace rh {

void ResourceManager::Awake() {
    AnnounceService(this);
}

} // namespace rh
