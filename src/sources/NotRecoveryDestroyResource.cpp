#include "sources/NotRecoveryDestroyResource.h"

#include "platform/scene/Scene.h"
#include "sources/ResourcePieces.h"

namespace rh {

void NotRecoveryDestroyResource::ResourceIsEmpty() {
    isEnable = false;
    scene().Destroy(&gameObject());
}

void NotRecoveryDestroyResource::GetResourceProcedure(const ProduceResource&, float,
                                                      AbstractResourceCollector*) {
    // One piece a trip, whatever the amount: the pieces only hint at the stock.
    ResourcePieces::HideFirstActive(resourceFolder.Get(), 1);
}

} // namespace rh
