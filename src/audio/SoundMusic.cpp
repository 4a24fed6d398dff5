#include "audio/SoundMusic.h"

#include "core/MainRefs.inl"

namespace rh {

void SoundMusic::Awake() {
    AnnounceService(this);
}

void SoundMusic::PlaySound(SoundType type) {
    if (!isSoundEnable || isSoundMuted || type == SoundType::none)
        return;
    lastPlayedSound = type;
    ++playedSoundCount;
}

void SoundMusic::PlayStopLoopSound(SoundType, bool, const Object*) {}

} // namespace rh
