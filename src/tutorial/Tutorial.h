#pragma once
#include "core/MainRefs.h"

namespace rh {

// The tutorial engine: runs the level's guided steps.
class Tutorial : public MainRefs {
public:
    static inline Ref<Tutorial> shared;
    static constexpr int kExecutionOrder = 100; // services wake after the components they serve

    // The step reached; the save keeps it.
    int step = 0;

    void Awake() override;

    template <class V> static void Fields(V& v) { v("step", &Tutorial::step, kFieldRuntime); }
};

} // namespace rh
