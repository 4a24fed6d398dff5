#pragma once
#include "sources/AbstractResourceProducer.h"

#include <functional>
#include <vector>

namespace rh {

// A field source (a farm's crop): its pieces vanish as they are taken and grow back the asset's recovery
// time after it is emptied. With the total scaled by level, one folder of pieces per level.
class RecoverableResourceProducer : public AbstractResourceProducer {
public:
    Ref<GameObject> resourceItemsFolder;
    std::vector<Ref<GameObject>> resourceFoldersList; // one folder of pieces per level
    // Set by the owning farm: a trip calls it instead of hiding pieces.
    std::function<void(const ProduceResource&)> action;

    void Start() override;
    // Stays visible.
    void ResourceIsEmpty() override { isEnable = false; }

    // Shows the folder of the current level (the last one past the list's end).
    void SetResourceItemsFolder();
    // The pieces of the food line's total at this level.
    void ShowResourceItems();
    // Every piece of the current folder goes.
    void HideResources();

    template <class V> static void Fields(V& v) {
        AbstractResourceProducer::Fields(v);
        v("resourceItemsFolder", &RecoverableResourceProducer::resourceItemsFolder);
        v("resourceFoldersList", &RecoverableResourceProducer::resourceFoldersList);
    }

protected:
    void GetResourceProcedure(const ProduceResource& item, float canGive,
                              AbstractResourceCollector* collector) override;
    void RecoverResource() override;
};

} // namespace rh
