/*
 * Polls the stock on each update and redraws a fill bar and a "remaining/maximum" text for
 * building material and for parts, so a sale or refill shows without a notification. The market
 * button toggles the trading panel through UI.
 */
#include "sources/KPPHelpIconUI.h"

#include "platform/text/Numbers.h"
#include "sources/KPPResourceProducer.h"
#include "ui/UI.h"

#include <algorithm>

namespace rh {

namespace {

// With 30 of 40 left the bar is 0.75 full; a remainder below 0 counts as 0.
void ShowGood(KPPResourceProducer& stock, ResourceType type, Image* bar, Text* count) {
    const float remain = std::max(stock.GetRemainResourceCount(type), 0.0f);
    const float max = stock.GetMaxResourceCount(type);
    // An empty asset line (or level 0) has no maximum: the bar shows empty rather than NaN.
    if (bar)
        bar->SetFillAmount(max > 0 ? std::clamp(remain / max, 0.0f, 1.0f) : 0.0f);
    if (count)
        count->SetText(FormatGeneral(remain) + "/" + FormatGeneral(max));
}

} // namespace

void KPPHelpIconUI::Update() {
    KPPResourceProducer* stock = kppResourceProducer.Get();
    if (!stock)
        return;
    ShowGood(*stock, ResourceType::buildingMaterial, bmBar.Get(), bmCountText.Get());
    ShowGood(*stock, ResourceType::parts, pBar.Get(), pCountText.Get());
}

void KPPHelpIconUI::OnClickMarketBtn() {
    if (UI* ui = Get<UI>())
        ui->ShowHidePanel(ui->kppPanel.Get());
}

} // namespace rh
