#pragma once
#include "platform/scene/Engine.h"

namespace rh {

// Ages the particles of every active particle system by the frame's scaled delta.
class EffectsSystem : public EngineSystem {
public:
    void Frame(Engine& engine) override;
};

} // namespace rh
