/*
 * Carries a container from tap to opened source and on to empty. Taps go to the handler, the
 * finished opening enables the source and reports back to it, and running out disables the source
 * again. The outline is computed from isEnable, so state changes come before a redraw.
 */
#include "sources/ProducerLootContainer.h"

#include "sources/ClickablesContainersHandler.h"

namespace rh {

void ProducerLootContainer::Start() {
    AbstractResourceProducer::Start();
    DrawOutLine();
    BindUnlockTimer();
}

void ProducerLootContainer::OnPlayerTapObject() {
    if (ClickablesContainersHandler* handler = Handler())
        handler->OnPlayerTapObjectProducerSO(this);
}

void ProducerLootContainer::SetEnableState(bool state, ILootContainer*) {
    isEnable = state;
    SetEnable(state);
}

std::vector<ProduceResource> ProducerLootContainer::GetLootItems() const {
    return SOData ? SOData->itemsList : std::vector<ProduceResource>{};
}

void ProducerLootContainer::ResourceIsEmpty() {
    isEnable = false;
    DrawOutLine();
}

void ProducerLootContainer::DrawOutLine() {
    DrawContainerOutline(isEnable, SOData.get(), IsLastingSource() ? this : nullptr);
}

void ProducerLootContainer::OnContainerOpened() {
    // Enabled before ReleaseOpeners, so the freed survivors can already choose this source as
    // their next work.
    SetEnable(true);
    isInHackProcess = false;
    isHacked = true;
    DrawOutLine();
    ReleaseOpeners();
    ShowOpened();
    if (ClickablesContainersHandler* handler = Handler()) {
        if (WantsResourcePanelOnOpening())
            handler->CreateResourcePanel(&gameObject());
        handler->OnContainerOpened(this);
    }
}

std::optional<ProduceResource> ProducerLootContainer::SkillShortenedItem(ResourceType type) {
    if (ClickablesContainersHandler* handler = Handler())
        return handler->GetCurrentItemChangeProduceTime(this, type);
    // The qualified call matters: subclasses override GetCurrentItem to call this method, so a
    // virtual call would recurse without end.
    return AbstractResourceProducer::GetCurrentItem(type);
}

} // namespace rh
