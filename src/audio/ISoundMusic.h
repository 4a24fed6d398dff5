/*
 * Lets components request sounds, loops and music switches without including the class that plays
 * them. AudioSource and Object are passed only by pointer, so forward declarations are enough.
 */
#pragma once
#include "core/Enums.h"

namespace rh {

class AudioSource;
class Object;

// The sound service as other components see it.
class ISoundMusic {
public:
    virtual ~ISoundMusic() = default;
    virtual void PlaySound(SoundType type) = 0;
    virtual void PlayStopLoopSound(SoundType type, bool play, const Object* owner) = 0;
    virtual void SetSoundEnable(bool on) = 0;
    virtual void SetMusicEnable(bool on) = 0;
    virtual void TemporaryMuteSound(bool mute) = 0;
    virtual void TemporaryMuteMusic(bool mute) = 0;
    virtual void PlayLoopAudioSource(SoundType type, AudioSource* source) = 0;
};

} // namespace rh
