#pragma once
#include "platform/base/Ref.h"
#include "platform/engine/Engine.h"

#include <vector>

namespace rh {

class ParticleSystem;

// Ages the particles of every active particle system by the frame's scaled delta. Only systems that
// play or still hold particles are walked: a camp has a few effects running among thousands that sit
// idle on their survivors until the next hit.
class EffectsSystem : public EngineSystem {
public:
    void Frame(Engine& engine) override;
    // A system that started playing or received particles; idempotent while it is listed.
    void Wake(ParticleSystem& system);
    size_t awakeCount() const { return awake_.size(); }

private:
    std::vector<Ref<ParticleSystem>> awake_;
};

} // namespace rh
