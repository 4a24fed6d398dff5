/*
 * Lets the player pick an amount of food or fuel and passes it to the hub as a crafting order for
 * the train. The caller's filling item decides which slider is shown, and its range is worked out
 * once, when the panel is set up. Moving a slider only switches the OK button; the amounts are
 * read from the sliders on the OK click, and both buttons end by closing the panel.
 */
#include "ui/HowToUploadPanelUI.h"

#include "core/config/IScriptableObjectData.h"
#include "core/world/Main.h"
#include "economy/AbstractStorage.h"
#include "economy/ItemImprovement.h"
#include "platform/io/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "ui/UI.h"

#include <algorithm>

namespace rh {

namespace {

// A missing item or configuration gives none, which matches neither filling, so SetParameters
// hides both sliders.
ResourceType FillTypeOf(ItemImprovement* item) {
    IScriptableObjectData* data = item ? item->GetSOData() : nullptr;
    return data ? data->GetCraftItem() : ResourceType::none;
}

void Prepare(Slider* slider, bool shown, float max) {
    if (!slider)
        return;
    slider->gameObject().SetActive(shown);
    // Reset without a notification, since SetParameters refreshes the OK button itself once both
    // sliders are ready. The hidden slider is zeroed too, so it adds nothing to the order.
    slider->SetValueWithoutNotify(0);
    slider->SetMinValue(0);
    slider->SetMaxValue(max);
}

float ValueOf(const Ref<Slider>& slider) {
    const Slider* s = slider.Get();
    return s ? s->value() : 0.0f;
}

} // namespace

void HowToUploadPanelUI::SetParameters(GameObject* callerObject, GameObject*) {
    SetRefs();
    caller = callerObject ? callerObject->ref() : Ref<GameObject>();
    ItemImprovement* item = callerObject ? callerObject->GetComponent<ItemImprovement>() : nullptr;
    fillCraftItem = item ? RefTo(item) : Ref<ItemImprovement>();
    const ResourceType fill = FillTypeOf(item);
    // Logged without leaving: both sliders end up hidden at 0 and OK stays disabled, so the player
    // can still cancel.
    if (fill != ResourceType::trainFillFood && fill != ResourceType::trainFillFuel)
        Log::Error("Loading panel: " + (callerObject ? callerObject->Path() : std::string("no object")) +
                   " is not the train's food or fuel filling; nothing can be loaded");
    Prepare(foodSlider.Get(), fill == ResourceType::trainFillFood,
            Loadable(ResourceType::trainFillFood, ResourceType::food));
    Prepare(fuelSlider.Get(), fill == ResourceType::trainFillFuel,
            Loadable(ResourceType::trainFillFuel, ResourceType::fuel));
    OnValueChanged();
}

float HowToUploadPanelUI::Loadable(ResourceType fill, ResourceType type) const {
    const Main* m = Get<Main>();
    if (!m)
        return 0;
    const AbstractStorage* storage = m->GetStorageWithThisResource(type);
    const float stored = storage ? storage->GetStorageFillingSpace(type) : 0.0f;
    ItemImprovement* item = m->GetCraftItemImprovement(fill);
    IScriptableObjectData* data = item ? item->GetSOData() : nullptr;
    if (!data)
        return 0;
    // Only the first need of the filling is read; an empty list or an entry without a count means
    // nothing can be loaded.
    const auto needs = data->GetNeedResourceList();
    if (needs.empty() || !needs.front() || !needs.front()->collectablesItemCount)
        return 0;
    const float needed = needs.front()->collectablesItemCount->count;
    // Needing 50 with 20 delivered and 12 stored gives 12; with 40 stored it gives 30. The inner
    // max keeps the upper bound from falling below 0, which std::clamp requires.
    return std::clamp(needed - item->GetAlreadyCollectedResource(type), 0.0f, std::max(stored, 0.0f));
}

void HowToUploadPanelUI::OnValueChanged() {
    if (Button* ok = okBtn.Get())
        ok->SetInteractable(ValueOf(foodSlider) > 0 || ValueOf(fuelSlider) > 0);
}

void HowToUploadPanelUI::OnClickOKBtn() {
    std::vector<std::shared_ptr<NeedResource>> list;
    for (auto [slider, type] :
         {std::pair{&foodSlider, ResourceType::food}, std::pair{&fuelSlider, ResourceType::fuel}}) {
        const float amount = ValueOf(*slider);
        if (amount <= 0)
            continue;
        auto need = std::make_shared<NeedResource>();
        need->collectablesItemCount->resourceType = type;
        need->collectablesItemCount->count = amount;
        list.push_back(need);
    }
    ItemImprovement* item = fillCraftItem.Get();
    UI* hub = Get<UI>();
    // If the item or the hub is gone, or no amount was chosen, nothing is ordered and the panel
    // just closes.
    if (item && hub && !list.empty())
        hub->CraftItem1(item, &item->gameObject(), list);
    Close();
}

void HowToUploadPanelUI::OnClickCancelBtn() {
    Close();
}

void HowToUploadPanelUI::Close() {
    UI* hub = Get<UI>();
    UI::ClosePanel(hub, hub ? hub->howToUploadPanel.Get() : nullptr, gameObject());
}

} // namespace rh
