#pragma once
#include "core/MainRefs.h"
#include "ui/ICraftPanelUI.h"

#include <string>

namespace rh {

class Button;
class Slider;
class Text;

// The dialog in which the player picks how many survivors go: it shows the fuel, time and loot of the
// choice and starts the expedition on OK.
class ExpeditionPanel : public MainRefs, public ICraftPanelUI {
public:
    Ref<Slider> slider;
    Ref<Text> countText;
    Ref<Text> fuelCountText;
    Ref<Text> timeText;
    Ref<Text> buildingMaterialText;
    Ref<Text> partText;
    Ref<Button> btn;

    void SetParameters(GameObject* caller, GameObject* point) override;
    void OnSliderChanged();
    void OnClickOKBtn();
    void OnClickCancelBtn();

    int Chosen() const;
    int Maximum() const { return maximum_; }
    // Seconds as hours:minutes:seconds.
    static std::string TimeSpanText(float seconds);

    template <class V> static void Fields(V& v) {
        v("slider", &ExpeditionPanel::slider);
        v("countText", &ExpeditionPanel::countText);
        v("fuelCountText", &ExpeditionPanel::fuelCountText);
        v("timeText", &ExpeditionPanel::timeText);
        v("buildingMaterialText", &ExpeditionPanel::buildingMaterialText);
        v("partText", &ExpeditionPanel::partText);
        v("btn", &ExpeditionPanel::btn);
    }
    template <class B> static void Methods(B& b) {
        b("OnSliderChanged", &ExpeditionPanel::OnSliderChanged);
        b("OnClickOKBtn", &ExpeditionPanel::OnClickOKBtn);
        b("OnClickCancelBtn", &ExpeditionPanel::OnClickCancelBtn);
    }

private:
    int maximum_ = 0;
};

} // namespace rh
