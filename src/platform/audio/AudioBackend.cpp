/*
 * Keeps playback time without making sound: Play stores a voice with its remaining seconds, Update
 * counts it down and erases it at zero, and being in the map is what counts as playing.
 */
#include "platform/audio/AudioBackend.h"

namespace rh {

std::optional<float> NullAudio::LoadClip(const std::string& name) {
    if (name.empty())
        return std::nullopt;
    auto it = lengths_.find(name);
    return it != lengths_.end() ? it->second : kDefaultClipLength;
}

VoiceId NullAudio::Play(const std::string& clip, float volume, bool loop) {
    auto length = LoadClip(clip);
    // A clip of no length ends at once; a looping one would never move on, so it is not started.
    if (!length || !(*length > 0.0f))
        return kNoVoice;
    // Counting up before use makes the first id 1, so kNoVoice (0) is not handed out.
    VoiceId id = ++nextVoice_;
    voices_[id] = Voice{*length, loop, volume};
    return id;
}

void NullAudio::SetVolume(VoiceId voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end())
        it->second.volume = volume;
}

std::optional<float> NullAudio::VolumeOf(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() ? std::optional<float>(it->second.volume) : std::nullopt;
}

void NullAudio::Update(float dt) {
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        // Looping voices are not counted down and end only through Stop. A one-second clip with
        // steps of 0.4 goes on the third update.
        if (!v.loop) {
            v.remaining -= dt;
            if (v.remaining <= 0.0f) {
                it = voices_.erase(it);
                continue;
            }
        }
        ++it;
    }
}

} // namespace rh
