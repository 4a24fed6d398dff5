#pragma once
#include "core/MainRefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace rh {

class AbstractStorage;

// The train's parts stored so far: a wheel with its count out of what the train needs, the fuel tank
// and the accumulator, each shown once one is stored.
class TruckPartsIconsPanelUI : public MainRefs {
public:
    Ref<Image> wheelIcon;
    Ref<Image> fuelTankIcon;
    Ref<Image> accumulatorIcon;
    Ref<Text> wheelCountText;
    Ref<AbstractStorage> storage;

    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Refresh();

    template <class V> static void Fields(V& v) {
        v("wheelIcon", &TruckPartsIconsPanelUI::wheelIcon);
        v("fuelTankIcon", &TruckPartsIconsPanelUI::fuelTankIcon);
        v("accumulatorIcon", &TruckPartsIconsPanelUI::accumulatorIcon);
        v("wheelCountText", &TruckPartsIconsPanelUI::wheelCountText);
        v("storage", &TruckPartsIconsPanelUI::storage, kFieldRuntime);
    }
    template <class B> static void Methods(B& b) { b("Refresh", &TruckPartsIconsPanelUI::Refresh); }
};

} // namespace rh
