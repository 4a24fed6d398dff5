#pragma once
#include "core/MainRefs.h"

namespace rh {

// The work scheduler: splits jobs into tasks and portions and hands them to survivors.
class ResourceManager : public MainRefs {
public:
    static inline Ref<ResourceManager> shared;
    static constexpr int kExecutionOrder = 100; // services wake after the components they serve

    void Awake() override;
};

} // namespace rh
