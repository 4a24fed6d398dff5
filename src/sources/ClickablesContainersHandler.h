#pragma once
#include "core/MainRefs.h"

namespace rh {

// Tap selection of loot containers and their outlines.
class ClickablesContainersHandler : public MainRefs {
public:
    static inline Ref<ClickablesContainersHandler> shared;
    static constexpr int kExecutionOrder = 100; // services wake after the components they serve

    void Awake() override;
};

} // namespace rh
