/*
 * Plays AudioSource components against a NullAudio backend built from a small table of clip
 * lengths, so that voices and their volumes can be counted and read back. The fixture hands the
 * backend to an AudioSystem and keeps a plain pointer to it for these checks. Tests start sounds,
 * step the engine, and then compare what the source reports with what the backend holds.
 */
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/io/Log.h"

#include <gtest/gtest.h>

#include <memory>

namespace rh {
namespace {

constexpr double kFrame = 1.0 / 64.0;

class AudioTest : public ::testing::Test {
protected:
    AudioTest() {
        auto& system = engine.AddSystem(std::make_unique<AudioSystem>(
            std::make_unique<NullAudio>(std::map<std::string, float>{{"chop", 0.5f}})));
        // The cast holds because the system was built with a NullAudio just above; the system
        // keeps ownership.
        audio = static_cast<NullAudio*>(&system.backend());
        source = engine.scene().CreateGameObject("Speaker")->AddComponent<AudioSource>();
        source->clip = {"chop"};
    }
    Engine engine{EngineOptions{}};
    NullAudio* audio = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(AudioTest, APlayedClipSoundsForItsLengthInUnscaledTime) {
    EXPECT_FLOAT_EQ(source->clipLength(), 0.5f);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    engine.time().timeScale = 0.0f; // a paused game keeps its sound
    // 28 frames, then 4 more below, make exactly the 0.5 s of the clip, so the sound is checked
    // just before and right at its end.
    engine.Advance(0.4375, kFrame);
    EXPECT_TRUE(source->isPlaying());
    engine.Advance(0.0625, kFrame);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(audio->voiceCount(), 0u);

    source->clip = {"unlisted"}; // unknown lengths read as one second
    EXPECT_FLOAT_EQ(source->clipLength(), 1.0f);
    source->Play();
    engine.Advance(0.9375, kFrame);
    EXPECT_TRUE(source->isPlaying());
    engine.Advance(0.0625, kFrame);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, LoopsPlayUntilStoppedAndPlayRestartsRatherThanLayers) {
    source->loop = true;
    source->Play();
    source->Play();
    EXPECT_EQ(audio->voiceCount(), 1u);
    engine.Advance(3.0, kFrame);
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(audio->voiceCount(), 0u);
}

TEST_F(AudioTest, OneShotsLayerAndStopEndsThemToo) {
    source->PlayOneShot({"chop"}, 0.5f);
    // This clip is not in the length table, so it lasts one second and outlives the 0.5 s "chop".
    source->PlayOneShot({"thud"});
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(audio->voiceCount(), 2u);
    engine.Advance(0.5, kFrame);
    EXPECT_TRUE(source->isPlaying()) << "the one-second clip still sounds";
    EXPECT_EQ(audio->voiceCount(), 1u);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, MuteSilencesWithoutStoppingAndVolumeFollowsEachFrame) {
    source->volume = 0.8f;
    source->loop = true;
    source->Play();
    source->PlayOneShot({"chop"}, 0.5f);
    source->mute = true;
    engine.Advance(kFrame, kFrame);
    EXPECT_TRUE(source->isPlaying());
    // The comparison also fails if the voice is gone, so it proves a muted voice still exists.
    // Voices are numbered in the order they started: 1 is Play, 2 the one-shot.
    EXPECT_EQ(audio->VolumeOf(1), 0.0f);
    EXPECT_EQ(audio->VolumeOf(2), 0.0f);
    source->mute = false;
    engine.Advance(kFrame, kFrame);
    EXPECT_FLOAT_EQ(*audio->VolumeOf(1), 0.8f);
    // A one-shot's own scale multiplies the source volume: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(*audio->VolumeOf(2), 0.4f);
}

TEST_F(AudioTest, EnablingPlaysWithPlayOnAwakeAndDisablingStops) {
    GameObject* o = engine.scene().CreateGameObject("Theme");
    // Deactivated before the component is added, so the clip and loop can be set before enabling
    // starts playback.
    o->SetActive(false);
    auto* theme = o->AddComponent<AudioSource>();
    theme->clip = {"chop"};
    theme->loop = true;
    EXPECT_FALSE(theme->isPlaying());
    o->SetActive(true);
    EXPECT_TRUE(theme->isPlaying());
    theme->SetEnabled(false);
    EXPECT_FALSE(theme->isPlaying());
    {
        Log::Capture log;
        theme->Play(); // refused while disabled
        EXPECT_TRUE(log.Contains("cannot play while disabled"));
    }
    EXPECT_FALSE(theme->isPlaying());

    // Untouched until here, so the start above relied on the flag being on by default.
    theme->playOnAwake = false;
    theme->SetEnabled(true);
    EXPECT_FALSE(theme->isPlaying());
}

} // namespace
} // namespace rh
