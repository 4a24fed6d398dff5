#pragma once
#include "core/Enums.h"
#include "core/MainRefs.h"
#include "platform/routines/Routine.h"
#include "platform/ui/Text.h"

#include <string>

namespace rh {

class AbstractStorage;

// A screen counter of how much of one resource the camp stores and how much it can store. Without a
// storage of that resource in the level, or before it is built, it says there is no store.
class ResourceCountPanelUI : public MainRefs {
public:
    ResourceType resourceType = ResourceType::none;
    Ref<Text> countText;
    Ref<AbstractStorage> storage;

    void OnEnable() override;
    void OnDisable() override;
    // Shows the stored amount (whole units) and the capacity.
    void ShowCount();
    // "12/30"; "30/30 +8" while an upgrade's deliveries sit in the store beyond its capacity;
    // `noStorage` for a store not built that holds nothing.
    static std::string CountText(float stock, float capacity, bool built, const std::string& noStorage);

    template <class V> static void Fields(V& v) {
        v("resourceType", &ResourceCountPanelUI::resourceType);
        v("countText", &ResourceCountPanelUI::countText);
        v("storage", &ResourceCountPanelUI::storage, kFieldRuntime);
    }

private:
    static std::string NoStorageText();
    bool noStorage_ = false; // the level has no store of this resource
    Routine Subscribe();
    void Unsubscribe();
};

} // namespace rh
