#pragma once
#include "platform/reflect/Fields.h"
#include "platform/scene/Component.h"

#include <vector>

namespace rh {

// Particles as counted state: how many are alive and how long each has left. Playing emits a burst of
// `emissionCount` at the start and `emissionRate` per second for `duration` (for ever with `loop`);
// Emit adds particles at once, playing or not. Stop ends emission; live particles run out their
// lifetime. The renderer draws what is alive.
class ParticleSystem : public Component {
public:
    float duration = 1.0f;
    bool loop = false;
    bool playOnAwake = true;
    float startLifetime = 1.0f;
    int emissionCount = 0;     // burst at the start of each play (and of each loop)
    float emissionRate = 0.0f; // particles per second while emitting
    int maxParticles = 1000;

    void Play();
    void Stop();
    // Ends emission and removes every live particle.
    void Clear();
    void Emit(int count);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && (loop || playTime_ < duration); }
    int particleCount() const { return static_cast<int>(lifetimes_.size()); }
    float time() const { return playTime_; }
    // Neither emitting nor holding a particle: nothing changes until it plays or is given particles.
    bool IsIdle() const { return !playing_ && lifetimes_.empty(); }

    // One frame of `dt` seconds; the effects system calls it.
    void Advance(float dt);

    void OnEnable() override;
    void OnDisable() override;
    void DumpState(nlohmann::json& out) const override;

    template <class V> static void Fields(V& v) {
        v("duration", &ParticleSystem::duration);
        v("loop", &ParticleSystem::loop);
        v("playOnAwake", &ParticleSystem::playOnAwake);
        v("startLifetime", &ParticleSystem::startLifetime);
        v("emissionCount", &ParticleSystem::emissionCount);
        v("emissionRate", &ParticleSystem::emissionRate);
        v("maxParticles", &ParticleSystem::maxParticles);
    }

private:
    friend class EffectsSystem;
    void WakeUp();

    bool listedAwake_ = false;     // on the effects system's list of systems to advance
    std::vector<float> lifetimes_; // seconds left, per live particle
    bool playing_ = false;
    float playTime_ = 0.0f;
    float rateCarry_ = 0.0f; // fraction of a particle owed to the next frame
};

} // namespace rh
