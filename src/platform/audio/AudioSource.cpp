/*
 * Plays clips for a scene object through the backend owned by AudioSystem. The source keeps only
 * voice ids, one for the main clip and a list for one-shots, and the backend decides when a voice
 * has ended. Each LateFrame advances the backend and then refreshes the sources, which drops ended
 * voices and pushes volume and mute changes to the rest.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/io/Log.h"

#include <algorithm>

namespace rh {

// Null when the object has no scene, engine or audio system, so callers must check it.
IAudioBackend* AudioSource::Backend() const {
    GameObject& o = gameObject();
    Engine* e = o.scene() ? o.scene()->engine() : nullptr;
    AudioSystem* s = e ? e->GetSystem<AudioSystem>() : nullptr;
    return s ? &s->backend() : nullptr;
}

// Negative results become 0, but there is no upper limit: volume 0.5 with scale 3 gives 1.5.
float AudioSource::EffectiveVolume(float scale) const {
    return mute ? 0.0f : std::max(volume * scale, 0.0f);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource on \"" + name() + "\" cannot play while disabled");
        return;
    }
    IAudioBackend* b = Backend();
    if (!b)
        return;
    // Stopping the old voice first makes Play restart the clip instead of layering a second copy.
    if (voice_ != kNoVoice)
        b->Stop(voice_);
    voice_ = clip.empty() ? kNoVoice : b->Play(clip.name, EffectiveVolume(1.0f), loop);
}

void AudioSource::PlayOneShot(const AudioClipRef& oneShot, float volumeScale) {
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource on \"" + name() + "\" cannot play while disabled");
        return;
    }
    IAudioBackend* b = Backend();
    if (!b || oneShot.empty())
        return;
    // The scale is kept so that Refresh can recompute this voice's volume when the source's volume
    // or mute changes.
    if (VoiceId v = b->Play(oneShot.name, EffectiveVolume(volumeScale), false); v != kNoVoice)
        oneShots_.push_back({v, volumeScale});
}

void AudioSource::Stop() {
    IAudioBackend* b = Backend();
    if (b) {
        if (voice_ != kNoVoice)
            b->Stop(voice_);
        for (auto& s : oneShots_)
            b->Stop(s.voice);
    }
    // The ids are forgotten even without a backend, so none lingers after the source has left its
    // scene.
    voice_ = kNoVoice;
    oneShots_.clear();
}

bool AudioSource::isPlaying() const {
    IAudioBackend* b = Backend();
    if (!b)
        return false;
    if (voice_ != kNoVoice && b->IsPlaying(voice_))
        return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(),
                       [b](const OneShot& s) { return b->IsPlaying(s.voice); });
}

float AudioSource::clipLength() const {
    IAudioBackend* b = Backend();
    if (!b || clip.empty())
        return 0.0f;
    return b->LoadClip(clip.name).value_or(0.0f);
}

void AudioSource::OnEnable() {
    if (playOnAwake && !clip.empty())
        Play();
}

void AudioSource::OnDisable() {
    Stop();
}
void AudioSource::OnDestroy() {
    Stop();
}

void AudioSource::Refresh(IAudioBackend& b) {
    if (voice_ != kNoVoice) {
        if (b.IsPlaying(voice_))
            b.SetVolume(voice_, EffectiveVolume(1.0f));
        else
            voice_ = kNoVoice;
    }
    std::erase_if(oneShots_, [&b](const OneShot& s) { return !b.IsPlaying(s.voice); });
    for (auto& s : oneShots_)
        b.SetVolume(s.voice, EffectiveVolume(s.scale));
}

AudioSystem::AudioSystem(std::unique_ptr<IAudioBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<NullAudio>()) {}

void AudioSystem::LateFrame(Engine& engine) {
    // Updating first lets Refresh drop voices that ended in this same step.
    backend_->Update(engine.time().unscaledDeltaTime);
    for (AudioSource* s : engine.scene().FindObjectsOfType<AudioSource>())
        s->Refresh(*backend_);
}

} // namespace rh
