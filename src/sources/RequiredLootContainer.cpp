#include "sources/RequiredLootContainer.h"

#include "core/world/Main.h"
#include "sources/ClickablesContainersHandler.h"

namespace rh {

void RequiredLootContainer::Start() {
    MainRefs::Start();
    DrawOutLine();
    BindUnlockTimer();
}

void RequiredLootContainer::OnPlayerTapObject() {
    if (ClickablesContainersHandler* handler = Handler())
        handler->OnPlayerTapObjectRequaredSO(this);
}

void RequiredLootContainer::DrawOutLine() {
    // The restore may redraw before the services are linked; the start draws it again.
    if (Get<Main>())
        DrawContainerOutline(isEnable, SOData.get(), nullptr);
}

} // namespace rh
