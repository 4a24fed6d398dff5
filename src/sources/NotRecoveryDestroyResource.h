#pragma once
#include "sources/AbstractResourceProducer.h"

namespace rh {

// A source that is used up for good: a piece goes with every trip, and the whole object when it is empty.
class NotRecoveryDestroyResource : public AbstractResourceProducer {
public:
    Ref<GameObject> resourceFolder;

    void ResourceIsEmpty() override;

    template <class V> static void Fields(V& v) {
        AbstractResourceProducer::Fields(v);
        v("resourceFolder", &NotRecoveryDestroyResource::resourceFolder);
    }

protected:
    void GetResourceProcedure(const ProduceResource& item, float canGive,
                              AbstractResourceCollector* collector) override;
};

} // namespace rh
