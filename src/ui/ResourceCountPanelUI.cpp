#include "ui/ResourceCountPanelUI.h"

#include "core/world/Main.h"
#include "economy/AbstractStorage.h"
#include "platform/text/Numbers.h"
#include "platform/ui/Text.h"

#include <cmath>

namespace rh {

void ResourceCountPanelUI::OnEnable() {
    StartRoutine(Subscribe());
}

void ResourceCountPanelUI::OnDisable() {
    Unsubscribe();
}

Routine ResourceCountPanelUI::Subscribe() {
    co_await WaitUntil([this] { return AllRefsSet(); });
    Main* m = Get<Main>();
    AbstractStorage* found = m ? m->GetStorageWithThisResource(resourceType) : nullptr;
    if (!found)
        co_return;
    Unsubscribe();
    storage = RefTo(found);
    Ref<ResourceCountPanelUI> self = RefAs<ResourceCountPanelUI>();
    found->OnResourceCountChanged.Add(self, [this](ResourceType, float) { ShowCount(); });
    // An upgrade raises the capacity without a change of the stock.
    m->OnItemCrafted.Add(self, [this](ItemImprovement*) { ShowCount(); });
    ShowCount();
}

void ResourceCountPanelUI::Unsubscribe() {
    if (AbstractStorage* s = storage.Get())
        s->OnResourceCountChanged.Remove(this);
    if (Main* m = Get<Main>())
        m->OnItemCrafted.Remove(this);
}

void ResourceCountPanelUI::ShowCount() {
    AbstractStorage* s = storage.Get();
    Text* label = countText.Get();
    const Main* m = Get<Main>();
    if (!s || !label || !m)
        return;
    label->SetText(FormatGeneral(std::floor(s->GetStorageFillingSpace(resourceType))) + "/" +
                   FormatGeneral(m->GetStorageCapacity(*s)));
}

} // namespace rh
