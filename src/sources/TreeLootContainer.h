#pragma once
#include "sources/LootThrowingContainer.h"

namespace rh {

// A tree: chopped open, it falls to its opened model and throws all its wood out at once.
class TreeLootContainer : public InstantLootContainer {
public:
    Ref<GameObject> closedObject; // shown only while closed
    Ref<GameObject> openedObject; // shown only once opened

    TreeLootContainer() : InstantLootContainer(CollectAnimationType::Chop, {80, 100}, {-100, 100}) {}

    void SetHackedState(bool state) override;
    // It blocks a path until it is felled.
    PathBlockType GetPathBlockType() const { return PathBlockType::destroyablePathBlock; }

    template <class V> static void Fields(V& v) {
        InstantLootContainer::Fields(v);
        v("closedObject", &TreeLootContainer::closedObject);
        v("openedObject", &TreeLootContainer::openedObject);
    }
};

// A heap of rubble: pried open, it throws everything out and then disappears.
class HeapLootContainer : public InstantLootContainer {
public:
    HeapLootContainer() : InstantLootContainer(CollectAnimationType::CrowbarWorking, {0, 0}, {0, 0}) {}

    void ResourceIsEmpty() override;
    PathBlockType GetPathBlockType() const { return PathBlockType::removeablePathBlock; }
};

} // namespace rh
