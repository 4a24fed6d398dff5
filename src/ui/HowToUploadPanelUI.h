#pragma once
#include "core/Enums.h"
#include "core/MainRefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "ui/ICraftPanelUI.h"

namespace rh {

class ItemImprovement;

// Chooses how much food or fuel to load into the escape train: a slider that never goes past what is
// stored or what the train still needs.
class HowToUploadPanelUI : public MainRefs, public ICraftPanelUI {
public:
    Ref<Slider> foodSlider;
    Ref<Slider> fuelSlider;
    Ref<Button> okBtn;
    Ref<GameObject> caller;
    Ref<ItemImprovement> fillCraftItem;

    // `caller` is the train's food or fuel filling item.
    void SetParameters(GameObject* caller, GameObject* point) override;
    void OnValueChanged();
    void OnClickOKBtn();
    void OnClickCancelBtn();

    template <class V> static void Fields(V& v) {
        v("foodSlider", &HowToUploadPanelUI::foodSlider);
        v("fuelSlider", &HowToUploadPanelUI::fuelSlider);
        v("okBtn", &HowToUploadPanelUI::okBtn);
        v("caller", &HowToUploadPanelUI::caller, kFieldRuntime);
        v("fillCraftItem", &HowToUploadPanelUI::fillCraftItem, kFieldRuntime);
    }
    template <class B> static void Methods(B& b) {
        b("OnValueChanged", &HowToUploadPanelUI::OnValueChanged);
        b("OnClickOKBtn", &HowToUploadPanelUI::OnClickOKBtn);
        b("OnClickCancelBtn", &HowToUploadPanelUI::OnClickCancelBtn);
    }

private:
    // What may still be loaded of `type`: what the filling item still needs, at most what is stored.
    float Loadable(ResourceType fill, ResourceType type) const;
    void Close();
};

} // namespace rh
