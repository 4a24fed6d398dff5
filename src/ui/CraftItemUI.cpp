/*
 * Drives one craft button: the item is looked up by resourceType through Main, its prerequisites
 * decide whether the button can be pressed, and a press hands the item to the hub. The
 * prerequisite test runs from OnEnable, not each frame, so a button that stays enabled keeps its
 * last answer.
 */
#include "ui/CraftItemUI.h"

#include "core/config/IScriptableObjectData.h"
#include "core/world/Main.h"
#include "economy/ItemImprovement.h"
#include "platform/reflect/Enum.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/UI.h"

#include <string>

namespace rh {

void CraftItemUI::FindItem() {
    if (!AllRefsSet())
        SetRefs();
    if (Main* m = Get<Main>())
        craftItem = RefTo(m->GetCraftItemImprovement(resourceType));
}

void CraftItemUI::OnEnable() {
    // Set before the prerequisite test, which overwrites it with the unmet need.
    if (Text* t = btnText.Get())
        t->SetText(UI::GetLocalizedString("Craft", "Craft"));
    if (!craftItem)
        FindItem();
    if (Button* b = button.Get())
        b->SetInteractable(CheckOtherConditions());
}

void CraftItemUI::Start() {
    MainRefs::Start();
    if (Text* t = resourceText.Get())
        t->SetText(EnumName(resourceType));
    FindItem();
}

bool CraftItemUI::CheckOtherConditions() {
    ItemImprovement* item = craftItem.Get();
    Main* m = Get<Main>();
    IScriptableObjectData* so = item ? item->GetSOData() : nullptr;
    // Without an item, its data or Main there is nothing to test, which counts as met.
    if (!so || !m)
        return true;
    for (const NeedOtherResource& need : so->GetNeedOtherResourceList()) {
        // An item at level 1 is tested against the entries for level 2.
        if (need.forCraftLevel != item->level + 1)
            continue;
        ItemImprovement* required = m->GetCraftItemImprovement(need.needResource);
        if (required && required->level >= need.needResourceLevel)
            continue;
        if (Text* t = btnText.Get())
            t->SetText(UI::GetLocalizedString("Need", "Need") + ": " + EnumName(need.needResource) +
                       std::to_string(need.needResourceLevel));
        return false;
    }
    return true;
}

void CraftItemUI::OnClickBtn() {
    if (UI* hub = Get<UI>())
        hub->CraftItem(craftItem.Get(), nullptr, true);
}

} // namespace rh
