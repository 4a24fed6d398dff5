#pragma once
#include "core/Enums.h"
#include "core/MainRefs.h"
#include "economy/ItemImprovement.h"
#include "platform/base/Event.h"
#include "platform/math/Color.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <string_view>

namespace rh {

class HumanCraft;
class IScriptableObjectData;

// One row of the survivor-upgrade panel: the level of one shared skill, the food the next level costs
// and the button that buys it. The medical centre caps how far a skill goes; the tutorial holds every
// skill but walking until its "persMovementUpgrade" step has passed.
class CollectorImprovePanelUI : public MainRefs {
public:
    // Why the row's button is off; `none` when it can be pressed.
    enum class Blocked { none, noSkillItem, tutorial, maxLevel, medicalCenter, prerequisite, food };

    ResourceType craftResourceType = ResourceType::human;
    CollectAnimationType animationType = CollectAnimationType::none;
    ResourceType requaredResource = ResourceType::none;
    Ref<Text> resource1Count; // the food price
    Ref<Text> craftUpgradeText;
    Ref<Text> levelText;
    Ref<Button> craftBtn;
    Color btnUpgradeColor = Color::white();
    Ref<Image> mainImage;
    Ref<Image> maskPanelImg;
    Ref<ItemImprovement> craftItem;
    IScriptableObjectData* SOData = nullptr;
    int level = 0;
    // Set by the tutorial's upgrade-button tip; raised after every press.
    Event<> actionTutorial;
    float foodNeed = 0;
    Ref<GameObject> maskPanel; // shown while the medical centre is too low
    Ref<Text> maskPanelLevelText;
    Ref<Text> maskNeedResourceText;
    bool spendResources = true;

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    // The button's state for this frame, the price or the medical centre's requirement shown.
    Blocked CalculateBtnEnable();
    void OnCraftBtnPressed();
    // Reads the skill item's configuration and the row's level again.
    void SetParameters();

    // A word for the log and the runner on why a row is off.
    static std::string_view BlockedReason(Blocked b);

    template <class V> static void Fields(V& v) {
        v("craftResourceType", &CollectorImprovePanelUI::craftResourceType);
        v("animationType", &CollectorImprovePanelUI::animationType);
        v("requaredResource", &CollectorImprovePanelUI::requaredResource);
        v("resource1Count", &CollectorImprovePanelUI::resource1Count);
        v("craftUpgradeText", &CollectorImprovePanelUI::craftUpgradeText);
        v("levelText", &CollectorImprovePanelUI::levelText);
        v("craftBtn", &CollectorImprovePanelUI::craftBtn);
        v("btnUpgradeColor", &CollectorImprovePanelUI::btnUpgradeColor);
        v("mainImage", &CollectorImprovePanelUI::mainImage);
        v("maskPanelImg", &CollectorImprovePanelUI::maskPanelImg);
        v("craftItem", &CollectorImprovePanelUI::craftItem, kFieldRuntime);
        v("level", &CollectorImprovePanelUI::level, kFieldRuntime);
        v("foodNeed", &CollectorImprovePanelUI::foodNeed, kFieldRuntime);
        v("maskPanel", &CollectorImprovePanelUI::maskPanel);
        v("maskPanelLevelText", &CollectorImprovePanelUI::maskPanelLevelText);
        v("maskNeedResourceText", &CollectorImprovePanelUI::maskNeedResourceText);
        v("spendResources", &CollectorImprovePanelUI::spendResources);
    }
    template <class B> static void Methods(B& b) {
        b("OnCraftBtnPressed", &CollectorImprovePanelUI::OnCraftBtnPressed);
    }

private:
    HumanCraft* Skills() const;
    void SetNeedResourceParameters();
    void SetButton(bool on);
    void ShowMask(int centreLevel);
    int maskShownFor_ = -1; // the medical-centre level the mask's texts were built for
};

} // namespace rh
