#pragma once
#include "economy/RequiredResourcesCraftItem.h"

namespace rh {

// A plain building or tool.
class SimpleCraftItem : public RequiredResourcesCraftItem {
public:
    bool isShowLevelStudies = false;

    // While not built and switched on: the construction stages; "DontHideOnStart" children stay.
    void ImproveLevelWithResource(ResourceType type) override;
    // The stock is used up, then the navigation mesh is rebuilt around the new model.
    void OnAssemblingCompleteProcedure() override;

    template <class V> static void Fields(V& v) {
        RequiredResourcesCraftItem::Fields(v);
        v("isShowLevelStudies", &SimpleCraftItem::isShowLevelStudies);
    }
};

} // namespace rh
