#pragma once
#include "core/Enums.h"
#include "core/MainRefs.h"
#include "platform/routines/Routine.h"
#include "platform/ui/Text.h"

namespace rh {

class AbstractStorage;

// A screen counter of how much of one resource the camp stores and how much it can store. Without a
// storage of that resource in the level it keeps its authored text.
class ResourceCountPanelUI : public MainRefs {
public:
    ResourceType resourceType = ResourceType::none;
    Ref<Text> countText;
    Ref<AbstractStorage> storage;

    void OnEnable() override;
    void OnDisable() override;
    // Shows the stored amount (whole units) and the capacity.
    void ShowCount();

    template <class V> static void Fields(V& v) {
        v("resourceType", &ResourceCountPanelUI::resourceType);
        v("countText", &ResourceCountPanelUI::countText);
        v("storage", &ResourceCountPanelUI::storage, kFieldRuntime);
    }

private:
    Routine Subscribe();
    void Unsubscribe();
};

} // namespace rh
