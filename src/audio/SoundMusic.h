#pragma once
#include "audio/ISoundMusic.h"
#include "core/MainRefs.h"

namespace rh {

// Plays every sound effect by its type, keeps loops per owner, and plays the music. Until the audio
// back end lands, it remembers what was asked of it so headless runs and tests can see it.
class SoundMusic : public MainRefs, public ISoundMusic {
public:
    static inline ServiceSlot<SoundMusic> shared;
    static constexpr int kExecutionOrder = 100;

    bool isSoundEnable = true;
    bool isMusicEnable = true;
    bool isSoundMuted = false;
    bool isMusicMuted = false;
    SoundType lastPlayedSound = SoundType::none;
    int playedSoundCount = 0;

    void Awake() override;

    void PlaySound(SoundType type) override;
    void PlayStopLoopSound(SoundType type, bool play, const Object* owner) override;
    void SetSoundEnable(bool on) override { isSoundEnable = on; }
    void SetMusicEnable(bool on) override { isMusicEnable = on; }
    void TemporaryMuteSound(bool mute) override { isSoundMuted = mute; }
    void TemporaryMuteMusic(bool mute) override { isMusicMuted = mute; }
    void PlayLoopAudioSource(SoundType, AudioSource*) override {}

    template <class V> static void Fields(V& v) {
        v("isSoundEnable", &SoundMusic::isSoundEnable, kFieldRuntime);
        v("isMusicEnable", &SoundMusic::isMusicEnable, kFieldRuntime);
        v("lastPlayedSound", &SoundMusic::lastPlayedSound, kFieldRuntime);
        v("playedSoundCount", &SoundMusic::playedSoundCount, kFieldRuntime);
    }
};

} // namespace rh
