#pragma once
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClipRef.h"
#include "platform/reflect/Fields.h"
#include "platform/scene/Component.h"

#include <vector>

namespace rh {

class AudioSystem;

// A sound emitter. `clip` plays through Play (looping with `loop`); PlayOneShot layers extra clips that
// Stop also ends. Muting silences without stopping. Disabling the source stops it; with `playOnAwake`,
// enabling it plays `clip`.
class AudioSource : public Component {
public:
    AudioClipRef clip;
    float volume = 1.0f;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;

    void Play();
    void Stop();
    void PlayOneShot(const AudioClipRef& oneShot, float volumeScale = 1.0f);
    // The main clip or any one-shot still sounding.
    bool isPlaying() const;
    // Seconds; 0 without a clip or sound.
    float clipLength() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    template <class V> static void Fields(V& v) {
        v("clip", &AudioSource::clip);
        v("volume", &AudioSource::volume);
        v("loop", &AudioSource::loop);
        v("mute", &AudioSource::mute);
        v("playOnAwake", &AudioSource::playOnAwake);
    }

private:
    friend class AudioSystem;
    IAudioBackend* Backend() const;
    float EffectiveVolume(float scale) const;
    // Drops finished voices and applies volume and mute; the audio system calls it every frame.
    void Refresh(IAudioBackend& backend);

    struct OneShot {
        VoiceId voice;
        float scale;
    };
    VoiceId voice_ = kNoVoice;
    std::vector<OneShot> oneShots_;
};

} // namespace rh
