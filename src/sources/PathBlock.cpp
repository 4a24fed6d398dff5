/*
 * Runs the paid opening of an obstacle, from the order through the work to the cleared way. An
 * accepted order reserves the price in storages, and the finished work spends it and then drops
 * the reservation. A restored block goes through SetHackedState instead, which touches neither the
 * price nor the survivors.
 */
#include "sources/PathBlock.h"

#include "core/world/Main.h"
#include "economy/AbstractStorage.h"
#include "navigation/GeometryHelperForNavMeshUpdater.h"
#include "platform/io/Log.h"
#include "sources/ClickablesContainersHandler.h"

namespace rh {

void PathBlock::CreateOpenContainerTask() {
    if (isHacked || isInHackProcess)
        return;
    LootContainerCore::CreateOpenContainerTask();
    // The base call may decline the order; isInHackProcess tells whether a job really began, and
    // without one nothing may be reserved.
    if (!isInHackProcess)
        return;
    ReservePrice();
    if (ClickablesContainersHandler* handler = Handler())
        handler->RedrawOutlines();
}

void PathBlock::SetHackedState(bool state) {
    isHacked = state;
    if (state)
        ShowOpenedAtOnce();
    DrawOutLine();
}

void PathBlock::OnContainerOpened() {
    // The flags change before ReleaseOpeners, because survivors pick new work inside that call and
    // must not find this block still waiting to be opened.
    isInHackProcess = false;
    isEnable = true;
    isHacked = true;
    DrawOutLine();
    // Everyone who worked here goes back to the scheduler now, with new work in the same call.
    ReleaseOpeners();
    PlayOpening();
    if (ClickablesContainersHandler* handler = Handler()) {
        if (SOData)
            handler->SpendResourceRequiredSO(*SOData);
        handler->OnContainerOpened(this);
    }
    // Released last, so the price stays held until the handler has been asked to spend it.
    ReleasePrice();
}

void PathBlock::UpdateNavigation(bool collectNewColliders) {
    auto* geometry = GetComponent<GeometryHelperForNavMeshUpdater>();
    if (!geometry)
        geometry = GetComponentInChildren<GeometryHelperForNavMeshUpdater>(true);
    if (geometry)
        geometry->UpdateGeometry(collectNewColliders);
    else
        Log::Warning(gameObject().Path() +
                     ": opened without a GeometryHelperForNavMeshUpdater; the navigation mesh stays closed");
}

void PathBlock::ReservePrice() {
    // Drops an earlier hold first, so repeated orders cannot stack reservations.
    ReleasePrice();
    Main* m = Get<Main>();
    if (!m || !SOData)
        return;
    for (const auto& need : SOData->itemsList) {
        if (!need || !need->collectablesItemCount)
            continue;
        const CollectablesItemCount& price = *need->collectablesItemCount;
        if (price.resourceType == ResourceType::none)
            continue;
        // A storage that does not keep the resource is skipped: the price is then only checked, not held.
        if (AbstractStorage* storage = m->GetStorageWithThisResource(price.resourceType)) {
            storage->ReserveResource(price.resourceType, price.count);
            reserved_.push_back({storage->RefAs<AbstractStorage>(), price.resourceType, price.count});
        }
    }
}

void PathBlock::ReleasePrice() {
    // The list is emptied before any storage is called, so a second release, such as OnDestroy
    // after the opening, finds nothing to give back.
    std::vector<Reservation> held = std::move(reserved_);
    reserved_.clear();
    for (const Reservation& r : held)
        if (AbstractStorage* storage = r.storage.Get())
            storage->ReleaseReservedResources(r.type, r.count);
}

} // namespace rh
