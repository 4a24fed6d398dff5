#pragma once
#include "core/MainRefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace rh {

class KPPResourceProducer;

// The icon over the checkpoint: how much of each good the stock holds, and a button to the market.
class KPPHelpIconUI : public MainRefs {
public:
    Ref<Image> bmBar;
    Ref<Image> pBar;
    Ref<Text> bmCountText;
    Ref<Text> pCountText;
    Ref<KPPResourceProducer> kppResourceProducer;

    void Update() override;
    // Opens or closes the trading panel.
    void OnClickMarketBtn();

    template <class V> static void Fields(V& v) {
        v("bmBar", &KPPHelpIconUI::bmBar);
        v("pBar", &KPPHelpIconUI::pBar);
        v("bmCountText", &KPPHelpIconUI::bmCountText);
        v("pCountText", &KPPHelpIconUI::pCountText);
        v("kppResourceProducer", &KPPHelpIconUI::kppResourceProducer);
    }
    template <class B> static void Methods(B& b) { b("OnClickMarketBtn", &KPPHelpIconUI::OnClickMarketBtn); }
};

} // namespace rh
