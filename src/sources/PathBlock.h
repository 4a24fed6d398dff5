#pragma once
#include "navigation/IRemovablePathBlock.h"
#include "sources/RequiredLootContainer.h"

#include <vector>

namespace rh {

class AbstractStorage;

// An obstacle on the walkable ground that closes part of the map: tapped and paid for like a container
// with requirements, worked open by survivors, then opened for good and the navigation mesh rebuilt
// around it. The kinds differ only in how they look once opened.
class PathBlock : public RequiredLootContainer, public IRemovablePathBlock {
public:
    // A block taken away while its job runs gives back what it held.
    void OnDestroy() override { ReleasePrice(); }

    // The order: survivors are sent, and the price is held in its storages so that nothing else spends
    // it while they work.
    void CreateOpenContainerTask() override;
    // Opened (the restore, or the end of the work): the opened look at once, without touching the
    // navigation mesh.
    void SetHackedState(bool state) override;

    template <class V> static void Fields(V& v) {
        v("isEnable", &PathBlock::isEnable);
        v("SOData", &PathBlock::SOData);
        v("id", &PathBlock::id);
        LootContainerCore::Fields(v);
        v("hackIcon", &PathBlock::hackIcon, kFieldRuntime);
    }

protected:
    void OnContainerOpened() override;
    // The opened look, without animation.
    virtual void ShowOpenedAtOnce() = 0;
    // The opened look at the end of the work; calls UpdateNavigation when the way is clear.
    virtual void PlayOpening() = 0;
    // The navigation mesh around the block, on its own geometry helper (or one below it).
    void UpdateNavigation(bool collectNewColliders);

private:
    struct Reservation {
        Ref<AbstractStorage> storage;
        ResourceType type = ResourceType::none;
        float count = 0;
    };
    void ReservePrice();
    void ReleasePrice();

    // What the running job holds, where: released where it was taken, and only once.
    std::vector<Reservation> reserved_;
};

} // namespace rh
