#include "platform/effects/EffectsSystem.h"

#include "platform/effects/ParticleSystem.h"

namespace rh {

void EffectsSystem::Frame(Engine& engine) {
    const float dt = engine.time().deltaTime;
    for (ParticleSystem* p : engine.scene().FindObjectsOfType<ParticleSystem>())
        if (p->isActiveAndEnabled())
            p->Advance(dt);
}

} // namespace rh
