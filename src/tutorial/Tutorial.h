#pragma once
#include "core/MainRefs.h"

namespace rh {

// The tutorial engine: runs the level's guided steps.
class Tutorial : public MainRefs {
public:
    static inline Ref<Tutorial> shared;
    static constexpr int kExecutionOrder = 100; // services wake after the components they serve

    void Awake() override;
};

} // namespace rh
