#pragma once
#include "platform/engine/Engine.h"

namespace rh {

// Advances every active animator by the frame's scaled delta, after the components' Update.
class AnimationSystem : public EngineSystem {
public:
    void Frame(Engine& engine) override;
};

} // namespace rh
