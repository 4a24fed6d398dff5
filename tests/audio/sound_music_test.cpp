/*
 * Tests the sound service in a small scene of its own, with a null audio back end in place of real
 * output. The tests ask for sounds, let engine time pass, then look from two sides: the service's
 * list of requests, and the number of voices in the back end. Advancing time matters, because
 * volumes, the playlist and the removal of finished loops are brought up to date as the engine
 * runs. Taking the requests also empties the list.
 */
#include "../core/GameFixture.h"
#include "audio/SoundMusic.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

namespace rh::test {
namespace {

using Kind = SoundMusic::Request::Kind;

class SoundMusicTest : public GameFixture {
protected:
    // The sound service with `tracks` music tracks (each heard for the null back end's one second), a
    // one-shot for clickBtn and loops for the two crafting noises, plus owners A to D.
    SoundMusic& LoadService(int tracks = 1, bool soundOn = true, bool musicOn = true) {
        // Builds the playlist as JSON text with a comma before every entry but the first: two
        // tracks give track0, then a comma, then track1.
        std::string list;
        for (int i = 0; i < tracks; ++i)
            list += std::string(i ? "," : "") + R"({"audioClip": "track)" + std::to_string(i) +
                    R"(", "volume": 0.3})";
        Load(R"({"objects": [{"name": "SoundMusic", "components": [{"type": "SoundMusic",
                 "mainThemeSoundsList": [)" +
             list + R"(],
                 "soundTypeClipsList": [{"type": "clickBtn", "audioClip": "click", "volume": 0.5}],
                 "loopSoundTypeClipsList": [{"type": "craftingBuildings", "audioClip": "build", "volume": 0.8},
                                            {"type": "craftingInstruments", "audioClip": "tools", "volume": 0.6}]}]},
                 {"name": "A"}, {"name": "B"}, {"name": "C"}, {"name": "D"}]})");
        // The scene is loaded with both switches on, so only the off cases need a call.
        SoundMusic& s = *engine_->scene().FindObjectOfType<SoundMusic>();
        if (!soundOn)
            s.SetSoundEnable(false);
        if (!musicOn)
            s.SetMusicEnable(false);
        return s;
    }
    GameObject* Owner(const char* name) { return engine_->scene().Find(name); }
    // The cast is unchecked and holds only while the fixture runs on the null back end.
    NullAudio& Audio() { return static_cast<NullAudio&>(engine_->GetSystem<AudioSystem>()->backend()); }
    std::vector<std::string> MusicClips(SoundMusic& s) {
        std::vector<std::string> out;
        // Taking the requests removes them all, so one-shot and loop entries are lost here along
        // with the music.
        for (const auto& r : s.TakeRequests())
            if (r.kind == Kind::music)
                out.push_back(r.clip);
        return out;
    }
};

// A survivor that crafted a tool stops its loop naming the building noise: the loop it owns must stop all
// the same, or the tool noise would play for ever.
TEST_F(SoundMusicTest, StoppingAnOwnersLoopStopsTheLoopItOwnsWhateverTypeIsNamed) {
    struct Case {
        SoundType started;
        SoundType stopped;
    };
    // The three pairs are a wrong type, the right type and no type at all. All must end the loop,
    // since the owner decides and the type does not.
    const Case cases[] = {{SoundType::craftingInstruments, SoundType::craftingBuildings},
                          {SoundType::craftingBuildings, SoundType::craftingBuildings},
                          {SoundType::craftingBuildings, SoundType::none}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.started));
        // Each case gets a fresh engine, so owner A of the earlier case and its loop cannot leak
        // into this one.
        engine_.reset();
        SoundMusic& s = LoadService();
        s.PlayStopLoopSound(c.started, true, Owner("A"));
        ASSERT_EQ(s.LoopOf(Owner("A")), c.started);
        engine_->Advance(0.5);
        // Counted while the loop is playing; the stop must take away exactly one voice and leave
        // the music's.
        const std::size_t voicesPlaying = Audio().voiceCount();
        s.PlayStopLoopSound(c.stopped, false, Owner("A"));
        EXPECT_EQ(s.LoopOf(Owner("A")), std::nullopt);
        EXPECT_EQ(Audio().voiceCount(), voicesPlaying - 1);
        // The voice ends at once, but the object in the scene needs a little engine time to
        // disappear.
        engine_->Advance(0.2);
        EXPECT_EQ(engine_->scene().Find("SoundMusic/LoopSound"), nullptr) << "the loop's object is destroyed";
    }
}

TEST_F(SoundMusicTest, AnOwnerKeepsOneLoopAndAGoneOwnerTakesItsLoopWithIt) {
    SoundMusic& s = LoadService();
    s.PlayStopLoopSound(SoundType::craftingBuildings, true, Owner("A"));
    s.PlayStopLoopSound(SoundType::craftingInstruments, true, Owner("A"));
    // Going back to the first noise shows that a new start replaces the current loop each time, so
    // three starts leave one loop, of the last type named.
    s.PlayStopLoopSound(SoundType::craftingBuildings, true, Owner("A"));
    EXPECT_EQ(s.loopCount(), 1u);
    EXPECT_EQ(s.LoopOf(Owner("A")), SoundType::craftingBuildings);
    s.PlayStopLoopSound(SoundType::heliEngine, true, Owner("B")); // no clip authored: nothing
    EXPECT_EQ(s.loopCount(), 1u);
    // No stop is requested: the service has to notice by itself that the owner is gone.
    engine_->scene().Destroy(Owner("A"));
    engine_->Advance(0.2);
    EXPECT_EQ(s.loopCount(), 0u);
    EXPECT_EQ(engine_->scene().Find("SoundMusic/LoopSound"), nullptr);
}

