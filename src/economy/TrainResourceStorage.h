#pragma once
#include "economy/AbstractStorage.h"
#include "platform/base/Ref.h"

#include <vector>

namespace rh {

// The escape train's parts: one model per unit in `resourcesList`, named after the type it shows. An
// upgrade uses up its stock like any craft item.
class TrainResourceStorage : public AbstractStorage {
public:
    std::vector<Ref<GameObject>> resourcesList;

    void Start() override;
    void OnDestroy() override;
    void OnReceiveResourceProcedure(ResourceType type, float count) override;
    void UpdateVisualStorageResourceCount(ResourceType type) override;

    template <class V> static void Fields(V& v) {
        AbstractStorage::Fields(v);
        v("resourcesList", &TrainResourceStorage::resourcesList);
    }
};

} // namespace rh
