#pragma once
#include "core/Enums.h"
#include "core/MainRefs.h"
#include "core/Records.h"
#include "economy/ItemImprovement.h"
#include "platform/base/Event.h"
#include "platform/math/Color.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <array>
#include <optional>
#include <vector>

namespace rh {

class IScriptableObjectData;

// One entry of the craft list: the item's name, description and level, its next-level price in the
// four basic resources, an unmet prerequisite, and the button that starts the craft. It builds its
// display each time the list opens and reports its next cost to the hub each time the list closes.
class CraftTaskPanelUI : public MainRefs {
public:
    ResourceType craftResourceType = ResourceType::none;
    Ref<Text> headerText;
    Ref<Text> descriptionText;
    Ref<Text> resource1Count; // building material
    Ref<Text> resource2Count; // parts
    Ref<Text> resource3Count; // food
    Ref<Text> resource4Count; // fuel
    Ref<Text> craftUpgradeText;
    Ref<Text> levelText;
    Ref<Text> maskPanelLevelText;
    Ref<Text> maskNeedResourceText;
    Ref<Image> craftBtnImg;
    Color btnUpgradeColor = Color::white();
    Color btnUpgradePressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Ref<Image> mainImage;
    Ref<Image> maskPanelImg;
    Ref<ItemImprovement> craftItem;
    IScriptableObjectData* SOData = nullptr;
    int level = 0;
    // Set by the tutorial's craft-button tip; raised after every press.
    Event<> actionTutorial;
    Ref<GameObject> maskPanel;
    Ref<GameObject> nextInfo;
    std::array<float, 4> priceArr{}; // 0: the slot is not needed
    bool IsOpened = false;
    Ref<Button> craftBtn;

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    void OnCraftBtnPressed();
    void SetButtonInteractivity(bool b);
    bool CheckConditions();
    bool CheckOtherConditions();
    std::vector<NeedOtherResource> GetNeedOtherResourcesList(int needlevel) const;
    // Queues the craft with the hub; sent once per press, after the camera glide when there is one.
    void CraftItem();

    // The display slot of a basic resource, -1 for the others.
    static int SlotOf(ResourceType type);

    template <class V> static void Fields(V& v) {
        v("craftResourceType", &CraftTaskPanelUI::craftResourceType);
        v("headerText", &CraftTaskPanelUI::headerText);
        v("descriptionText", &CraftTaskPanelUI::descriptionText);
        v("resource1Count", &CraftTaskPanelUI::resource1Count);
        v("resource2Count", &CraftTaskPanelUI::resource2Count);
        v("resource3Count", &CraftTaskPanelUI::resource3Count);
        v("resource4Count", &CraftTaskPanelUI::resource4Count);
        v("craftUpgradeText", &CraftTaskPanelUI::craftUpgradeText);
        v("levelText", &CraftTaskPanelUI::levelText);
        v("maskPanelLevelText", &CraftTaskPanelUI::maskPanelLevelText);
        v("maskNeedResourceText", &CraftTaskPanelUI::maskNeedResourceText);
        v("craftBtnImg", &CraftTaskPanelUI::craftBtnImg);
        v("btnUpgradeColor", &CraftTaskPanelUI::btnUpgradeColor);
        v("btnUpgradePressedColor", &CraftTaskPanelUI::btnUpgradePressedColor);
        v("mainImage", &CraftTaskPanelUI::mainImage);
        v("maskPanelImg", &CraftTaskPanelUI::maskPanelImg);
        v("craftItem", &CraftTaskPanelUI::craftItem, kFieldRuntime);
        v("level", &CraftTaskPanelUI::level, kFieldRuntime);
        v("maskPanel", &CraftTaskPanelUI::maskPanel);
        v("nextInfo", &CraftTaskPanelUI::nextInfo);
        v("IsOpened", &CraftTaskPanelUI::IsOpened, kFieldRuntime);
        v("craftBtn", &CraftTaskPanelUI::craftBtn);
    }
    template <class B> static void Methods(B& b) {
        b("OnCraftBtnPressed", &CraftTaskPanelUI::OnCraftBtnPressed);
    }

private:
    void SetNeedResourceParameters();
    void RefreshTexts();
    void ColourPrices();
    Text* PriceLabel(int slot) const;
    // Whether the item's level models allow a level after `level` (recomputed when the level changes).
    bool HasNextLevel(const ItemImprovement& item);
    bool craftPending_ = false;
    // The prices of the displayed level, every resource of it, as built with the display: the
    // affordability test runs every frame.
    std::vector<CollectablesItemCount> prices_;
    bool pricesBuilt_ = false;
    // The prerequisite the mask shows, so that its texts are built once, not every frame.
    std::optional<NeedOtherResource> shownNeed_;
    int modelsCheckedFor_ = -1;
    bool modelsAllowNext_ = true;
};

} // namespace rh
