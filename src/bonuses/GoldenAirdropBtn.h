#pragma once
#include "core/CollectablesItemCount.h"
#include "core/MainRefs.h"

namespace rh {

class Button;
class Image;
class Text;

// One resource's button on the golden-drop chooser: it shows the amount a golden drop of it brings, is
// usable only while the camp can keep that resource, and a press calls the drop and closes the chooser.
class GoldenAirdropBtn : public MainRefs {
public:
    static constexpr float kUnusableAlpha = 0.5f;

    ResourceType resourceType = ResourceType::none;
    Ref<Text> text;
    Ref<Image> icon;
    Ref<GameObject> amountGO;
    Ref<Button> btn;
    Ref<GameObject> panel; // the chooser the press closes
    CollectablesItemCount collectablesItemCount;

    void Start() override;
    void OnEnable() override;
    void OnClick();
    // Whether the storage that keeps the resource stands (fuel: and the canisters that carry it).
    bool CanKeep();

    template <class V> static void Fields(V& v) {
        v("resourceType", &GoldenAirdropBtn::resourceType);
        v("text", &GoldenAirdropBtn::text);
        v("icon", &GoldenAirdropBtn::icon);
        v("amountGO", &GoldenAirdropBtn::amountGO);
        v("btn", &GoldenAirdropBtn::btn);
        v("panel", &GoldenAirdropBtn::panel);
        v("collectablesItemCount", &GoldenAirdropBtn::collectablesItemCount, kFieldRuntime);
    }
    template <class B> static void Methods(B& b) { b("OnClick", &GoldenAirdropBtn::OnClick); }

private:
    void Refresh();
};

// The golden-drop chooser itself: its cancel button closes it.
class GoldenDropPanel : public MainRefs {
public:
    void OnClickCloseBtn();
    template <class B> static void Methods(B& b) { b("OnClickCloseBtn", &GoldenDropPanel::OnClickCloseBtn); }
};

} // namespace rh
