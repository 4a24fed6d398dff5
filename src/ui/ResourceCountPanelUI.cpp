#include "ui/ResourceCountPanelUI.h"

#include "core/world/Main.h"
#include "economy/AbstractStorage.h"
#include "platform/services/ServiceLocator.h"
#include "platform/text/Numbers.h"
#include "platform/ui/Text.h"
#include "ui/UI.h"

#include <cmath>

namespace rh {

void ResourceCountPanelUI::OnEnable() {
    // The words are the player's language: they follow a change of it.
    Services().localisation().OnLocalize.Add(RefAs<ResourceCountPanelUI>(), [this] {
        if (storage)
            ShowCount();
        else if (noStorage_)
            if (Text* label = countText.Get())
                label->SetText(NoStorageText());
    });
    StartRoutine(Subscribe());
}

void ResourceCountPanelUI::OnDisable() {
    Services().localisation().OnLocalize.Remove(this);
    Unsubscribe();
}

Routine ResourceCountPanelUI::Subscribe() {
    co_await WaitUntil([this] { return AllRefsSet(); });
    Main* m = Get<Main>();
    AbstractStorage* found = m ? m->GetStorageWithThisResource(resourceType) : nullptr;
    if (!found) {
        // Not a dash: the level keeps this resource nowhere.
        noStorage_ = true;
        if (Text* label = countText.Get())
            label->SetText(NoStorageText());
        co_return;
    }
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
    label->SetText(CountText(std::floor(s->GetStorageFillingSpace(resourceType)), m->GetStorageCapacity(*s),
                             s->IsEnable(), NoStorageText()));
}

std::string ResourceCountPanelUI::NoStorageText() {
    const UI* hub = UI::shared.Get();
    return hub ? hub->GetLocalizedString("noStorage", "no store") : std::string("no store");
}

std::string ResourceCountPanelUI::CountText(float stock, float capacity, bool built,
                                            const std::string& noStorage) {
    if (!built && stock <= 0.0f)
        return noStorage;
    // Deliveries for an upgrade of the store count as its stock until the upgrade takes them: shown
    // apart, so that the counter never reads more than the store holds.
    if (stock > capacity)
        return FormatGeneral(capacity) + "/" + FormatGeneral(capacity) + " +" +
               FormatGeneral(stock - capacity);
    return FormatGeneral(stock) + "/" + FormatGeneral(capacity);
}

} // namespace rh
