#pragma once
#include "platform/base/Event.h"
#include "sources/AbstractResourceProducer.h"

#include <vector>

namespace rh {

// The checkpoint's stock of goods. What remains of a good is level x the asset's total minus what was
// sold (the base's resourceGiven); survivors never take from it. A sale is booked whole at once, and the
// stock then refills one unit of every good owed per refill step, for as long as anything is owed --
// also after a load, since what is owed is saved with the source.
class KPPResourceProducer : public AbstractResourceProducer {
public:
    Ref<GameObject> resourceItemsFolder;
    std::vector<Ref<GameObject>> resourceFoldersList; // one folder of goods per level
    bool isInRecovery = false;
    float recoveryTime = -1; // seconds of the refill step that runs, -1 while none runs
    // Raised after a sale and after every refill step.
    Event<> OnStockChanged;

    void Start() override;
    bool CanProduce(ResourceType) override { return false; }
    void ResourceIsEmpty() override {}

    // level x the asset's total of the good; 0 for a good the asset does not list.
    float GetMaxResourceCount(ResourceType type);
    // Books a sale of up to `count` of `type` at once and answers what was booked: never more than the
    // stock holds, never negative.
    float Sell(ResourceType type, float count);
    // Whether anything sold is still owed.
    bool IsOwed() const;
    // Seconds of one refill step at the current level.
    float RefillStepTime() const;

    // Shows the folder of the current level (the last one past the list's end), then its goods.
    void SetResourceItemsFolder();
    // Shows as many goods of the folder as the share of the stock that remains.
    void ShowResourceItems();
    void HideResources();

    template <class V> static void Fields(V& v) {
        AbstractResourceProducer::Fields(v);
        v("resourceItemsFolder", &KPPResourceProducer::resourceItemsFolder);
        v("resourceFoldersList", &KPPResourceProducer::resourceFoldersList);
        v("isInRecovery", &KPPResourceProducer::isInRecovery, kFieldRuntime);
        v("recoveryTime", &KPPResourceProducer::recoveryTime, kFieldRuntime);
    }

protected:
    // The stock always follows the checkpoint's level, whatever isMaxCountDependsOnLevel says.
    std::optional<ProduceResource> GetCurrentItem(ResourceType type) override;

private:
    void StartRefillIfOwed();
    Routine RefillRoutine();
    RoutineHandle refill_;
};

} // namespace rh
