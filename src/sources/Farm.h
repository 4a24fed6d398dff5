#pragma once
#include "economy/RequiredResourcesCraftItem.h"
#include "platform/base/Ref.h"

namespace rh {

class RecoverableResourceProducer;
struct ProduceResource;

// A field that, once built, grows food: its source is switched on at the farm's level, and each level
// shows more of the crop. Built, it is also one stored unit in the storage of its type.
class Farm : public RequiredResourcesCraftItem, public IStorageItem {
public:
    bool isShowLevelStudies = false;
    Ref<RecoverableResourceProducer> resourceProducer;

    // Every take from the source comes here instead of the source's own piece handling.
    void Awake() override;
    // A farm already built switches its source on.
    void Start() override;

    // While not built and switched on: the construction stages, every other child of "Level 0" hidden.
    void ImproveLevelWithResource(ResourceType type) override;
    // The source follows the new level before the stock is used up.
    void OnAssemblingCompleteProcedure() override;

    // The source on, at the farm's level, with that level's pieces shown.
    void EnableResourceProducer();
    // One piece of the crop less.
    void OnResourceTaken(const ProduceResource& item);

    template <class V> static void Fields(V& v) {
        RequiredResourcesCraftItem::Fields(v);
        v("isShowLevelStudies", &Farm::isShowLevelStudies);
        v("resourceProducer", &Farm::resourceProducer);
    }

private:
    void HookSource();
};

} // namespace rh
