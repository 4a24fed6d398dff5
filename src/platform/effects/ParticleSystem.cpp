/*
 * Turns burst and rate settings into whole particles and ages them as a list of seconds left. Play
 * and Emit put the system on the effects system's awake list, whose walk then calls Advance each
 * frame until the system is idle or switched off.
 */
#include "platform/effects/ParticleSystem.h"

#include "platform/effects/EffectsSystem.h"
#include "platform/scene/GameObject.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace rh {

void ParticleSystem::Play() {
    playing_ = true;
    playTime_ = 0.0f;
    rateCarry_ = 0.0f;
    Emit(emissionCount);
    // Emit returns before waking when startLifetime is not positive, but the play time must still
    // run.
    WakeUp();
}

void ParticleSystem::WakeUp() {
    if (listedAwake_ || IsIdle() || !gameObject().scene())
        return;
    if (EffectsSystem* effects = engine().GetSystem<EffectsSystem>())
        effects->Wake(*this);
}

void ParticleSystem::Stop() {
    playing_ = false;
}

void ParticleSystem::Clear() {
    playing_ = false;
    lifetimes_.clear();
}

void ParticleSystem::Emit(int count) {
    if (!(startLifetime > 0.0f))
        return;
    int room = std::max(maxParticles, 0) - particleCount();
    // With maxParticles at 10 and 8 alive, Emit(5) adds 2; the rest are dropped, not queued.
    lifetimes_.insert(lifetimes_.end(), static_cast<size_t>(std::clamp(count, 0, std::max(room, 0))),
                      startLifetime);
    WakeUp();
}

void ParticleSystem::Advance(float dt) {
    if (!(dt > 0.0f))
        return;
    for (float& t : lifetimes_)
        t -= dt;
    std::erase_if(lifetimes_, [](float t) { return t <= 0.0f; });
    if (!playing_)
        return;

    const float before = playTime_;
    playTime_ += dt;
    if (loop && duration > 0.0f && playTime_ >= duration) {
        // Each new loop starts with its burst.
        int loops = static_cast<int>(std::floor(playTime_ / duration));
        // With a duration of 1 s and a play time of 2.5 s, two loops are taken off and 0.5 s
        // stays. Bursts are capped at 16 per frame.
        playTime_ -= static_cast<float>(loops) * duration;
        for (int i = 0; i < std::min(loops, 16); ++i)
            Emit(emissionCount);
    }
    // A single 1 s play that stood at 0.9 s emits for only 0.1 s of a 0.2 s frame.
    float emitting = loop ? dt : std::max(std::min(playTime_, duration) - before, 0.0f);
    rateCarry_ += std::max(emissionRate, 0.0f) * emitting;
    int whole = static_cast<int>(std::floor(rateCarry_));
    rateCarry_ -= static_cast<float>(whole);
    Emit(whole);
    if (!loop && playTime_ >= duration && lifetimes_.empty())
        playing_ = false;
}

void ParticleSystem::OnEnable() {
    if (playOnAwake)
        Play();
    else
        WakeUp(); // particles given while it was off age again
}

void ParticleSystem::OnDisable() {
    Clear();
}

void ParticleSystem::DumpState(nlohmann::json& out) const {
    out["isPlaying"] = playing_;
    out["particleCount"] = particleCount();
}

} // namespace rh
