/*
 * Turns sound requests into work for audio sources and notes them in a journal. One-shots share
 * the source on this object, each owner's loop gets a child object with its own source, and the
 * music plays on a separate child. Awake finds or creates the shared sources, and Start applies
 * the switches, which also sets the playlist going. From then on FixedUpdate drives the track
 * timer, while Update drops loops without an owner and sets loop volumes. Effects and music are
 * muted separately, told apart by the name of the object holding the source.
 */
#include "audio/SoundMusic.h"

#include "audio/SoundHelper.h"
#include "core/MainRefs.inl"
#include "platform/audio/AudioSource.h"
#include "platform/io/Log.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

namespace rh {

namespace {
// Requests nobody has read are dropped oldest first beyond this, so a long desktop session stays small.
constexpr std::size_t kJournalLimit = 2000;

// An owner may be a game object or a component on one. A null owner fails both casts and gives
// null.
const GameObject* ObjectOf(const Object* owner) {
    if (const auto* go = dynamic_cast<const GameObject*>(owner))
        return go;
    if (const auto* c = dynamic_cast<const Component*>(owner))
        return &c->gameObject();
    return nullptr;
}

std::string NameOf(const Object* owner) {
    const GameObject* go = ObjectOf(owner);
    return go ? go->name() : std::string();
}
} // namespace

const char* RequestKindName(SoundMusic::Request::Kind kind) {
    switch (kind) {
    case SoundMusic::Request::Kind::once:
        return "once";
    case SoundMusic::Request::Kind::loopStart:
        return "loop-start";
    case SoundMusic::Request::Kind::loopStop:
        return "loop-stop";
    case SoundMusic::Request::Kind::music:
        return "music";
    }
    // Reached only by a value outside the enumerators; leaving out a default lets the compiler
    // warn when a new kind is not handled.
    return "?";
}

void SoundMusic::Awake() {
    AnnounceService(this);
    AudioSource* own = gameObject().GetComponent<AudioSource>();
    if (!own) {
        own = gameObject().AddComponent<AudioSource>();
        own->playOnAwake = false;
    }
    oneShotSource_ = RefTo(own);
    // The child is found by this name, and MuteEffects spares sources by the same name, so
    // renaming the object would let the effects switch silence the music.
    GameObject* theme = gameObject().FindChild(kMainThemeName);
    if (!theme)
        theme = scene().CreateGameObject(kMainThemeName, &gameObject());
    AudioSource* music = theme->GetComponent<AudioSource>();
    if (!music) {
        music = theme->AddComponent<AudioSource>();
        music->playOnAwake = false;
    }
    mainTheme_ = RefTo(music);
}

void SoundMusic::Start() {
    MainRefs::Start();
    mainThemeTimer.OnTimerReached.Clear();
    // Attached before SetMusicEnable below, which may start the first track and with it the timer.
    mainThemeTimer.OnTimerReached.Add(RefAs<SoundMusic>(), [this] { NextTrack(); });
    SetSoundEnable(isSoundOn);
    SetMusicEnable(isMusicOn);
    // Every button of the scene clicks, whoever made it and whenever.
    if (EventSystem* es = EventSystem::Of(engine()))
        es->OnButtonPressed.Add(RefAs<SoundMusic>(),
                                [this](Button& button) { PlaySound(SoundHelper::ClickOf(button)); });
}

void SoundMusic::FixedUpdate() {
    mainThemeTimer.TimerUpdate();
}

void SoundMusic::Update() {
    if (pendingMusicSwitch_ && !temporaryMuteMusic) {
        const bool on = *pendingMusicSwitch_;
        // Cleared before it is applied, so one parked switch takes effect once.
        pendingMusicSwitch_.reset();
        ApplyMusicSwitch(on);
    }
    // A loop whose owner went without stopping it would otherwise play for ever.
    for (auto it = loops_.begin(); it != loops_.end();) {
        // StopLoop erases the entry, which invalidates only that iterator of the map, so the next
        // one is taken first. A loop ended here leaves no stop in the journal, since nobody asked
        // for it.
        auto next = std::next(it);
        if (!it->second.owner)
            StopLoop(it);
        it = next;
    }
    RefreshLoopVolumes();
}

void SoundMusic::OnDestroy() {
    loops_.clear();
}

const SoundMusic::SoundTypeClip* SoundMusic::FirstOf(const std::vector<SoundTypeClip>& list, SoundType type) {
    auto it =
        std::find_if(list.begin(), list.end(), [type](const SoundTypeClip& c) { return c.type == type; });
    return it == list.end() ? nullptr : &*it;
}

void SoundMusic::Record(Request r) {
    journal_.push_back(std::move(r));
    // Half is dropped in one go rather than one entry per call: the 2001st entry removes the
    // oldest 1000 and leaves 1001.
    if (journal_.size() > kJournalLimit)
        journal_.erase(journal_.begin(), journal_.begin() + static_cast<std::ptrdiff_t>(journal_.size() / 2));
}

std::vector<SoundMusic::Request> SoundMusic::TakeRequests() {
    std::vector<Request> out;
    // The swap hands over the entries and leaves the journal empty for the next call.
    out.swap(journal_);
    return out;
}

void SoundMusic::PlaySound(SoundType type) {
    if (type == SoundType::none)
        return;
    const bool on = isSoundOn && !temporaryMuteSound;
    const SoundTypeClip* clip = FirstOf(soundTypeClipsList, type);
    // Written before the switch is checked, so a request made while sounds are off is still
    // journalled, as not audible. A type without a clip is journalled too, with an empty clip name
    // and volume 0.
    Record({Request::Kind::once,
            type,
            {},
            clip ? clip->audioClip.name : std::string(),
            on && clip,
            clip ? clip->volume : 0.0f});
    if (!on)
        return;
    // These count requests made while sounds are on, even when the type has no clip to play.
    lastPlayedSound = type;
    ++playedSoundCount;
    AudioSource* source = oneShotSource_.Get();
    if (clip && source && source->isActiveAndEnabled())
        source->PlayOneShot(clip->audioClip, clip->volume);
}

void SoundMusic::PlayStopLoopSound(SoundType type, bool play, const Object* owner) {
    // Loops are keyed by the owner's instance id, so without an owner there would be nothing to
    // stop them by.
    if (!owner)
        return;
    const std::int64_t id = owner->GetInstanceID();
    auto running = loops_.find(id);
    if (!play) {
        // The loop an owner runs is stopped whatever type the caller names: the owner may not know which
        // of its loops is playing (a survivor that crafted a tool stops "building").
        if (running != loops_.end()) {
            // Recorded first, because StopLoop erases the entry these values are read from.
            Record(
                {Request::Kind::loopStop, running->second.type, running->second.ownerName, {}, false, 0.0f});
            StopLoop(running);
        }
        return;
    }
    const SoundTypeClip* clip = FirstOf(loopSoundTypeClipsList, type);
    // An owner that already runs a loop keeps it, even if another type is asked for; it has to
    // stop the first before starting a second. A refused start is not journalled.
    if (!clip || running != loops_.end())
        return;
    GameObject* holder = scene().CreateGameObject("LoopSound", &gameObject());
    AudioSource* source = holder->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->clip = clip->audioClip;
    source->volume = clip->volume;
    source->loop = true;
    // A loop that starts while the sounds are switched off stays silent: off means nothing plays.
    source->mute = !isSoundOn || temporaryMuteSound;
    Loop loop{type, RefTo(const_cast<Object*>(owner)), NameOf(owner), RefTo(source), clip->volume};
    // The loop must be in the map before the refresh, so that it is counted in its crowd and
    // starts at its faded volume instead of the full one.
    loops_.emplace(id, std::move(loop));
    RefreshLoopVolumes();
    source->Play();
    Record(
        {Request::Kind::loopStart, type, NameOf(owner), clip->audioClip.name, !source->mute, source->volume});
}

void SoundMusic::StopLoop(std::map<std::int64_t, Loop>::iterator it) {
    if (AudioSource* s = it->second.source.Get()) {
        s->Stop();
        scene().Destroy(&s->gameObject(), kLoopDestroyDelay);
    }
    // The iterator is dead after this, and so is every reference into the entry.
    loops_.erase(it);
}

std::optional<SoundType> SoundMusic::LoopOf(const Object* owner) const {
    if (!owner)
        return std::nullopt;
    auto it = loops_.find(owner->GetInstanceID());
    return it == loops_.end() ? std::nullopt : std::optional(it->second.type);
}

std::optional<float> SoundMusic::LoopVolumeOf(const Object* owner) const {
    if (!owner)
        return std::nullopt;
    auto it = loops_.find(owner->GetInstanceID());
    const AudioSource* s = it == loops_.end() ? nullptr : it->second.source.Get();
    return s ? std::optional(s->volume) : std::nullopt;
}

// Gives 1 inside the view, falling evenly to 0 at hearingMargin beyond its edge. An owner without
// a place, a scene without a main camera or a margin that is not positive gives full volume; the
// last also avoids dividing by zero.
float SoundMusic::PlaceGain(const Object* owner) const {
    const GameObject* go = ObjectOf(owner);
    const Camera* cam = Camera::MainIn(scene());
    if (!go || !cam || !(hearingMargin > 0.0f))
        return 1.0f;
    const Vector3 v = cam->WorldToViewportPoint(go->transform().position());
    if (v.z < 0.0f) // behind the camera
        return 0.0f;
    // The view spans 0 to 1 on each axis, so at most one side counts. With a margin of 0.75, an
    // owner at x 1.375 and within the view's height is 0.375 outside and gets a gain of 0.5.
    const float dx = std::max({0.0f, -v.x, v.x - 1.0f});
    const float dy = std::max({0.0f, -v.y, v.y - 1.0f});
    const float outside = std::sqrt(dx * dx + dy * dy);
    return std::clamp(1.0f - outside / hearingMargin, 0.0f, 1.0f);
}

void SoundMusic::RefreshLoopVolumes() {
    // Several owners making the same noise sound like a crowd, not like a louder single one: n loops of
    // a type share the loudness of sqrt(n).
    std::map<SoundType, int> perType;
    // Counting needs a full pass of its own, as every loop's share depends on the final number for
    // its type.
    for (const auto& [id, loop] : loops_)
        ++perType[loop.type];
    for (auto& [id, loop] : loops_) {
        AudioSource* s = loop.source.Get();
        if (!s)
            continue;
        // Four loops of one type get half their volume each. Starting from the clip's volume each
        // time keeps the fades from piling up.
        const float crowd = 1.0f / std::sqrt(static_cast<float>(perType[loop.type]));
        s->volume = loop.volume * crowd * PlaceGain(loop.owner.Get());
    }
}

void SoundMusic::MuteEffects(bool mute) {
    // Reaches every source the search finds, including those handed to PlayLoopAudioSource, and
    // not just the ones made here.
    for (AudioSource* s : scene().FindObjectsOfType<AudioSource>())
        if (s->gameObject().name() != kMainThemeName)
            s->mute = mute;
}

void SoundMusic::SetSoundEnable(bool on) {
    isSoundOn = on;
    MuteEffects(!on);
}

void SoundMusic::TemporaryMuteSound(bool mute) {
    if (!isSoundOn)
        return;
    temporaryMuteSound = mute;
    MuteEffects(mute);
}

void SoundMusic::SetMusicEnable(bool on) {
    isMusicOn = on;
    // A story page that holds the music quiet keeps it so; the switch takes effect when it lets go.
    if (temporaryMuteMusic) {
        pendingMusicSwitch_ = on;
        return;
    }
    ApplyMusicSwitch(on);
}

void SoundMusic::ApplyMusicSwitch(bool on) {
    AudioSource* music = mainTheme_.Get();
    if (!music)
        return;
    // Switching off mutes the track without stopping it, so the playlist moves on silently. A new
    // track starts only if none is playing and no timer is running; a track that has just ended is
    // left to its timer, which would otherwise skip one.
    music->mute = !on;
    if (!music->isPlaying() && !mainThemeTimer.isTimerActive())
        NextTrack();
}

void SoundMusic::TemporaryMuteMusic(bool mute) {
    if (!isMusicOn)
        return;
    temporaryMuteMusic = mute;
    if (AudioSource* music = mainTheme_.Get())
        music->mute = mute;
}

void SoundMusic::NextTrack() {
    AudioSource* music = mainTheme_.Get();
    if (mainThemeSoundsList.empty() || !music)
        return;
    // The index is a public field, so it is brought back into range before use.
    if (mainThemeIndex < 0 || mainThemeIndex >= static_cast<int>(mainThemeSoundsList.size()))
        mainThemeIndex = 0;
    const SoundTypeClip& track = mainThemeSoundsList[static_cast<std::size_t>(mainThemeIndex)];
    music->clip = track.audioClip;
    music->volume = track.volume;
    music->Play();
    Record({Request::Kind::music, SoundType::none, kMainThemeName, track.audioClip.name, !music->mute,
            track.volume});
    // A source set to loop repeats this track and needs no timer. Otherwise the clip's length
    // decides when the next one starts.
    if (!music->loop) {
        const float length = music->clipLength();
        if (length > 0.0f)
            mainThemeTimer.StartTimer(length, 1);
        else
            Log::Warning("SoundMusic: the track \"" + track.audioClip.name +
                         "\" cannot be found; the playlist stops");
    }
    // Points at the track to play next, not the current one; three tracks run 0, 1, 2, 0.
    mainThemeIndex = (mainThemeIndex + 1) % static_cast<int>(mainThemeSoundsList.size());
}

AudioSource* SoundMusic::mainThemeAudioSource() const {
    return mainTheme_.Get();
}

void SoundMusic::PlayLoopAudioSource(SoundType type, AudioSource* source) {
    const SoundTypeClip* clip = FirstOf(loopSoundTypeClipsList, type);
    // A source already playing is left alone, so repeated calls do not restart it. The source
    // stays the caller's: it is not entered in loops_, gets no distance or crowd fading, and is
    // not stopped when an owner goes.
    if (!clip || !source || source->isPlaying())
        return;
    source->clip = clip->audioClip;
    source->volume = clip->volume;
    source->loop = true;
    source->mute = !isSoundOn || temporaryMuteSound;
    source->Play();
    Record({Request::Kind::loopStart, type, source->gameObject().name(), clip->audioClip.name, !source->mute,
            clip->volume});
}

} // namespace rh
