#include "sources/PalleteResourceProducer.h"

#include "sources/ResourcePieces.h"

#include <algorithm>
#include <cmath>

namespace rh {

void PalleteResourceProducer::Start() {
    AbstractResourceProducer::Start();
    DrawOutLine();
    GameObject* folder = resourceItemsFolder.Get();
    if (!folder || !SOData || SOData->itemsList.empty())
        return;
    const float pieces = static_cast<float>(ResourcePieces::Count(folder));
    const float remain = GetRemainResourceCount(SOData->itemsList.front().produceResourceType);
    // What was taken before (a restored pallet) is already gone from the top.
    ResourcePieces::HideFirst(folder, std::clamp(pieces - remain, 0.0f, pieces));
}

void PalleteResourceProducer::GetResourceProcedure(const ProduceResource& item, float canGive,
                                                   AbstractResourceCollector*) {
    if (action) {
        action(item);
        return;
    }
    GameObject* folder = resourceItemsFolder.Get();
    if (!folder)
        return;
    // Pieces go only once the stock is below what the pieces show.
    const float remain = GetRemainResourceCount(item.produceResourceType);
    if (remain < static_cast<float>(ResourcePieces::Count(folder)))
        ResourcePieces::HideFirstActive(folder, static_cast<int>(std::ceil(canGive)));
}

} // namespace rh
