#pragma once
#include "core/Enums.h"
#include "core/MainRefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace rh {

class AbstractResourceProducer;
class KPP;

// The checkpoint's trading panel: two sliders choose how much building material and parts to buy,
// never more than the stock holds, and two buttons pay the rounded-up price in food or in fuel.
class KPPUI : public MainRefs {
public:
    Ref<Slider> bmSlider;
    Ref<Slider> pSlider;
    Ref<Text> bmSliderText;
    Ref<Text> pSliderText;
    Ref<Text> foodPriceText;
    Ref<Text> fuelPriceText;
    Ref<Text> recoveryTimeText;  // the refill pace under the building-material slider
    Ref<Text> recoveryTimeText1; // the same under the parts slider
    Ref<Text> titleText;
    Ref<Button> foodBuyBtn;
    Ref<Button> fuelBuyBtn;
    Ref<KPP> kpp;
    float foodPrice = 0;
    float fuelPrice = 0;

    void OnEnable() override;
    void Update() override;

    // Both sliders' maxima follow the stock.
    void SetMaxCount();
    void OnSliderChanged();
    void OnClickFoodBuyBtn() { Buy(ResourceType::food); }
    void OnClickFuelBuyBtn() { Buy(ResourceType::fuel); }
    void OnClickCloseBtn();
    // Sliders, maxima and prices again, as after a sale or a refill step.
    void Refresh();

    template <class V> static void Fields(V& v) {
        v("bmSlider", &KPPUI::bmSlider);
        v("pSlider", &KPPUI::pSlider);
        v("bmSliderText", &KPPUI::bmSliderText);
        v("pSliderText", &KPPUI::pSliderText);
        v("foodPriceText", &KPPUI::foodPriceText);
        v("fuelPriceText", &KPPUI::fuelPriceText);
        v("recoveryTimeText", &KPPUI::recoveryTimeText);
        v("recoveryTimeText1", &KPPUI::recoveryTimeText1);
        v("titleText", &KPPUI::titleText);
        v("foodBuyBtn", &KPPUI::foodBuyBtn);
        v("fuelBuyBtn", &KPPUI::fuelBuyBtn);
        v("kpp", &KPPUI::kpp, kFieldRuntime);
        v("foodPrice", &KPPUI::foodPrice, kFieldRuntime);
        v("fuelPrice", &KPPUI::fuelPrice, kFieldRuntime);
    }
    template <class B> static void Methods(B& b) {
        b("OnSliderChanged", &KPPUI::OnSliderChanged);
        b("OnClickFoodBuyBtn", &KPPUI::OnClickFoodBuyBtn);
        b("OnClickFuelBuyBtn", &KPPUI::OnClickFuelBuyBtn);
        b("OnClickCloseBtn", &KPPUI::OnClickCloseBtn);
    }

private:
    KPP* FindKPP();
    void Buy(ResourceType payWith);
    void UpdateButtons();
    bool subscribed_ = false;
};

} // namespace rh
