/*
 * Drives the buttons of the golden-drop chooser. Start reads the amount from the resource's crate
 * template, and Refresh turns that amount and the state of the camp into a usable or dimmed
 * button. A press checks the same conditions again, has the drop handler send the crate, lets the
 * bonus controller start its cooldown and closes the chooser.
 */
#include "bonuses/GoldenAirdropBtn.h"

#include "bonuses/AdsHandler.h"
#include "bonuses/GoldenAirdropResource.h"
#include "bonuses/GoldenDropHandler.h"
#include "core/SharedObjects.h"
#include "core/world/Main.h"
#include "economy/AbstractStorage.h"
#include "economy/ItemImprovement.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <cmath>

namespace rh {

void GoldenAirdropBtn::Start() {
    MainRefs::Start();
    // The amount starts at 0, so a missing template, or one without a golden crate component,
    // leaves the button unusable.
    collectablesItemCount = {resourceType, 0};
    if (SharedObjects* shared = Get<SharedObjects>())
        if (TemplateRef tpl = shared->GetAirdropPrefab(resourceType))
            if (const auto* crate = tpl->GetComponent<GoldenAirdropResource>())
                collectablesItemCount.count = crate->maxCount;
    // Only the label is rounded: 12.5 is shown as 13, while the drop still brings 12.5.
    if (Text* t = text.Get())
        t->SetText(std::to_string(static_cast<long long>(std::lround(collectablesItemCount.count))));
    Refresh();
}

// The camp may have changed while the button was hidden.
void GoldenAirdropBtn::OnEnable() {
    Refresh();
}

bool GoldenAirdropBtn::CanKeep() {
    Main* m = Get<Main>();
    if (!m)
        return false;
    AbstractStorage* storage = m->GetStorageWithThisResource(resourceType);
    if (!storage || !storage->IsEnable())
        return false;
    // Fuel alone has a second condition: the canister item must be enabled as well as the storage.
    if (resourceType != ResourceType::fuel)
        return true;
    const ItemImprovement* canister = m->GetCraftItemImprovement(ResourceType::canister);
    return canister && canister->IsEnable();
}

void GoldenAirdropBtn::Refresh() {
    // A template without an amount offers nothing.
    const bool usable = CanKeep() && collectablesItemCount.count > 0;
    if (Button* b = btn.Get())
        b->SetInteractable(usable);
    if (GameObject* amount = amountGO.Get())
        amount->SetActive(usable);
    if (Image* i = icon.Get())
        i->color.a = usable ? 1.0f : kUnusableAlpha;
}

void GoldenAirdropBtn::OnClick() {
    // Checked again, because a storage may have changed since the last Refresh.
    if (!CanKeep() || collectablesItemCount.count <= 0)
        return;
    if (GoldenDropHandler* handler = Get<GoldenDropHandler>())
        handler->CallGoldenAirdrop(collectablesItemCount);
    if (AdsHandler* ads = Get<AdsHandler>())
        ads->OnGoldenDropCalled(collectablesItemCount);
    if (GameObject* chooser = panel.Get())
        scene().Destroy(chooser);
}

void GoldenDropPanel::OnClickCloseBtn() {
    scene().Destroy(&gameObject());
}

} // namespace rh
