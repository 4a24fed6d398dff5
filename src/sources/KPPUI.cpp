/*
 * Runs the trading panel: the slider values are turned into a food price and a fuel price, which
 * are cached and decide whether the buy buttons can be pressed. A purchase goes to KPP::Trade with
 * the slider amounts, after which the sliders return to 0 and the panel is refreshed. The panel
 * finds the checkpoint on demand and listens to its stock, so a sale or refill step also leads to
 * Refresh. Maxima have to be set before labels and prices are worked out.
 */
#include "sources/KPPUI.h"

#include "core/world/Main.h"
#include "platform/text/Numbers.h"
#include "sources/KPP.h"
#include "sources/KPPResourceProducer.h"
#include "ui/UI.h"

#include <cmath>
#include <tuple>

namespace rh {

namespace {

float ValueOf(const Ref<Slider>& slider) {
    const Slider* s = slider.Get();
    return s ? s->value() : 0.0f;
}

void ShowSlider(const Ref<Slider>& slider, const Ref<Text>& label) {
    const Slider* s = slider.Get();
    if (Text* t = label.Get(); t && s)
        t->SetText(FormatGeneral(s->value()) + "/" + FormatGeneral(s->maxValue));
}

void SetText(const Ref<Text>& label, const std::string& text) {
    if (Text* t = label.Get())
        t->SetText(text);
}

void Show(const Ref<Text>& label, bool shown) {
    if (Text* t = label.Get())
        t->gameObject().SetActive(shown);
}

} // namespace

// Looks the checkpoint up until it is found and then keeps the reference. The flag is needed
// because this runs on nearly each panel action: without it the stock would gain another Refresh
// listener each time.
KPP* KPPUI::FindKPP() {
    if (!kpp)
        if (Main* m = Get<Main>())
            if (auto* found = dynamic_cast<KPP*>(m->GetCraftItemImprovement(ResourceType::kpp)))
                kpp = RefTo(found);
    KPP* k = kpp.Get();
    KPPResourceProducer* stock = k ? k->kppResourceProducer.Get() : nullptr;
    if (stock && !subscribed_) {
        subscribed_ = true;
        stock->OnStockChanged.Add(RefAs<KPPUI>(), [this] { Refresh(); });
    }
    return k;
}

void KPPUI::OnEnable() {
    SetRefs();
    KPP* k = FindKPP();
    SetMaxCount();
    // Both values are reset silently, then one explicit OnSliderChanged works out labels and
    // prices with both at 0.
    for (const Ref<Slider>* s : {&bmSlider, &pSlider})
        if (Slider* slider = s->Get())
            slider->SetValueWithoutNotify(0);
    OnSliderChanged();
    if (k && k->GetSOData())
        SetText(titleText, UI::GetLocalizedNameDescription(*k->GetSOData()).first);
}

void KPPUI::Update() {
    // Food or fuel may arrive or go while the panel is open; the buttons follow the storages.
    UpdateButtons();
}

void KPPUI::SetMaxCount() {
    KPP* k = FindKPP();
    KPPResourceProducer* stock = k ? k->kppResourceProducer.Get() : nullptr;
    for (auto [slider, type] :
         {std::pair{&bmSlider, ResourceType::buildingMaterial}, std::pair{&pSlider, ResourceType::parts}})
        if (Slider* s = slider->Get()) {
            const float remain = stock ? std::max(stock->GetRemainResourceCount(type), 0.0f) : 0.0f;
            s->SetMinValue(0);
            // Only whole units are offered: 7.6 left gives a maximum of 7. Without a stock the
            // maximum is 0.
            s->SetMaxValue(std::floor(remain));
        }
}

void KPPUI::OnSliderChanged() {
    ShowSlider(bmSlider, bmSliderText);
    ShowSlider(pSlider, pSliderText);
    KPP* k = FindKPP();
    // The goods are priced as one sum, so the price is rounded up once for the sale: 3 and 4 units
    // are priced as 7.
    const float goods = ValueOf(bmSlider) + ValueOf(pSlider);
    foodPrice = k ? k->Price(goods, ResourceType::food) : 0.0f;
    fuelPrice = k ? k->Price(goods, ResourceType::fuel) : 0.0f;
    SetText(foodPriceText, FormatGeneral(foodPrice));
    SetText(fuelPriceText, FormatGeneral(fuelPrice));
    UpdateButtons();
    KPPResourceProducer* stock = k ? k->kppResourceProducer.Get() : nullptr;
    // A good that was never sold has no entry and counts as not owed, which hides its pace label.
    auto owes = [stock](ResourceType type) {
        if (!stock)
            return false;
        auto it = stock->resourceGiven.find(type);
        return it != stock->resourceGiven.end() && it->second > 0;
    };
    Show(recoveryTimeText, owes(ResourceType::buildingMaterial));
    Show(recoveryTimeText1, owes(ResourceType::parts));
    // Between refill steps recoveryTime is -1, and the labels then keep their last text. A step of
    // 3 seconds gives round(33.3) / 100, shown as 0.33 per second.
    if (stock && stock->recoveryTime > 0) {
        const float perSecond = std::round(100.0f / stock->recoveryTime) / 100.0f;
        std::string pace = UI::GetLocalizedString("+{0}/sec", "+{0}/sec");
        if (auto at = pace.find("{0}"); at != std::string::npos)
            pace.replace(at, 3, FormatGeneral(perSecond));
        SetText(recoveryTimeText, pace);
        SetText(recoveryTimeText1, pace);
    }
}

void KPPUI::UpdateButtons() {
    const Main* m = Get<Main>();
    // A price of 0, as with nothing chosen, keeps a button off. The cached prices are used here,
    // so they must be set before this call.
    for (auto [button, price, type] : {std::tuple{&foodBuyBtn, foodPrice, ResourceType::food},
                                       std::tuple{&fuelBuyBtn, fuelPrice, ResourceType::fuel}})
        if (Button* b = button->Get())
            b->SetInteractable(price > 0 && m && m->HaveAnyStorageThisResource(type, price));
}

// A button that is not assigned does not block the purchase; one that is off does. The sliders
// return to 0 whether or not Trade made the sale.
void KPPUI::Buy(ResourceType payWith) {
    KPP* k = FindKPP();
    const Button* button = (payWith == ResourceType::food ? foodBuyBtn : fuelBuyBtn).Get();
    if (!k || (button && !button->IsInteractable()))
        return;
    k->Trade(ValueOf(bmSlider), ValueOf(pSlider), payWith);
    for (const Ref<Slider>* s : {&bmSlider, &pSlider})
        if (Slider* slider = s->Get())
            slider->SetValueWithoutNotify(0);
    Refresh();
}

// The slider labels print the maximum, so it is renewed first.
void KPPUI::Refresh() {
    SetMaxCount();
    OnSliderChanged();
}

void KPPUI::OnClickCloseBtn() {
    UI* hub = Get<UI>();
    UI::ClosePanel(hub, hub ? hub->kppPanel.Get() : nullptr, gameObject());
}

} // namespace rh
