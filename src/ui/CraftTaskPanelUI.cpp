/*
 * Runs one entry of the craft list while it is open. OnEnable finds the item, subscribes to its
 * completion and to language changes, then builds texts and prices through
 * SetNeedResourceParameters. Update recolours the prices and tests the button again each frame
 * against storage, prerequisites and level models. A press makes the item the hub's craft item and
 * leads to CraftItem(), at once or after a camera glide; OnDisable unsubscribes and reports the
 * next cost to the hub. Prices are cached in prices_ and priceArr, so they must be rebuilt when
 * the level changes.
 */
#include "ui/CraftTaskPanelUI.h"

#include "core/SharedObjects.h"
#include "core/config/IScriptableObjectData.h"
#include "core/world/Main.h"
#include "economy/ItemImprovement.h"
#include "platform/io/Log.h"
#include "platform/reflect/Enum.h"
#include "platform/scene/GameObject.h"
#include "platform/services/ServiceLocator.h"
#include "platform/text/Numbers.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tutorial/Tutorial.h"
#include "ui/UI.h"

#include <string>

namespace rh {
namespace {

constexpr Color kAffordable = Color::white();
constexpr Color kUnaffordable = Color::red();

void SetLabel(const Ref<Text>& label, std::string text) {
    if (Text* t = label.Get())
        t->SetText(std::move(text));
}

// The level prefix of the entry's labels ("lv:3").
std::string LevelLabel(int lvl) {
    return UI::GetLocalizedString("lv:", "lv:") + std::to_string(lvl);
}

} // namespace

// These numbers index priceArr and the slots of CraftPanelUI, and PriceLabel and kSlots use the
// same order, so a change here must be made in all of them.
int CraftTaskPanelUI::SlotOf(ResourceType type) {
    switch (type) {
    case ResourceType::buildingMaterial:
        return 0;
    case ResourceType::parts:
        return 1;
    case ResourceType::food:
        return 2;
    case ResourceType::fuel:
        return 3;
    default:
        return -1;
    }
}

Text* CraftTaskPanelUI::PriceLabel(int slot) const {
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

void CraftTaskPanelUI::OnEnable() {
    if (!AllRefsSet())
        SetRefs();
    Main* m = Get<Main>();
    craftItem = m ? RefTo(m->GetCraftItemImprovement(craftResourceType)) : Ref<ItemImprovement>();
    SetLabel(levelText, "");
    if (GameObject* mask = maskPanel.Get())
        mask->SetActive(false);
    if (GameObject* info = nextInfo.Get())
        info->SetActive(false);
    ItemImprovement* item = craftItem.Get();
    if (!item) {
        Log::Error("Craft entry \"" + gameObject().Path() + "\": the level has no craft item of type " +
                   EnumName(craftResourceType));
        if (Button* b = craftBtn.Get())
            b->SetInteractable(false);
        return;
    }
    // After an assembly the display is built again from the item's current level, then the button
    // is tested. The order matters because the test reads the prices that the build stores.
    item->OnAssemblingComplete.Add(RefAs<CraftTaskPanelUI>(), [this] {
        SetNeedResourceParameters();
        SetButtonInteractivity(true);
    });
    // Texts built by code follow a language change while the list is open.
    Services().localisation().OnLocalize.Add(RefAs<CraftTaskPanelUI>(), [this] {
        if (craftItem) {
            SetNeedResourceParameters();
            SetButtonInteractivity(!craftItem->isInImproveProgress);
        }
    });
    SOData = item->GetSOData();
    modelsCheckedFor_ = -1;
    SetNeedResourceParameters();
    if (!item->isInImproveProgress)
        SetButtonInteractivity(true);
}

void CraftTaskPanelUI::Start() {
    MainRefs::Start();
    SharedObjects* shared = Get<SharedObjects>();
    if (Image* img = mainImage.Get(); img && shared)
        img->sprite = shared->GetResourceSprite(craftResourceType);
}

void CraftTaskPanelUI::RefreshTexts() {
    if (!SOData)
        return;
    auto [name, description] = UI::GetLocalizedNameDescription(*SOData);
    SetLabel(headerText, std::move(name));
    SetLabel(descriptionText, std::move(description));
}

void CraftTaskPanelUI::SetNeedResourceParameters() {
    ItemImprovement* item = craftItem.Get();
    Main* m = Get<Main>();
    if (!item || !m)
        return;
    RefreshTexts();
    for (int slot = 0; slot < 4; ++slot) {
        // Slots are zeroed and their blocks hidden first, so a resource the new level no longer
        // needs leaves nothing behind.
        priceArr[static_cast<size_t>(slot)] = 0;
        if (Text* label = PriceLabel(slot); label && label->gameObject().parent())
            label->gameObject().parent()->SetActive(false);
    }
    level = item->level;
    prices_.clear();
    pricesBuilt_ = SOData != nullptr;
    shownNeed_.reset(); // the mask's texts are built again, in the current language
    if (SOData)
        for (const auto& need : SOData->GetNeedResourceList()) {
            // A need with fromLevel 2 joins the price once the item has reached level 2; at level
            // 1 it is skipped.
            if (!need || need->fromLevel > level)
                continue;
            const ResourceType type = need->collectablesItemCount->resourceType;
            const float price = m->GetCraftPrice(type, SOData, level, item);
            // Stored before the slot test, so a resource without a display slot still counts in
            // CheckConditions.
            prices_.push_back({type, price});
            const int slot = SlotOf(type);
            if (slot < 0)
                continue;
            priceArr[static_cast<size_t>(slot)] = price;
            if (Text* label = PriceLabel(slot)) {
                label->SetText(FormatGeneral(price));
                if (GameObject* block = label->gameObject().parent())
                    block->SetActive(true);
            }
        }
    ColourPrices();
    // Below level 1 the entry offers a first craft, and the upgrade colours and the level label
    // are left out.
    if (level < 1) {
        SetLabel(craftUpgradeText, UI::GetLocalizedString("CRAFT", "CRAFT"));
        return;
    }
    SetLabel(craftUpgradeText, UI::GetLocalizedString("UPGRADE", "UPGRADE"));
    if (Button* b = craftBtn.Get()) {
        b->colors.normalColor = btnUpgradeColor;
        b->colors.highlightedColor = btnUpgradePressedColor;
        b->colors.pressedColor = btnUpgradePressedColor;
        b->colors.selectedColor = btnUpgradePressedColor;
    }
    SetLabel(levelText, LevelLabel(level));
}

void CraftTaskPanelUI::ColourPrices() {
    Main* m = Get<Main>();
    if (!m)
        return;
    static constexpr ResourceType kSlots[4] = {ResourceType::buildingMaterial, ResourceType::parts,
                                               ResourceType::food, ResourceType::fuel};
    for (int slot = 0; slot < 4; ++slot) {
        const float price = priceArr[static_cast<size_t>(slot)];
        Text* label = PriceLabel(slot);
        if (price == 0 || !label)
            continue;
        label->color = m->HaveAnyStorageThisResource(kSlots[slot], price) ? kAffordable : kUnaffordable;
    }
}

void CraftTaskPanelUI::Update() {
    ItemImprovement* item = craftItem.Get();
    if (!item)
        return;
    ColourPrices();
    // An item already under way is not offered again: a second press would queue a second job.
    SetButtonInteractivity(!item->isInImproveProgress);
}

void CraftTaskPanelUI::SetButtonInteractivity(bool b) {
    ItemImprovement* item = craftItem.Get();
    Button* button = craftBtn.Get();
    if (!item || !button)
        return;
    // The argument can only hold the button back: true still needs a next level, met prerequisites
    // and enough stock.
    if (HasNextLevel(*item)) {
        // Both are evaluated: the prerequisite test also builds the mask.
        const bool other = CheckOtherConditions();
        const bool afford = CheckConditions();
        IsOpened = other && afford && b;
        button->SetInteractable(IsOpened);
    } else {
        button->SetInteractable(false); // at its last level
    }
}

// Looks for a child whose name contains the next level, such as "Level 3" for an item at level 2.
// An item without a "Level 1" child is taken to have no level models and is not limited by them.
// The answer is kept per level because the button test runs each frame.
bool CraftTaskPanelUI::HasNextLevel(const ItemImprovement& item) {
    if (modelsCheckedFor_ == item.level)
        return modelsAllowNext_;
    const GameObject& obj = item.gameObject();
    const std::string nextModel = "Level " + std::to_string(item.level + 1);
    bool hasNextModel = false;
    for (int i = 0; i < obj.childCount() && !hasNextModel; ++i)
        hasNextModel = obj.GetChild(i)->name().find(nextModel) != std::string::npos;
    modelsCheckedFor_ = item.level;
    modelsAllowNext_ = hasNextModel || !obj.FindChild("Level 1");
    return modelsAllowNext_;
}

// Stops at the first unmet prerequisite of the next level and shows it on the mask. It also writes
// craftUpgradeText, so it has to run after SetNeedResourceParameters, which sets that label to
// CRAFT or UPGRADE. A missing item, Main or SOData passes here, but CheckConditions refuses the
// same case, so the button stays off.
bool CraftTaskPanelUI::CheckOtherConditions() {
    ItemImprovement* item = craftItem.Get();
    Main* m = Get<Main>();
    if (!item || !m || !SOData)
        return true;
    for (const NeedOtherResource& need : SOData->GetNeedOtherResourceList()) {
        if (need.forCraftLevel != item->level + 1)
            continue;
        ItemImprovement* required = m->GetCraftItemImprovement(need.needResource);
        if (required && required->level >= need.needResourceLevel)
            continue;
        if (GameObject* mask = maskPanel.Get(); mask && !mask->activeSelf())
            mask->SetActive(true);
        // This need is already on the mask, so the texts and the icon search are skipped;
        // SetNeedResourceParameters clears shownNeed_ to force them again.
        if (shownNeed_ == need)
            return false;
        shownNeed_ = need;
        SetLabel(maskPanelLevelText, LevelLabel(need.needResourceLevel));
        if (Image* img = maskPanelImg.Get())
            if (SharedObjects* shared = Get<SharedObjects>())
                for (const CraftItemIcon& icon : shared->craftItemIcons)
                    if (icon.resourceType == need.needResource) {
                        img->sprite = icon.sprite;
                        break;
                    }
        std::string name = EnumName(need.needResource);
        if (required && required->GetSOData())
            name = TaggedString(required->GetSOData()->GetValueByTag("Name", "string"));
        SetLabel(maskNeedResourceText, UI::GetLocalizedString(name + "Name", name));
        SetLabel(craftUpgradeText, UI::GetLocalizedString("Need", "Need") + ": " +
                                       EnumName(need.needResource) + " " +
                                       std::to_string(need.needResourceLevel));
        return false;
    }
    return true;
}

bool CraftTaskPanelUI::CheckConditions() {
    ItemImprovement* item = craftItem.Get();
    Main* m = Get<Main>();
    if (!item || !m || !SOData)
        return false;
    if (pricesBuilt_) {
        for (const CollectablesItemCount& price : prices_)
            if (!m->HaveAnyStorageThisResource(price.resourceType, price.count))
                return false;
        return true;
    }
    // While the display is not built there is no price list to use, so the prices are worked out
    // on the spot with the same level filter.
    for (const auto& need : SOData->GetNeedResourceList()) {
        if (!need || need->fromLevel > level)
            continue;
        const ResourceType type = need->collectablesItemCount->resourceType;
        if (!m->HaveAnyStorageThisResource(type, m->GetCraftPrice(type, SOData, level, item)))
            return false;
    }
    return true;
}

std::vector<NeedOtherResource> CraftTaskPanelUI::GetNeedOtherResourcesList(int needlevel) const {
    std::vector<NeedOtherResource> out;
    if (SOData)
        for (const NeedOtherResource& need : SOData->GetNeedOtherResourceList())
            if (need.forCraftLevel == needlevel)
                out.push_back(need);
    return out;
}

void CraftTaskPanelUI::OnCraftBtnPressed() {
    ItemImprovement* item = craftItem.Get();
    UI* hub = Get<UI>();
    if (!item || !hub)
        return;
    item->ImproveLevelWithResource(ResourceType::none);
    // Set before the panel is toggled, because OnDisable compares the hub's item with this entry's
    // to decide which level to report.
    hub->craftItem = craftItem;
    hub->ShowHidePanel(hub->craftPanel.Get());
    // Raised before the camera call, since the end handler may run inside it; CraftItem() does
    // nothing while this is false.
    craftPending_ = true;
    Tutorial* t = Get<Tutorial>();
    Main* m = Get<Main>();
    // The camera glides only once the tutorial is past the step tagged BedroomCraftLevel1; without
    // a Tutorial or Main the craft goes straight through.
    if (m && t && t->GetStepByTag("BedroomCraftLevel1") < t->step) {
        // Clears the whole event, including handlers added by others, so that one press ends in
        // one craft call.
        m->OnCameraEndAlign.Clear();
        m->OnCameraEndAlign.Add(RefAs<CraftTaskPanelUI>(), [this] { CraftItem(); });
        // With no glide the end runs at once; should it not have, the craft still goes at once, so the
        // hub's craft button is never left locked behind a glide that never comes.
        if (!m->AlignCameraOnTarget(item->gameObject().transform().position(), true, true) && craftPending_)
            CraftItem();
    } else {
        CraftItem();
    }
    SetButtonInteractivity(false);
    actionTutorial.Invoke();
}

void CraftTaskPanelUI::CraftItem() {
    if (!craftPending_)
        return;
    // Lowered before the hub is called, so the end of the glide and the fallback in
    // OnCraftBtnPressed cannot both queue the craft.
    craftPending_ = false;
    if (UI* hub = Get<UI>())
        hub->CraftItem(craftItem.Get(), nullptr, false);
}

void CraftTaskPanelUI::OnDisable() {
    pricesBuilt_ = false; // built again when the list opens
    ItemImprovement* item = craftItem.Get();
    if (!item)
        return;
    // The handlers capture this entry and OnEnable adds them anew at each opening, so they are
    // removed here to avoid doubles.
    item->OnAssemblingComplete.Remove(static_cast<const void*>(this));
    Services().localisation().OnLocalize.Remove(static_cast<const void*>(this));
    UI* hub = Get<UI>();
    Main* m = Get<Main>();
    if (!hub || !m || !SOData)
        return;
    // When the hub's item is this one, the level being crafted is counted as already reached. At
    // level 1 the report then holds the prices at level 2 and the prerequisites for level 3;
    // otherwise it holds the prices at level 1 and the prerequisites for level 2.
    const int a = hub->craftItem.Get() == item ? 1 : 0;
    CraftItemNeedResources report;
    for (const auto& need : SOData->GetNeedResourceList())
        if (need && need->fromLevel <= level + a) {
            const ResourceType type = need->collectablesItemCount->resourceType;
            report.list.push_back({type, m->GetCraftPrice(type, SOData, level + a, item)});
        }
    report.needOtherResourcesList =
        std::make_shared<std::vector<NeedOtherResource>>(GetNeedOtherResourcesList(level + a + 1));
    report.craftItemResource = craftResourceType;
    hub->SendRequaredResourcesList(std::move(report));
}

} // namespace rh
