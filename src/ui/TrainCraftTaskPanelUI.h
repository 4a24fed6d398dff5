#pragma once
#include "core/Enums.h"
#include "core/MainRefs.h"
#include "economy/ItemImprovement.h"
#include "platform/base/Event.h"
#include "platform/math/Color.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <array>

namespace rh {

class IScriptableObjectData;

// The entry of one train car in the train panel: its name and description, its price, the button that
// builds it and, for a trailer, the load's bar and the button that opens the loading panel.
class TrainCraftTaskPanelUI : public MainRefs {
public:
    ResourceType craftResourceType = ResourceType::none;
    Ref<Text> headerText;
    Ref<Text> descriptionText;
    Ref<Text> resource1Count; // building material; each label's parent is its row
    Ref<Text> resource2Count; // parts
    Ref<Text> resource3Count; // food
    Ref<Text> resource4Count; // fuel
    Ref<Text> craftUpgradeText;
    Ref<Text> uploadText;
    Ref<Image> craftBtnImg;
    Color btnUpgradeColor = Color::white();
    Color btnUpgradePressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Ref<ItemImprovement> craftItem;
    IScriptableObjectData* SOData = nullptr;
    Event<> actionTutorial;
    std::array<float, 4> priceArr{};
    bool IsOpened = false;
    Ref<Button> craftBtn;
    Ref<Button> uploadBtn;
    Ref<Image> progressBar;
    Ref<GameObject> progressBarGO;
    Ref<Text> progressBarText;
    bool isEnableUploadBtn = false;
    // The item whose stock loads the car: the fuel or food load of a trailer, the car itself otherwise.
    Ref<ItemImprovement> fillCraftItem;
    float max = 0;
    float existFillResource = 0;

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    void OnCraftBtnPressed();
    void OnUploadBtnPressed();
    void SetButtonInteractivity(bool b);
    // Every price the entry shows is held by some storage.
    bool CheckConditions();
    bool CheckOtherConditions();

    template <class V> static void Fields(V& v) {
        v("craftResourceType", &TrainCraftTaskPanelUI::craftResourceType);
        v("headerText", &TrainCraftTaskPanelUI::headerText);
        v("descriptionText", &TrainCraftTaskPanelUI::descriptionText);
        v("resource1Count", &TrainCraftTaskPanelUI::resource1Count);
        v("resource2Count", &TrainCraftTaskPanelUI::resource2Count);
        v("resource3Count", &TrainCraftTaskPanelUI::resource3Count);
        v("resource4Count", &TrainCraftTaskPanelUI::resource4Count);
        v("craftUpgradeText", &TrainCraftTaskPanelUI::craftUpgradeText);
        v("uploadText", &TrainCraftTaskPanelUI::uploadText);
        v("craftBtnImg", &TrainCraftTaskPanelUI::craftBtnImg);
        v("btnUpgradeColor", &TrainCraftTaskPanelUI::btnUpgradeColor);
        v("btnUpgradePressedColor", &TrainCraftTaskPanelUI::btnUpgradePressedColor);
        v("craftItem", &TrainCraftTaskPanelUI::craftItem, kFieldRuntime);
        v("IsOpened", &TrainCraftTaskPanelUI::IsOpened, kFieldRuntime);
        v("craftBtn", &TrainCraftTaskPanelUI::craftBtn);
        v("uploadBtn", &TrainCraftTaskPanelUI::uploadBtn);
        v("progressBar", &TrainCraftTaskPanelUI::progressBar);
        v("progressBarGO", &TrainCraftTaskPanelUI::progressBarGO);
        v("progressBarText", &TrainCraftTaskPanelUI::progressBarText);
        v("isEnableUploadBtn", &TrainCraftTaskPanelUI::isEnableUploadBtn);
        v("fillCraftItem", &TrainCraftTaskPanelUI::fillCraftItem, kFieldRuntime);
        v("max", &TrainCraftTaskPanelUI::max, kFieldRuntime);
        v("existFillResource", &TrainCraftTaskPanelUI::existFillResource, kFieldRuntime);
    }
    template <class B> static void Methods(B& b) {
        b("OnCraftBtnPressed", &TrainCraftTaskPanelUI::OnCraftBtnPressed);
        b("OnUploadBtnPressed", &TrainCraftTaskPanelUI::OnUploadBtnPressed);
    }

private:
    void SetTexts();
    void SetPrices();
    void OnFillCountChanged(ResourceType type, float count);
    Text* PriceLabel(int slot) const;
    static bool HasNextLevel(const ItemImprovement& car);
    ResourceType fillResource_ = ResourceType::none;
};

} // namespace rh
