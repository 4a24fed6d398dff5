/*
 * Shortens looting trips through the tap handler and turns the lids when the container is opened
 * or restored as opened.
 */
#include "sources/SmallLootContainer.h"

#include "sources/ClickablesContainersHandler.h"

namespace rh {

std::optional<ProduceResource> SmallLootContainer::GetCurrentItem(ResourceType type) {
    std::optional<ProduceResource> item = LootThrowingContainer::GetCurrentItem(type);
    if (item)
        if (ClickablesContainersHandler* handler = Handler())
            item->produceTime = handler->CalculateTime(item->produceTime, CollectAnimationType::Looting);
    return item;
}

// A false state clears the flag but leaves the lids turned.
void SmallLootContainer::SetHackedState(bool state) {
    isHacked = state;
    if (state)
        ShowOpened();
}

void SmallLootContainer::ShowOpened() {
    // Opening and a later restore must not turn the lids twice.
    if (lidsOpen_)
        return;
    lidsOpen_ = true;
    for (auto& ref : objectsToOpen)
        if (GameObject* lid = ref.Get())
            lid->transform().Rotate(openAngle, Space::Self);
}

} // namespace rh