TEST_F(SoundMusicTest, ThePlaylistRepeatsInOrderAndKeepsGoingWhileMuted) {
    SoundMusic& s = LoadService(3, true, false);
    // Each clip lasts one second, so tracks begin at 0, 1, 2, 3 and 4 seconds: five starts,
    // wrapping round after track2. Muting silences the source without holding the list back.
    engine_->Advance(4.5);
    EXPECT_EQ(MusicClips(s), (std::vector<std::string>{"track0", "track1", "track2", "track0", "track1"}));
    EXPECT_TRUE(s.mainThemeAudioSource()->mute);
}

TEST_F(SoundMusicTest, SwitchedOffSoundsAreNotHeardAndLeaveTheMusicAlone) {
    SoundMusic& s = LoadService(1, false, true);
    // Clears the request made for the music, so the next list holds only the two sounds asked for
    // below.
    s.TakeRequests();
    const std::size_t before = Audio().voiceCount(); // the music
    s.PlaySound(SoundType::clickBtn);
    s.PlayStopLoopSound(SoundType::craftingBuildings, true, Owner("A"));
    auto heard = s.TakeRequests();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_FALSE(heard[0].audible);
    EXPECT_FALSE(heard[1].audible);
    // The two kinds differ when off: a one-shot is skipped, while a loop starts muted so that it
    // can be heard once sound returns.
    EXPECT_EQ(Audio().voiceCount(), before + 1) << "only the silent loop's voice, no one-shot";
    AudioSource* loop = engine_->scene().Find("SoundMusic/LoopSound")->GetComponent<AudioSource>();
    EXPECT_TRUE(loop->mute);
    EXPECT_FALSE(s.mainThemeAudioSource()->mute);

    s.SetSoundEnable(true);
    // The same source is unmuted in place; the loop is not started again.
    EXPECT_FALSE(loop->mute);
    s.PlaySound(SoundType::clickBtn);
    s.PlaySound(SoundType::pickUp); // no clip: nothing, no error
    heard = s.TakeRequests();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_TRUE(heard[0].audible);
    EXPECT_EQ(heard[0].clip, "click");
    EXPECT_FALSE(heard[1].audible);
    // One more for the loop and one for the click. The pickUp request has no clip, so it is
    // recorded as unheard and adds no voice.
    EXPECT_EQ(Audio().voiceCount(), before + 2);
}

TEST_F(SoundMusicTest, TheMusicSwitchWaitsForAStoryToLiftItsMute) {
    SoundMusic& s = LoadService(1, true, false);
    s.SetMusicEnable(true);
    EXPECT_FALSE(s.mainThemeAudioSource()->mute);
    s.TemporaryMuteMusic(true);
    EXPECT_TRUE(s.mainThemeAudioSource()->mute);
    // Off and on again during a story must not cancel the story's mute. Time then passes, so an
    // update that lifted the mute would be caught too.
    s.SetMusicEnable(false);
    s.SetMusicEnable(true);
    engine_->Advance(0.5);
    EXPECT_TRUE(s.mainThemeAudioSource()->mute) << "held quiet while the story shows";
    // The mute goes only after both conditions hold, music on and no story, and the engine has run
    // once more.
    s.TemporaryMuteMusic(false);
    engine_->Advance(0.1);
    EXPECT_FALSE(s.mainThemeAudioSource()->mute);

    s.SetMusicEnable(false);
    s.TemporaryMuteMusic(true); // music off: the story changes nothing
    // With music off, the request to mute is not stored, so no leftover mute can silence the music
    // when it is switched on later.
    EXPECT_FALSE(s.temporaryMuteMusic);
}

TEST_F(SoundMusicTest, ManyOwnersOfOneNoiseSoundLikeACrowdNotARoar) {
    SoundMusic& s = LoadService();
    for (const char* o : {"A", "B", "C", "D"})
        s.PlayStopLoopSound(SoundType::craftingBuildings, true, Owner(o));
    engine_->Advance(0.1);
    // Four equal loops are each played at half volume: 0.8 / 2 = 0.4. Together they come to 1.6,
    // twice a single loop and not four times.
    EXPECT_NEAR(*s.LoopVolumeOf(Owner("A")), 0.8f / 2.0f, 1e-5f);
    s.PlayStopLoopSound(SoundType::craftingBuildings, false, Owner("B"));
    s.PlayStopLoopSound(SoundType::craftingBuildings, false, Owner("C"));
    s.PlayStopLoopSound(SoundType::craftingBuildings, false, Owner("D"));
    engine_->Advance(0.1);
    // The share is worked out again as owners leave, so the last one returns to its full 0.8.
    EXPECT_NEAR(*s.LoopVolumeOf(Owner("A")), 0.8f, 1e-5f);
}

} // namespace
} // namespace rh::test
