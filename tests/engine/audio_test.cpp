/*
 * Checks the sound side in three parts: decibel conversion and the gain tree of AudioMixer,
 * playback of an AudioSource through an AudioSystem on a device that makes no sound, and the
 * envelope and pitch functions of Synth. The playback tests step a World by hand and read the
 * starts and stops the device has counted, so they need no real clock or hardware.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/synth.h"
#include "engine/engine.h"

using namespace Engine;

namespace {

TEST(MixerTest, DecibelsToGain) {
    struct Case {
        float db, linear;
    };
    // Gain is 10^(dB / 20), so -6.0206 dB is one half and -20 dB is 0.1. From -80 dB down the
    // result is silence; the group test below pins it to exactly zero.
    const Case cases[] = {{0, 1}, {-6.0206f, 0.5f}, {-20, 0.1f}, {6.0206f, 2}, {-80, 0}, {-120, 0}};
    for (const Case& c : cases) EXPECT_NEAR(DbToLinear(c.db), c.linear, 1e-4) << c.db << " dB";
    EXPECT_NEAR(LinearToDb(0.5f), -6.0206f, 1e-3);
    // Zero has no finite logarithm, so the conversion back answers with the silent floor.
    EXPECT_FLOAT_EQ(LinearToDb(0), kSilentDb);
}

TEST(MixerTest, GroupsMultiplyDownTheTreeAndParametersSetThem) {
    AudioMixer mixer;
    AudioMixerGroup* music = mixer.AddGroup("Music");
    AudioMixerGroup* ambience = mixer.AddGroup("Ambience", music);
    mixer.ExposeVolume("MusicVolume", music);
    mixer.ExposeVolume("MasterVolume", mixer.master());
    EXPECT_EQ(mixer.AddGroup("Music"), music) << "one group per name";
    EXPECT_TRUE(mixer.SetFloat("MusicVolume", -6.0206f));
    EXPECT_TRUE(mixer.SetFloat("MasterVolume", -6.0206f));
    // Ambience itself stays at 1, Music gives 0.5 and the master 0.5, so the product is 0.25.
    // Music was added without a parent, and the master's share shows that it hangs below the
    // master.
    EXPECT_NEAR(ambience->Gain(), 0.25f, 1e-4);
    float db = 0;
    EXPECT_TRUE(mixer.GetFloat("MusicVolume", db));
    EXPECT_NEAR(db, -6.0206f, 1e-4);
    mixer.SetFloat("MusicVolume", -80);
    EXPECT_FLOAT_EQ(ambience->Gain(), 0) << "-80 dB silences the group and everything under it";
    LogCapture log;
    EXPECT_FALSE(mixer.SetFloat("Nope", 0));
    EXPECT_TRUE(log.Contains("[AudioMixer] No exposed parameter \"Nope\""));
}

class Sources : public ::testing::Test {
protected:
    void SetUp() override {
        clip = Synth::Render("Beep", 0.5f, [](float t) { return Synth::Oscillator(Synth::Wave::Sine, t * 440.0); });
        source = world.CreateObject("Speaker")->AddComponent<AudioSource>();
        source->clip = clip;
        world.AddSystem(&system);
    }
    // The system is declared after the world and so is destroyed before it; the world has to let
    // go of it first.
    void TearDown() override { world.RemoveSystem(&system); }
    // The system is built from the world and the device, so both must be declared ahead of it.
    World world;
    NullAudioDevice device;
    AudioSystem system{world, device};
    std::shared_ptr<AudioClip> clip;
    AudioSource* source = nullptr;
};

TEST_F(Sources, PlaysForTheClipsLengthOnRealTime) {
    EXPECT_NEAR(clip->length(), 0.5f, 1e-4);
    source->Play();
    world.time().timeScale = 0;  // a paused game still hears its sounds out
    world.Step(0.1, 3);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.3f, 1e-4);
    EXPECT_EQ(device.starts, 1);
    // 0.6 s have now passed, more than the clip's 0.5 s, so the voice ends by itself and the
    // device hears one stop.
    world.Step(0.1, 3);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(device.stops, 1);
    EXPECT_EQ(system.voiceCount(), 0);
}

TEST_F(Sources, LoopingPlaysOnAndStopEnds) {
    source->loop = true;
    source->Play();
    world.Step(0.1, 12);
    EXPECT_TRUE(source->isPlaying());
    // 1.2 s into a loop of 0.5 s is two full rounds and 0.2 s.
    EXPECT_NEAR(source->time(), 0.2f, 1e-3);
    source->Stop();
    world.Step(0.1);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(device.stops, 1);
}

TEST_F(Sources, VolumeGoesThroughTheGroup) {
    AudioMixer mixer;
    source->outputAudioMixerGroup = mixer.AddGroup("Sounds");
    source->volume = 0.5f;
    mixer.FindGroup("Sounds")->volumeDb = -6.0206f;
    // Half from the source times half from the group; muting then gives zero whatever these two
    // are.
    EXPECT_NEAR(source->EffectiveVolume(), 0.25f, 1e-4);
    source->mute = true;
    EXPECT_FLOAT_EQ(source->EffectiveVolume(), 0);
}

TEST(SynthTest, EnvelopeShapesTheNote) {
    EXPECT_FLOAT_EQ(Synth::Envelope(0, 1, 0.1f, 0.1f, 0.5f, 0.2f), 0);
    EXPECT_FLOAT_EQ(Synth::Envelope(0.1f, 1, 0.1f, 0.1f, 0.5f, 0.2f), 1);
    EXPECT_FLOAT_EQ(Synth::Envelope(0.5f, 1, 0.1f, 0.1f, 0.5f, 0.2f), 0.5f);
    // The release takes the last 0.2 s of the one-second note, from 0.8 to 1, so 0.9 is halfway
    // down from the sustain level: 0.5 * 0.5 = 0.25.
    EXPECT_NEAR(Synth::Envelope(0.9f, 1, 0.1f, 0.1f, 0.5f, 0.2f), 0.25f, 1e-5);
    // MIDI note 69 is 440 Hz, and twelve semitones up doubles it.
    EXPECT_NEAR(Synth::NoteFrequency(81), 880, 1e-3);
}

}  // namespace
