#pragma once
#include "economy/ICraftFiller.h"
#include "platform/base/Ref.h"
#include "platform/reflect/Fields.h"
#include "platform/scene/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/ICraftPanelUI.h"

#include <string>

namespace rh {

// The badge that shows how far an opening has come. The opened thing feeds it its progress every fixed
// tick; the badge goes away by itself once the progress is complete.
class CraftFillerUI : public Component, public ICraftPanelUI, public ICraftFiller {
public:
    Ref<Image> fillerImg;
    Ref<Text> valueText;
    Ref<GameObject> item; // the object the badge follows
    Ref<Text> timeText;   // the time left, when the badge has a label for it

    // Anchors the badge to `caller` and places it at once.
    void SetParameters(GameObject* caller, GameObject* point) override;
    // Progress 0..1; exactly 1 ends the badge.
    void SetValue(float v) override;
    void SetTimeLeft(float seconds) override;
    // The percentage the badge shows for progress `v`: whole percents, never float noise, and 100
    // only once complete.
    static std::string PercentText(float v);
    void DestroyObject();
    void LateUpdate() override;

    template <class V> static void Fields(V& v) {
        v("fillerImg", &CraftFillerUI::fillerImg);
        v("valueText", &CraftFillerUI::valueText);
        v("item", &CraftFillerUI::item, kFieldRuntime);
        v("timeText", &CraftFillerUI::timeText);
    }
};

} // namespace rh
