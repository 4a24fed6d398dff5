#include "platform/effects/EffectsSystem.h"

#include "platform/effects/ParticleSystem.h"
#include "platform/scene/Scene.h"

namespace rh {

void EffectsSystem::Wake(ParticleSystem& system) {
    if (system.listedAwake_)
        return;
    system.listedAwake_ = true;
    awake_.push_back(system.RefAs<ParticleSystem>());
}

void EffectsSystem::Frame(Engine& engine) {
    const float dt = engine.time().deltaTime;
    // Systems woken while this walk runs are appended and first advanced next frame, as before.
    const size_t n = awake_.size();
    size_t kept = 0;
    for (size_t i = 0; i < awake_.size(); ++i) {
        ParticleSystem* p = awake_[i].Get();
        if (!p)
            continue;
        if (i < n && p->isActiveAndEnabled())
            p->Advance(dt);
        // Switched off: it ages again when it is switched back on and wakes itself.
        if (p->IsIdle() || !p->isActiveAndEnabled()) {
            p->listedAwake_ = false;
            continue;
        }
        awake_[kept++] = std::move(awake_[i]);
    }
    awake_.resize(kept);
}

} // namespace rh
