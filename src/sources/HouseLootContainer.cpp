/*
 * Opens a house together with what stands in it. Finishing the work records the state, removes
 * roof and door, opens the inner containers, then refreshes geometry and highlight before the
 * handler is told and the openers are released.
 */
#include "sources/HouseLootContainer.h"

#include "navigation/GeometryHelperForNavMeshUpdater.h"
#include "sources/ClickablesContainersHandler.h"

namespace rh {

void HouseLootContainer::SetHackedState(bool state) {
    isHacked = state;
    // Passing false only clears the flag; roof and door are not shown again.
    if (!state)
        return;
    if (GameObject* r = roof.Get())
        r->SetActive(false);
    if (GameObject* d = door.Get())
        d->SetActive(false);
}

GameObject& HouseLootContainer::OpenPointFallback() {
    if (GameObject* d = door.Get())
        return *d;
    return gameObject();
}

void HouseLootContainer::OnContainerOpened() {
    isEnable = false;
    isInHackProcess = false;
    SetHackedState(true);
    lootContainersList.clear();
    for (ILootContainer* inside : gameObject().GetComponentsInChildren<ILootContainer>(true)) {
        // The search starts at the house's own object and can return the house itself.
        if (inside == this)
            continue;
        lootContainersList.push_back(LootContainerRef(inside));
        // Containers with their own tap are listed but stay closed.
        if (!inside->IsNeedTap()) {
            inside->SetEnableState(true, this);
            inside->SetHackedState(true);
        }
    }
    if (auto* geometry = GetComponentInChildren<GeometryHelperForNavMeshUpdater>(true))
        geometry->UpdateGeometry(true);
    DrawOutLine();
    if (ClickablesContainersHandler* handler = Handler())
        handler->OnContainerOpened(this);
    ReleaseOpeners();
}

} // namespace rh
