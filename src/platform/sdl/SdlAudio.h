#pragma once
#include "platform/audio/AudioBackend.h"

#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace rh {

// Clips from content/sounds/<name>.wav mixed by SDL_mixer: one-shots and loops on their own channels
// with their own volume, a muted switch over everything, and one music track.
class SdlAudio final : public IAudioBackend {
public:
    static constexpr int kChannels = 32;

    // Opens the audio device; null (after one line on `log`) when there is none.
    static std::unique_ptr<SdlAudio> Open(std::filesystem::path soundsDir, std::ostream& log);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    std::optional<float> LoadClip(const std::string& name) override;
    // kNoVoice when the clip is missing or every channel is busy.
    VoiceId Play(const std::string& clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetVolume(VoiceId voice, float volume) override;
    void Update(float unscaledDelta) override;

    void SetMuted(bool muted);
    bool muted() const { return muted_; }
    // Loops `name` as music until stopped or replaced; false when it cannot be played.
    bool PlayMusic(const std::string& name, float volume);
    void StopMusic();

private:
    explicit SdlAudio(std::filesystem::path soundsDir);
    std::filesystem::path FileFor(const std::string& name) const;
    int ChannelOf(VoiceId voice) const;
    void ApplyVolume(int channel);

    struct ChunkDeleter {
        void operator()(Mix_Chunk* c) const;
    };
    struct MusicDeleter {
        void operator()(Mix_Music* m) const;
    };
    std::filesystem::path dir_;
    std::map<std::string, std::unique_ptr<Mix_Chunk, ChunkDeleter>> clips_;
    std::map<std::string, float> lengths_;
    std::vector<VoiceId> owner_; // the voice each channel plays
    std::vector<float> volumes_; // per channel, before muting
    std::unique_ptr<Mix_Music, MusicDeleter> music_;
    float musicVolume_ = 1.0f;
    VoiceId nextVoice_ = 0;
    bool muted_ = false;
    int frequency_ = 22050;
    int bytesPerFrame_ = 4;
};

// Sound for the desktop: SDL_mixer when a device opens, else silent play that still keeps each clip's
// real length (read from its file), so sounds end when they would have.
std::unique_ptr<IAudioBackend> MakeDesktopAudio(const std::filesystem::path& soundsDir, std::ostream& log);

} // namespace rh
