/*
 * Keeps one skill row of the upgrade panel in step with the game and buys the next level on a
 * press. OnEnable binds the skill building found through Main; after that Update runs
 * CalculateBtnEnable every frame, which tests the reasons for refusal in a fixed order, stops at
 * the first that holds and sets button, price and mask on the way. A press goes through the same
 * test before UI::ImproveCollectors is called. `level` and `foodNeed` carry the last results, and
 * OnDisable reports them to the hub.
 */
#include "ui/CollectorImprovePanelUI.h"

#include "core/SharedObjects.h"
#include "core/config/IScriptableObjectData.h"
#include "core/world/Main.h"
#include "economy/AbstractStorage.h"
#include "platform/io/Log.h"
#include "platform/reflect/Enum.h"
#include "platform/scene/GameObject.h"
#include "platform/text/Numbers.h"
#include "survivors/HumanCraft.h"
#include "tutorial/Tutorial.h"
#include "ui/UI.h"

#include <string>

namespace rh {
namespace {

// Update reaches this every frame, so the label is touched only when its text differs.
void SetLabel(const Ref<Text>& label, std::string text) {
    if (Text* t = label.Get(); t && t->text != text)
        t->SetText(std::move(text));
}

} // namespace

std::string_view CollectorImprovePanelUI::BlockedReason(Blocked b) {
    switch (b) {
    case Blocked::none:
        return "can be raised";
    case Blocked::noSkillItem:
        return "the level has no survivor-skill building";
    case Blocked::tutorial:
        return "the tutorial allows only the walking skill until its skill-upgrade step has passed";
    case Blocked::maxLevel:
        return "the skill is at its highest level";
    case Blocked::medicalCenter:
        return "the medical center is too low for the next level";
    case Blocked::prerequisite:
        return "the building this skill needs is not built";
    case Blocked::food:
        return "not enough food in the food storage";
    }
    return "";
}

HumanCraft* CollectorImprovePanelUI::Skills() const {
    // Null both when nothing is bound and when the bound item is of another type, so one test
    // covers both cases.
    return dynamic_cast<HumanCraft*>(craftItem.Get());
}

void CollectorImprovePanelUI::OnEnable() {
    if (!AllRefsSet())
        SetRefs();
    Main* m = Get<Main>();
    craftItem = m ? RefTo(m->GetCraftItemImprovement(craftResourceType)) : Ref<ItemImprovement>();
    SetLabel(levelText, "");
    if (GameObject* mask = maskPanel.Get())
        mask->SetActive(false);
    // -1 stands for no level built yet, so the next ShowMask makes its texts afresh.
    maskShownFor_ = -1;
    if (!Skills()) {
        Log::Error("Skill row \"" + gameObject().Path() + "\": the level has no survivor-skill building (" +
                   EnumName(craftResourceType) + ")");
        SetButton(false);
        return;
    }
    SetParameters();
}

void CollectorImprovePanelUI::SetParameters() {
    HumanCraft* skills = Skills();
    if (!skills)
        return;
    SOData = skills->GetSOData();
    SetNeedResourceParameters();
}

void CollectorImprovePanelUI::SetNeedResourceParameters() {
    HumanCraft* skills = Skills();
    if (!skills)
        return;
    level = skills->collectorCraftData.GetItemLevel(animationType);
    SetLabel(levelText, std::to_string(level));
    SetLabel(craftUpgradeText, UI::GetLocalizedString("UPGRADE", "UPGRADE"));
}

void CollectorImprovePanelUI::SetButton(bool on) {
    if (Button* b = craftBtn.Get()) {
        b->colors.normalColor = btnUpgradeColor;
        b->SetInteractable(on);
    }
}

void CollectorImprovePanelUI::ShowMask(int centreLevel) {
    if (GameObject* mask = maskPanel.Get(); mask && !mask->activeSelf())
        mask->SetActive(true);
    // ShowMask runs every frame while the centre is too low; the texts and the sprite are rebuilt
    // only when the centre's level changes.
    if (maskShownFor_ == centreLevel)
        return;
    maskShownFor_ = centreLevel;
    // Shows the level to reach, one above the present one: a centre at 2 gives "3".
    SetLabel(maskPanelLevelText, UI::GetLocalizedString("lv:", "lv:") + std::to_string(centreLevel + 1));
    if (Image* img = maskPanelImg.Get())
        if (SharedObjects* shared = Get<SharedObjects>())
            img->sprite = shared->GetResourceSprite(ResourceType::medicalCenter);
    Main* m = Get<Main>();
    ItemImprovement* centre = m ? m->GetCraftItemImprovement(ResourceType::medicalCenter) : nullptr;
    std::string name = EnumName(ResourceType::medicalCenter);
    if (centre && centre->GetSOData())
        name = TaggedString(centre->GetSOData()->GetValueByTag("Name", "string"));
    // The key is the asset's name with "Name" appended; the enum's identifier stands in when the
    // centre has no data.
    SetLabel(maskNeedResourceText, UI::GetLocalizedString(name + "Name", name));
}

CollectorImprovePanelUI::Blocked CollectorImprovePanelUI::CalculateBtnEnable() {
    HumanCraft* skills = Skills();
    if (!skills) {
        SetButton(false);
        return Blocked::noSkillItem;
    }
    level = skills->collectorCraftData.GetItemLevel(animationType);
    const Tutorial* t = Get<Tutorial>();
    // The step order decides: with the tagged step at index 7, the row is held at steps 5 and 7
    // and free from 8 on. The walking skill is exempt.
    const bool tutorialHolds = t && t->isTutorialActive && animationType != CollectAnimationType::Movement &&
                               t->GetStepByTag("persMovementUpgrade") >= t->step;
    const bool atMax = level >= HumanCraft::kMaxSkillLevel;
    if (tutorialHolds || atMax) {
        SetButton(false);
        SetLabel(resource1Count, "0");
        return tutorialHolds ? Blocked::tutorial : Blocked::maxLevel;
    }
    UI* hub = Get<UI>();
    if (!hub || !hub->CheckMedicalCenter(level)) {
        SetButton(false);
        const ItemImprovement* centre = hub ? hub->mediccenter.Get() : nullptr;
        // A missing hub or centre counts as level 0, so the mask then asks for level 1.
        ShowMask(centre ? centre->level : 0);
        return Blocked::medicalCenter;
    }
    if (GameObject* mask = maskPanel.Get(); mask && mask->activeSelf()) {
        mask->SetActive(false);
        maskShownFor_ = -1;
    }
    // Set before the tests that follow, so that OnDisable can report the price even when the
    // prerequisite or the food is lacking.
    foodNeed = skills->GetSkillPrice(level);
    Main* m = Get<Main>();
    if (requaredResource != ResourceType::none) {
        ItemImprovement* needed = m ? m->GetCraftItemImprovement(requaredResource) : nullptr;
        if (!needed || !needed->IsEnable()) {
            SetButton(false);
            return Blocked::prerequisite;
        }
    }
    SetLabel(resource1Count, FormatGeneral(foodNeed));
    // Food some survivor is already on the way to fetch is not offered a second time.
    AbstractStorage* food = m ? m->GetStorageWithThisResource(ResourceType::food) : nullptr;
    const bool afford = food && food->HaveStorageResource(ResourceType::food, foodNeed);
    SetButton(afford);
    return afford ? Blocked::none : Blocked::food;
}

void CollectorImprovePanelUI::Update() {
    CalculateBtnEnable();
}

void CollectorImprovePanelUI::OnCraftBtnPressed() {
    // A press the frame's state would not have allowed (a script, a stale frame) buys nothing.
    if (CalculateBtnEnable() != Blocked::none)
        return;
    if (UI* hub = Get<UI>())
        hub->ImproveCollectors(Skills(), animationType, spendResources);
    // The purchase may have changed the level, so it is read again and the button judged anew
    // before the tutorial's listener runs.
    SetParameters();
    CalculateBtnEnable();
    actionTutorial.Invoke();
}

void CollectorImprovePanelUI::OnDisable() {
    UI* hub = Get<UI>();
    if (!hub || !Skills())
        return;
    // 0 is taken as no price worked out yet, as when a refusal came before that point; the level
    // is read again first so the price matches it.
    if (foodNeed == 0) {
        SetParameters();
        foodNeed = Skills()->GetSkillPrice(level);
    }
    CollectorsUpgradeNeedResources report;
    report.level = level;
    report.needCraftResource = requaredResource;
    report.needFood = foodNeed;
    hub->SendRequaredFoodCount(report);
}

} // namespace rh
