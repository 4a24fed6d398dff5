#pragma once
#include "audio/ISoundMusic.h"
#include "core/MainRefs.h"
#include "core/Timer.h"
#include "platform/audio/AudioClipRef.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace rh {

class GameObject;

// Plays every sound effect by its type, keeps at most one loop per owner, and plays the music as a
// playlist. The two switches come from the save (the save service pushes them in before the scene starts
// and reads them back when it writes). Every request is also written to a journal, so headless runs and
// tests can see what the player would have heard.
class SoundMusic : public MainRefs, public ISoundMusic {
public:
    static inline ServiceSlot<SoundMusic> shared;
    static constexpr int kExecutionOrder = 100;
    static constexpr const char* kMainThemeName = "MainTheme";
    static constexpr float kLoopDestroyDelay = 0.1f;

    struct SoundTypeClip {
        SoundType type = SoundType::none;
        AudioClipRef audioClip;
        float volume = 1.0f;
        template <class V> static void Fields(V& v) {
            v("type", &SoundTypeClip::type);
            v("audioClip", &SoundTypeClip::audioClip);
            v("volume", &SoundTypeClip::volume);
        }
    };

    // One line of the journal: what was asked, for whom, and whether it could be heard.
    struct Request {
        enum class Kind { once, loopStart, loopStop, music };
        Kind kind = Kind::once;
        SoundType type = SoundType::none;
        std::string owner; // the owner's object name, empty for the camp's own sounds
        std::string clip;  // empty when no clip is authored for the type
        bool audible = false;
        float volume = 0.0f;
    };

    std::vector<SoundTypeClip> mainThemeSoundsList;
    std::vector<SoundTypeClip> soundTypeClipsList;
    std::vector<SoundTypeClip> loopSoundTypeClipsList;
    // Loops placed in the world fade with their distance outside the camera's view (in view widths):
    // full inside the view, silent at `hearingMargin` beyond its edge.
    float hearingMargin = 0.75f;

    // The saved switches.
    bool isSoundOn = true;
    bool isMusicOn = true;
    bool temporaryMuteSound = false;
    bool temporaryMuteMusic = false;
    SoundType lastPlayedSound = SoundType::none;
    int playedSoundCount = 0;
    int mainThemeIndex = 0;
    Timer mainThemeTimer{TimerMode::counterFixedUpdate, false};

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;

    void PlaySound(SoundType type) override;
    void PlayStopLoopSound(SoundType type, bool play, const Object* owner) override;
    void SetSoundEnable(bool on) override;
    void SetMusicEnable(bool on) override;
    void TemporaryMuteSound(bool mute) override;
    void TemporaryMuteMusic(bool mute) override;
    void PlayLoopAudioSource(SoundType type, AudioSource* source) override;

    // The requests since the last call, oldest first.
    std::vector<Request> TakeRequests();
    const std::vector<Request>& requests() const { return journal_; }
    // The loop `owner` runs now, or none.
    std::optional<SoundType> LoopOf(const Object* owner) const;
    std::size_t loopCount() const { return loops_.size(); }
    // The volume a loop source is given now (its clip's volume, faded by distance and crowding).
    std::optional<float> LoopVolumeOf(const Object* owner) const;
    AudioSource* mainThemeAudioSource() const;

    template <class V> static void Fields(V& v) {
        v("mainThemeSoundsList", &SoundMusic::mainThemeSoundsList);
        v("soundTypeClipsList", &SoundMusic::soundTypeClipsList);
        v("loopSoundTypeClipsList", &SoundMusic::loopSoundTypeClipsList);
        v("hearingMargin", &SoundMusic::hearingMargin);
        v("isSoundOn", &SoundMusic::isSoundOn, kFieldRuntime);
        v("isMusicOn", &SoundMusic::isMusicOn, kFieldRuntime);
        v("lastPlayedSound", &SoundMusic::lastPlayedSound, kFieldRuntime);
        v("playedSoundCount", &SoundMusic::playedSoundCount, kFieldRuntime);
        v("mainThemeIndex", &SoundMusic::mainThemeIndex, kFieldRuntime);
    }

private:
    struct Loop {
        SoundType type = SoundType::none;
        Ref<Object> owner;
        std::string ownerName;
        Ref<AudioSource> source;
        float volume = 1.0f;
    };

    static const SoundTypeClip* FirstOf(const std::vector<SoundTypeClip>& list, SoundType type);
    void NextTrack();
    void ApplyMusicSwitch(bool on);
    void MuteEffects(bool mute);
    void StopLoop(std::map<std::int64_t, Loop>::iterator it);
    void RefreshLoopVolumes();
    float PlaceGain(const Object* owner) const;
    void Record(Request r);

    Ref<AudioSource> oneShotSource_;
    Ref<AudioSource> mainTheme_;
    std::map<std::int64_t, Loop> loops_; // by the owner's instance id
    std::optional<bool> pendingMusicSwitch_;
    std::vector<Request> journal_;
    std::size_t journalTaken_ = 0;
};

const char* RequestKindName(SoundMusic::Request::Kind kind);

} // namespace rh
