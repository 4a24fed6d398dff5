#pragma once
#include "core/Enums.h"
#include "core/MainRefs.h"
#include "economy/ItemImprovement.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace rh {

// A plain craft button for one item: crafts it through the hub, which also closes the craft list.
class CraftItemUI : public MainRefs {
public:
    ResourceType resourceType = ResourceType::none;
    Ref<Text> resourceText;
    Ref<Button> button;
    Ref<Text> btnText;
    Ref<ItemImprovement> craftItem;

    void OnEnable() override;
    void Start() override;
    void OnClickBtn();
    bool CheckOtherConditions();

    template <class V> static void Fields(V& v) {
        v("resourceType", &CraftItemUI::resourceType);
        v("resourceText", &CraftItemUI::resourceText);
        v("button", &CraftItemUI::button);
        v("btnText", &CraftItemUI::btnText);
        v("craftItem", &CraftItemUI::craftItem, kFieldRuntime);
    }
    template <class B> static void Methods(B& b) { b("OnClickBtn", &CraftItemUI::OnClickBtn); }

private:
    void FindItem();
};

} // namespace rh
