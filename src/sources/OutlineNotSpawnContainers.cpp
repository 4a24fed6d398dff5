/*
 * Refills emptied containers and keeps their visible pieces in step with the stock. Trips hide
 * pieces as units leave, while the start and each recovery recount them from what remains. The
 * stock is derived from what has been given, so that record has to be reset before pieces are
 * recounted.
 */
#include "sources/OutlineNotSpawnContainers.h"

#include "sources/ResourcePieces.h"

#include <algorithm>
#include <cmath>

namespace rh {

void OutlineNotSpawnRecoverResourceContainer::RecoverResource() {
    resourceGiven.clear();
    SetEnable(true);
    DrawOutLine();
}

void OutlineNotSpawnShowHideRecoverResourceContainer::Start() {
    OutlineNotSpawnRecoverResourceContainer::Start();
    ShowPieces();
}

void OutlineNotSpawnShowHideRecoverResourceContainer::ShowPieces() {
    GameObject* folder = resourceItemsFolder.Get();
    if (!folder || !SOData || SOData->itemsList.empty())
        return;
    const float remain = GetRemainResourceCount(SOData->itemsList.front().produceResourceType);
    // With 12 pieces, a stock of 20 shows 12 and a stock of 3.5 shows 4.
    const float shown = std::clamp(remain, 0.0f, static_cast<float>(ResourcePieces::Count(folder)));
    ResourcePieces::ShowFirst(folder, shown, true);
}

void OutlineNotSpawnShowHideRecoverResourceContainer::GetResourceProcedure(const ProduceResource&,
                                                                           float canGive,
                                                                           AbstractResourceCollector*) {
    // Rounded up, so a trip of 1.5 units hides 2 pieces.
    ResourcePieces::HideFirstActive(resourceItemsFolder.Get(), static_cast<int>(std::ceil(canGive)));
}

void OutlineNotSpawnShowHideRecoverResourceContainer::RecoverResource() {
    OutlineNotSpawnRecoverResourceContainer::RecoverResource();
    ShowPieces();
}

} // namespace rh
