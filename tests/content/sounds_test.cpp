/*
 * Checks the named clips by their raw samples, for loudness, range and how they end, and the mixer
 * by the gain each volume setting produces.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "content/sound/sounds.h"
#include "engine/log.h"

namespace {

// Takes absolute values, so a downward swing counts as much as an upward one. A clip without
// samples gives 0 and fails the loudness check.
float Peak(const Engine::AudioClip& c) {
    float p = 0;
    for (float s : c.samples) p = std::max(p, std::fabs(s));
    return p;
}

TEST(SoundsTest, ClipsAreAudibleAndWithinRange) {
    for (const char* name : {"EngineHum", "Explosion", "Click", "MusicLoop", "ForsageRoar", "PlasmaPick", "Thump", "Zap",
                             "Thunder", "Laser"}) {
        auto clip = Content::Sounds::Get(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_GT(clip->length(), 0.01f) << name;
        EXPECT_GT(Peak(*clip), 0.1f) << name;
        EXPECT_LE(Peak(*clip), 1.0f) << name;
        EXPECT_EQ(Content::Sounds::Get(name), clip) << "made once";
    }
    // The loop joins without a click: wrapping around jumps no more than the clip does anywhere inside.
    auto hum = Content::Sounds::Get("EngineHum");
    // The largest step between neighbouring samples is the measure for the seam: if it is 0.02,
    // the last and first samples may differ by 0.0201 at most.
    float largest = 0;
    for (size_t i = 1; i < hum->samples.size(); ++i)
        largest = std::max(largest, std::fabs(hum->samples[i] - hum->samples[i - 1]));
    EXPECT_LE(std::fabs(hum->samples.front() - hum->samples.back()), largest + 1e-4f);
    auto click = Content::Sounds::Get("Click");
    EXPECT_LT(std::fabs(click->samples.back()), 0.05f) << "dies away";
}

TEST(SoundsTest, MixerGroupsAreExposed) {
    auto& mixer = Content::Sounds::Mixer();
    ASSERT_TRUE(mixer.FindGroup("Music"));
    // Volumes are in decibels. By the formula -80 would still give 0.0001, but the group has to be
    // fully silent there.
    EXPECT_TRUE(mixer.SetFloat("MusicVolume", -80));
    EXPECT_FLOAT_EQ(mixer.FindGroup("Music")->Gain(), 0);
    EXPECT_TRUE(mixer.SetFloat("MusicVolume", 0));
    EXPECT_TRUE(mixer.SetFloat("SoundsVolume", -6));
    // 10^(-6 / 20) is about 0.501, so -6 roughly halves the amplitude.
    EXPECT_NEAR(mixer.FindGroup("Sounds")->Gain(), 0.501f, 1e-3);
    Engine::LogCapture log;
    EXPECT_FALSE(Content::Sounds::Get("Nope"));
    EXPECT_TRUE(log.ContainsError("[Sounds] No sound \"Nope\""));
}

}  // namespace
