#pragma once
#include "sources/AbstractResourceProducer.h"

namespace rh {

class AbstractStorage;

// Lets survivors take from the storage on the same object, as from any source. It never empties by
// itself; it only stops being a source of a type while the storage holds less than one.
class StorageResourceProducer : public AbstractResourceProducer {
public:
    Ref<AbstractStorage> storage;

    void Awake() override;
    bool CanProduce(ResourceType requiredResourceType) override;
    // At once: one line's per-trip amount, or all that is held when that is less, and never more than
    // the taker's portion still needs.
    void GetResource(ResourceType requiredResourceType, float needCount, Callback callback,
                     AbstractResourceCollector* collector) override;
    void ResourceIsEmpty() override {}

    template <class V> static void Fields(V& v) {
        AbstractResourceProducer::Fields(v);
        v("storage", &StorageResourceProducer::storage, kFieldRuntime);
    }
};

} // namespace rh
