/*
 * Plays clips and one music track through SDL_mixer, or hands out a silent backend when no device
 * opens. A clip goes from name to cached chunk to a free mixer channel, whose slot in owner_ then
 * holds the voice id; later calls on that voice search owner_ for the channel. volumes_ shares the
 * same index and keeps the requested volume, so muting loses nothing. Update frees the slots of
 * channels that have ended.
 */
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <unistd.h>

namespace rh {

namespace {
// The system sound library writes its own complaints straight to the terminal when there is no device;
// the game says it once, in its own words, instead.
class QuietStderr {
public:
    // saved_ is -1 when dup fails; stderr is then left alone, here and in the destructor.
    QuietStderr() : saved_(dup(STDERR_FILENO)) {
        int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && devNull >= 0)
            dup2(devNull, STDERR_FILENO);
        if (devNull >= 0)
            close(devNull);
    }
    ~QuietStderr() {
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
    }
    // A copy would restore and close the same descriptor twice.
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_;
};

// Maps 0..1 to SDL_mixer's 0..128: 0.5 gives 64, and anything above 1 gives 128. The negated test
// also turns NaN into 0.
int MixVolume(float v) {
    if (!(v > 0.0f))
        return 0;
    return static_cast<int>(std::lround(std::min(v, 1.0f) * MIX_MAX_VOLUME));
}
} // namespace

void SdlAudio::ChunkDeleter::operator()(Mix_Chunk* c) const {
    Mix_FreeChunk(c);
}
void SdlAudio::MusicDeleter::operator()(Mix_Music* m) const {
    Mix_FreeMusic(m);
}

SdlAudio::SdlAudio(std::filesystem::path soundsDir)
    : dir_(std::move(soundsDir)), owner_(kChannels, kNoVoice), volumes_(kChannels, 1.0f) {}

std::unique_ptr<SdlAudio> SdlAudio::Open(std::filesystem::path soundsDir, std::ostream& log) {
    std::string problem;
    {
        // Ends with this block, so stderr is back before the log line below is written.
        QuietStderr quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            problem = SDL_GetError();
        } else if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
            problem = Mix_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    if (!problem.empty()) {
        log << "railhaven: no audio device (" << problem << "); playing silently\n";
        return nullptr;
    }
    // Built only once the device is open, because the destructor closes it.
    std::unique_ptr<SdlAudio> a(new SdlAudio(std::move(soundsDir)));
    // Must match the size of owner_ and volumes_, which are indexed by channel.
    Mix_AllocateChannels(kChannels);
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&freq, &format, &channels) != 0) {
        a->frequency_ = freq;
        a->bytesPerFrame_ = std::max(1, channels * (SDL_AUDIO_BITSIZE(format) / 8));
    }
    return a;
}

