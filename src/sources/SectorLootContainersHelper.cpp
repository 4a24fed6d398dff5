/*
 * Switches the outlines of a sector's containers on or off according to which path blocks are
 * open. Each redraw collects the containers among the children again, asks once whether the
 * sector's own block is open, and applies that answer to every outline except the block's own.
 * That one depends on the other listed blocks instead, since it must be highlighted while the
 * sector is still closed.
 */
#include "sources/SectorLootContainersHelper.h"

#include "platform/effects/Outline.h"
#include "sources/LootContainerCore.h"

#include <algorithm>

namespace rh {

namespace {
ILootContainer* ContainerOf(const Outline* outline) {
    return outline ? outline->gameObject().GetComponentInParent<ILootContainer>(true) : nullptr;
}
Outline* OutlineOf(ILootContainer& container) {
    return container.GetTransform().gameObject().GetComponentInChildren<Outline>(true);
}
} // namespace

bool SectorLootContainersHelper::IsSectorPathBlockOpened() const {
    const Outline* block = openSectorPathBlock.Get();
    // A sector without a closing path block is open.
    if (!block)
        return true;
    ILootContainer* container = ContainerOf(block);
    // The whole container is tested for being active, not just the object with the outline, which
    // may be a child of it.
    const GameObject& blockObject = container ? container->GetTransform().gameObject() : block->gameObject();
    return !blockObject.activeInHierarchy() || (container && container->IsHacked());
}

void SectorLootContainersHelper::DrawSectorOutlines() {
    lootContainersList.clear();
    for (ILootContainer* c : gameObject().GetComponentsInChildren<ILootContainer>(false))
        lootContainersList.push_back(LootContainerRef(c));
    const bool sectorOpen = IsSectorPathBlockOpened();
    for (auto& ref : lootContainersList) {
        ILootContainer* container = ref.Get();
        Outline* outline = container ? OutlineOf(*container) : nullptr;
        if (!outline)
            continue;
        if (outline == openSectorPathBlock.Get()) {
            // With no other blocks listed this is true, so the first block on the way is
            // highlighted from the start.
            const bool othersOpen =
                std::all_of(anotherPathBlockList.begin(), anotherPathBlockList.end(), [](auto& o) {
                    const ILootContainer* other = ContainerOf(o.Get());
                    return other && other->IsHacked();
                });
            outline->SetParametersEnabled(othersOpen);
        } else {
            outline->SetParametersEnabled(sectorOpen);
        }
    }
}

} // namespace rh
