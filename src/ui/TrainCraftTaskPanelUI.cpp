/*
 * Drives one train entry, which has two craft items behind it: the car, bought through the craft
 * button, and its load, filled through the upload button. OnEnable looks both up by
 * craftResourceType and subscribes to them, then SetTexts fills in SOData, max and fillResource_,
 * on which the price, load and condition methods depend. Events refresh the prices and the load
 * bar, while Update rechecks the buttons every frame. A press hands the work to the hub and closes
 * the train panel.
 */
#include "ui/TrainCraftTaskPanelUI.h"

#include "core/config/IScriptableObjectData.h"
#include "core/world/Main.h"
#include "economy/ItemImprovement.h"
#include "economy/TrainFillCraftItem.h"
#include "platform/io/Log.h"
#include "platform/reflect/Enum.h"
#include "platform/scene/GameObject.h"
#include "platform/services/ServiceLocator.h"
#include "platform/text/Numbers.h"
#include "ui/CraftTaskPanelUI.h"
#include "ui/ICraftPanelUI.h"
#include "ui/TrainFillProgress.h"
#include "ui/UI.h"

#include <string>

namespace rh {
namespace {

void SetLabel(const Ref<Text>& label, std::string text) {
    if (Text* t = label.Get())
        t->SetText(std::move(text));
}

template <class T> void ShowObjectOf(const Ref<T>& c, bool on) {
    if (T* t = c.Get(); t && t->gameObject().activeSelf() != on)
        t->gameObject().SetActive(on);
}

// Pairs a car with the item that holds its load. A type without a pair returns itself, so car and
// load are then looked up as the same item.
ResourceType FillingOf(ResourceType car) {
    switch (car) {
    case ResourceType::trainTrailerFuel:
        return ResourceType::trainFillFuel;
    case ResourceType::trainTrailerHouse:
        return ResourceType::trainFillFood;
    default:
        return car;
    }
}

} // namespace

// Reads the levels from the model: a car at level 1 has a next level when some child's name
// contains "Level 2". A car without a "Level 1" child has no level models to go by and counts as
// having a next level.
bool TrainCraftTaskPanelUI::HasNextLevel(const ItemImprovement& car) {
    const GameObject& obj = car.gameObject();
    const std::string nextModel = "Level " + std::to_string(car.level + 1);
    bool hasNext = !obj.FindChild("Level 1");
    for (int i = 0; i < obj.childCount() && !hasNext; ++i)
        hasNext = obj.GetChild(i)->name().find(nextModel) != std::string::npos;
    return hasNext;
}

Text* TrainCraftTaskPanelUI::PriceLabel(int slot) const {
    switch (slot) {
    case 0:
        return resource1Count.Get();
    case 1:
        return resource2Count.Get();
    case 2:
        return resource3Count.Get();
    case 3:
        return resource4Count.Get();
    default:
        return nullptr;
    }
}

void TrainCraftTaskPanelUI::OnEnable() {
    if (!AllRefsSet())
        SetRefs();
    Main* m = Get<Main>();
    craftItem = m ? RefTo(m->GetCraftItemImprovement(craftResourceType)) : Ref<ItemImprovement>();
    fillCraftItem =
        m ? RefTo(m->GetCraftItemImprovement(FillingOf(craftResourceType))) : Ref<ItemImprovement>();
    ItemImprovement* car = craftItem.Get();
    if (!car || !fillCraftItem) {
        Log::Error("Train entry \"" + gameObject().Path() + "\": the level has no craft item of type " +
                   EnumName(car ? FillingOf(craftResourceType) : craftResourceType));
        if (Button* b = craftBtn.Get())
            b->SetInteractable(false);
        return;
    }
    // The handlers capture this, and OnDisable takes them off by the same pointer, so a handler
    // added here needs its removal there.
    car->OnAssemblingComplete.Add(RefAs<TrainCraftTaskPanelUI>(), [this] {
        SetPrices();
        SetButtonInteractivity(true);
    });
    fillCraftItem->OnResourceCountChanged.Add(
        RefAs<TrainCraftTaskPanelUI>(), [this](ResourceType type, float) { OnFillCountChanged(type, 0); });
    // Texts built here follow a change of language while the panel is open.
    Services().localisation().OnLocalize.Add(RefAs<TrainCraftTaskPanelUI>(), [this] { SetTexts(); });
    // Comes before the button check because it loads SOData, without which CheckConditions answers
    // false.
    SetTexts();
    if (!car->isInImproveProgress)
        SetButtonInteractivity(true);
}

void TrainCraftTaskPanelUI::OnDisable() {
    Services().localisation().OnLocalize.Remove(static_cast<const void*>(this));
    if (ItemImprovement* car = craftItem.Get())
        car->OnAssemblingComplete.Remove(static_cast<const void*>(this));
    if (ItemImprovement* fill = fillCraftItem.Get())
        fill->OnResourceCountChanged.Remove(static_cast<const void*>(this));
}

// The order matters. SetPrices needs SOData and can show the upload button again;
// OnFillCountChanged comes last, with max and fillResource_ set, so that it draws against the
// right need and hides the button of a full load. Without a fill line the resource is none, and
// the bar is not redrawn.
void TrainCraftTaskPanelUI::SetTexts() {
    ItemImprovement* car = craftItem.Get();
    SOData = car ? car->GetSOData() : nullptr;
    if (SOData) {
        auto [name, description] = UI::GetLocalizedNameDescription(*SOData);
        SetLabel(headerText, std::move(name));
        SetLabel(descriptionText, std::move(description));
    }
    SetLabel(uploadText, UI::GetLocalizedString("LOAD", "LOAD"));
    SetPrices();
    const auto line = fillCraftItem ? TrainFillCraftItem::FillLineOf(*fillCraftItem) : std::nullopt;
    max = line ? line->count : 0.0f;
    fillResource_ = line ? line->resourceType : ResourceType::none;
    OnFillCountChanged(fillResource_, 0);
}

void TrainCraftTaskPanelUI::SetPrices() {
    ItemImprovement* car = craftItem.Get();
    Main* m = Get<Main>();
    if (!car || !m)
        return;
    // All slots are cleared first, so a row whose resource is no longer part of the price does not
    // linger.
    for (int slot = 0; slot < 4; ++slot) {
        priceArr[static_cast<size_t>(slot)] = 0;
        if (Text* label = PriceLabel(slot); label && label->gameObject().parent())
            label->gameObject().parent()->SetActive(false);
    }
    const bool built = car->IsEnable();
    ShowObjectOf(progressBar, isEnableUploadBtn && built);
    if (GameObject* bar = progressBarGO.Get())
        bar->SetActive(isEnableUploadBtn && built);
    ShowObjectOf(uploadBtn, isEnableUploadBtn && built);
    ShowObjectOf(craftBtn, car->level == 0);
    // A car at its last level has no price left to pay: its rows stay hidden (the load's bar takes
    // their place).
    if (SOData && !(built && !HasNextLevel(*car)))
        for (const auto& need : SOData->GetNeedResourceList()) {
            // A line counts from its fromLevel on: one with fromLevel 1 is skipped for a car at
            // level 0 and priced once the car is at level 1.
            if (!need || !need->collectablesItemCount || need->fromLevel > car->level)
                continue;
            const ResourceType type = need->collectablesItemCount->resourceType;
            const int slot = CraftTaskPanelUI::SlotOf(type);
            if (slot < 0)
                continue;
            const float price = m->GetCraftPrice(type, SOData, car->level, car);
            priceArr[static_cast<size_t>(slot)] = price;
            if (Text* label = PriceLabel(slot)) {
                label->SetText(FormatGeneral(price));
                if (GameObject* row = label->gameObject().parent())
                    row->SetActive(true);
            }
        }
    if (built) {
        SetLabel(craftUpgradeText, UI::GetLocalizedString("DONE", "DONE"));
        ShowObjectOf(craftBtn, false);
    } else {
        SetLabel(craftUpgradeText, UI::GetLocalizedString("CRAFT", "CRAFT"));
    }
}

void TrainCraftTaskPanelUI::OnFillCountChanged(ResourceType type, float) {
    ItemImprovement* fill = fillCraftItem.Get();
    if (!fill || type != fillResource_ || fillResource_ == ResourceType::none)
        return;
    existFillResource = fill->GetAlreadyCollectedResource(type);
    DrawTrainFillProgress(progressBar.Get(), progressBarText.Get(), existFillResource, max);
    // With a need of 50, a count of 49 leaves the upload button in place, while 50 or 60 hides it.
    if (!isEnableUploadBtn || existFillResource < max)
        return;
    // A load past its need is as full as one that meets it.
    SetLabel(uploadText, UI::GetLocalizedString("DONE", "DONE"));
    if (Button* upload = uploadBtn.Get())
        upload->SetInteractable(false);
    ShowObjectOf(uploadBtn, false);
}

void TrainCraftTaskPanelUI::Update() {
    ItemImprovement* car = craftItem.Get();
    if (!car)
        return;
    // A car under way is not offered again: a second press would queue a second job.
    SetButtonInteractivity(!car->isInImproveProgress);
    // A full load is left out, so the button that OnFillCountChanged disabled is not switched on
    // again.
    if (Button* upload = uploadBtn.Get(); upload && isEnableUploadBtn && existFillResource < max) {
        const ItemImprovement* fill = fillCraftItem.Get();
        upload->SetInteractable(fill && !fill->isInImproveProgress);
    }
}

void TrainCraftTaskPanelUI::SetButtonInteractivity(bool b) {
    ItemImprovement* car = craftItem.Get();
    Button* button = craftBtn.Get();
    if (!car || !button)
        return;
    if (!HasNextLevel(*car)) {
        button->SetInteractable(false);
        return;
    }
    // With b false neither check runs, so CheckOtherConditions does not write an unmet need over
    // the label while the car is under way.
    IsOpened = b && CheckOtherConditions() && CheckConditions();
    button->SetInteractable(IsOpened);
}

// Besides answering, it writes the first unmet need on the craft label. Missing data answers true
// here but false in CheckConditions, so the button still stays off.
bool TrainCraftTaskPanelUI::CheckOtherConditions() {
    ItemImprovement* car = craftItem.Get();
    Main* m = Get<Main>();
    if (!car || !m || !SOData)
        return true;
    for (const NeedOtherResource& need : SOData->GetNeedOtherResourceList()) {
        // Needs are listed by the level being built: a car at level 0 looks at those for level 1.
        if (need.forCraftLevel != car->level + 1)
            continue;
        const ItemImprovement* required = m->GetCraftItemImprovement(need.needResource);
        if (required && required->level >= need.needResourceLevel)
            continue;
        SetLabel(craftUpgradeText, UI::GetLocalizedString("Need", "Need") + ": " +
                                       EnumName(need.needResource) + " " +
                                       std::to_string(need.needResourceLevel));
        return false;
    }
    return true;
}

bool TrainCraftTaskPanelUI::CheckConditions() {
    ItemImprovement* car = craftItem.Get();
    Main* m = Get<Main>();
    if (!car || !m || !SOData)
        return false;
    // Only the lines the entry shows: a line that starts at a later level is no price of this one.
    for (const auto& need : SOData->GetNeedResourceList()) {
        if (!need || !need->collectablesItemCount || need->fromLevel > car->level)
            continue;
        const ResourceType type = need->collectablesItemCount->resourceType;
        // Asks for the same price that SetPrices puts in the row, so the button and the figures
        // agree. Each line is checked by itself, and the first shortfall ends the search.
        if (!m->HaveAnyStorageThisResource(type, m->GetCraftPrice(type, SOData, car->level, car)))
            return false;
    }
    return true;
}

void TrainCraftTaskPanelUI::OnCraftBtnPressed() {
    ItemImprovement* car = craftItem.Get();
    UI* hub = Get<UI>();
    if (!car || !hub)
        return;
    car->ImproveLevelWithResource(ResourceType::none);
    // ShowHidePanel flips a panel, so one that is already closed is left out; the call would open
    // it.
    if (GameObject* panel = hub->truckTrainCraftPanel.Get(); panel && panel->activeSelf())
        hub->ShowHidePanel(panel);
    if (Button* b = craftBtn.Get())
        b->SetInteractable(false);
    actionTutorial.Invoke();
    hub->CraftItem(car, nullptr, false);
}

void TrainCraftTaskPanelUI::OnUploadBtnPressed() {
    ItemImprovement* car = craftItem.Get();
    ItemImprovement* fill = fillCraftItem.Get();
    UI* hub = Get<UI>();
    if (!car || !fill || !hub)
        return;
    GameObject* upload = hub->howToUploadPanel.Get();
    // Without a loading panel the press ends here, before the train panel is closed, so the player
    // is not left with neither.
    if (!upload) {
        Log::Error("Train entry \"" + gameObject().Path() +
                   "\": the hub has no loading panel (howToUploadPanel)");
        return;
    }
    if (!upload->activeSelf())
        hub->ShowHidePanel(upload);
    // The two arguments are not interchangeable: the load goes in as the caller, the car as the
    // point.
    if (auto* panel = upload->GetComponent<ICraftPanelUI>())
        panel->SetParameters(&fill->gameObject(), &car->gameObject());
    if (GameObject* train = hub->truckTrainCraftPanel.Get(); train && train->activeSelf())
        hub->ShowHidePanel(train);
}

} // namespace rh