SdlAudio::~SdlAudio() {
    // Playback stops and the chunks and music are freed while the mixer is still open; left to the
    // members' own destructors, they would be freed after Mix_CloseAudio.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    music_.reset();
    clips_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// "click" becomes click.wav under dir_, while "theme.ogg" keeps its extension.
std::filesystem::path SdlAudio::FileFor(const std::string& name) const {
    std::filesystem::path p = dir_ / name;
    return p.has_extension() ? p : p.replace_extension(".wav");
}

std::optional<float> SdlAudio::LoadClip(const std::string& name) {
    if (name.empty())
        return std::nullopt;
    if (auto it = lengths_.find(name); it != lengths_.end())
        return it->second;
    Mix_Chunk* c = Mix_LoadWAV(FileFor(name).string().c_str());
    // A failure is not cached, so the file is tried again on the next call.
    if (!c)
        return std::nullopt;
    // Mix_LoadWAV converts to the output format, so alen counts output bytes: 176400 bytes of
    // 16-bit stereo at 44100 Hz last 176400 / (4 * 44100) = 1 second.
    float length = static_cast<float>(c->alen) / static_cast<float>(bytesPerFrame_ * frequency_);
    clips_[name].reset(c);
    lengths_[name] = length;
    return length;
}

int SdlAudio::ChannelOf(VoiceId voice) const {
    // Idle slots hold kNoVoice too, so searching for it would match a free channel.
    if (voice == kNoVoice)
        return -1;
    for (int ch = 0; ch < kChannels; ++ch)
        if (owner_[static_cast<size_t>(ch)] == voice)
            return ch;
    return -1;
}

void SdlAudio::ApplyVolume(int ch) {
    Mix_Volume(ch, muted_ ? 0 : MixVolume(volumes_[static_cast<size_t>(ch)]));
}

VoiceId SdlAudio::Play(const std::string& clip, float volume, bool loop) {
    if (!LoadClip(clip))
        return kNoVoice;
    int ch = Mix_PlayChannel(-1, clips_[clip].get(), loop ? -1 : 0);
    if (ch < 0 || ch >= kChannels)
        return kNoVoice;
    VoiceId id = ++nextVoice_;
    owner_[static_cast<size_t>(ch)] = id;
    volumes_[static_cast<size_t>(ch)] = volume;
    // A mixer channel keeps the volume of its previous sound, so each play sets it anew.
    ApplyVolume(ch);
    return id;
}

void SdlAudio::Stop(VoiceId voice) {
    int ch = ChannelOf(voice);
    if (ch < 0)
        return;
    Mix_HaltChannel(ch);
    owner_[static_cast<size_t>(ch)] = kNoVoice;
}

bool SdlAudio::IsPlaying(VoiceId voice) const {
    int ch = ChannelOf(voice);
    // The mixer is asked as well, since a slot stays owned after its sound ends until the next
    // Update.
    return ch >= 0 && Mix_Playing(ch) != 0;
}

void SdlAudio::SetVolume(VoiceId voice, float volume) {
    int ch = ChannelOf(voice);
    if (ch < 0)
        return;
    volumes_[static_cast<size_t>(ch)] = volume;
    ApplyVolume(ch);
}

void SdlAudio::Update(float) {
    // The mixer plays on its own thread; a channel that fell silent no longer belongs to its voice.
    for (int ch = 0; ch < kChannels; ++ch)
        if (owner_[static_cast<size_t>(ch)] != kNoVoice && !Mix_Playing(ch))
            owner_[static_cast<size_t>(ch)] = kNoVoice;
}

void SdlAudio::SetMuted(bool muted) {
    muted_ = muted;
    for (int ch = 0; ch < kChannels; ++ch)
        ApplyVolume(ch);
    Mix_VolumeMusic(muted_ ? 0 : MixVolume(musicVolume_));
}

bool SdlAudio::PlayMusic(const std::string& name, float volume) {
    // The old track goes first, so it is gone even when the new one fails to load.
    StopMusic();
    music_.reset(Mix_LoadMUS(FileFor(name).string().c_str()));
    if (!music_)
        return false;
    musicVolume_ = volume;
    Mix_VolumeMusic(muted_ ? 0 : MixVolume(volume));
    return Mix_PlayMusic(music_.get(), -1) == 0;
}

void SdlAudio::StopMusic() {
    Mix_HaltMusic();
    music_.reset();
}

std::unique_ptr<IAudioBackend> MakeDesktopAudio(const std::filesystem::path& soundsDir, std::ostream& log) {
    if (auto a = SdlAudio::Open(soundsDir, log))
        return a;
    auto silent = std::make_unique<NullAudio>();
    std::error_code ec;
    // With `ec`, a folder that cannot be opened yields no entries instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator(soundsDir, ec)) {
        if (entry.path().extension() != ".wav")
            continue;
        SDL_AudioSpec wavFormat;
        Uint8* buffer = nullptr;
        Uint32 bytes = 0;
        if (!SDL_LoadWAV(entry.path().string().c_str(), &wavFormat, &buffer, &bytes))
            continue;
        // The file's own format counts here, as nothing is converted: 44100 bytes of 16-bit mono
        // at 22050 Hz last 44100 / (2 * 22050) = 1 second.
        int frame = wavFormat.channels * (SDL_AUDIO_BITSIZE(wavFormat.format) / 8);
        if (frame > 0 && wavFormat.freq > 0)
            silent->SetClipLength(entry.path().stem().string(),
                                  static_cast<float>(bytes) / static_cast<float>(frame * wavFormat.freq));
        SDL_FreeWAV(buffer);
    }
    return silent;
}

} // namespace rh
