#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace rh {

using VoiceId = std::uint64_t;
inline constexpr VoiceId kNoVoice = 0;

// Plays clips. The desktop build mixes with SDL; headless runs use NullAudio. Time passes for voices
// only through Update, in unscaled seconds (sound keeps playing while the game is paused).
class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;
    // The clip's length in seconds, loading it if needed; none for a clip that cannot be found.
    virtual std::optional<float> LoadClip(const std::string& name) = 0;
    // kNoVoice when the clip cannot be played.
    virtual VoiceId Play(const std::string& clip, float volume, bool loop) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void Update(float unscaledDelta) = 0;
};

// Plays nothing but keeps time: a voice plays for its clip's length (from the table, else one second),
// so isPlaying turns false in headless runs as it would with sound.
class NullAudio final : public IAudioBackend {
public:
    static constexpr float kDefaultClipLength = 1.0f;

    NullAudio() = default;
    explicit NullAudio(std::map<std::string, float> clipLengths) : lengths_(std::move(clipLengths)) {}
    void SetClipLength(const std::string& name, float seconds) { lengths_[name] = seconds; }

    std::optional<float> LoadClip(const std::string& name) override;
    VoiceId Play(const std::string& clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override { voices_.erase(voice); }
    bool IsPlaying(VoiceId voice) const override { return voices_.count(voice) != 0; }
    void SetVolume(VoiceId voice, float volume) override;
    void Update(float unscaledDelta) override;

    size_t voiceCount() const { return voices_.size(); }
    std::optional<float> VolumeOf(VoiceId voice) const;

private:
    struct Voice {
        float remaining;
        bool loop;
        float volume;
    };
    std::map<std::string, float> lengths_;
    std::map<VoiceId, Voice> voices_;
    VoiceId nextVoice_ = 0;
};

} // namespace rh
