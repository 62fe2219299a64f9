#include <gtest/gtest.h>

#include "content/art/art.h"
#include "engine/log.h"
#include "engine/render/sprite_set.h"

namespace {

// Share of a bitmap's pixels that are not clear.
float Coverage(const Engine::Bitmap& b) {
    int seen = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) seen += b.GetPixel(x, y).a > 0.05f;
    return static_cast<float>(seen) / (b.width() * b.height());
}

TEST(ArtTest, EverySetIsDrawnAndEverySpriteShowsSomething) {
    Content::Art::BuildSprites();
    struct Expect {
        const char* set;
        std::vector<const char*> names;
    };
    const Expect expected[] = {
        {"UI", {"White", "Disc", "Glow", "Ring", "Spinner", "PlayButton", "Star"}},
        {"Icons", {"Plasma", "Gem", "Fuel", "Asteroid", "Meteor", "MedKit", "Shield", "ShockWave", "Bullets", "Forsage",
                   "SlowMotion", "Cup_Gold", "Cup_Silver", "Cup_Bronze"}},
        {"Planets", {"Planet_0", "Planet_5"}},
        {"Ships", {"Rocket", "Ufo", "Flame"}},
        {"Flags", {"DE", "JP", "GB", "Unknown"}},
        {"Avatars", {"Avatar_0", "Avatar_7"}},
        {"Languages", {"en", "de", "ja"}},
        {"Offers", {"1", "4", "21", "28"}},
    };
    for (const Expect& e : expected) {
        auto set = Engine::SpriteSet::Find(e.set);
        ASSERT_TRUE(set) << e.set;
        for (const char* name : e.names) {
            auto s = set->Get(name);
            ASSERT_TRUE(s) << e.set << "/" << name;
            EXPECT_GT(s->size().x, 0);
            EXPECT_GT(Coverage(*s->texture), 0.05f) << e.set << "/" << name;
        }
        for (auto& s : set->sprites()) EXPECT_LT(Coverage(*s->texture), 1.01f);
    }
    // Planets are round: the corners stay clear, the centre is opaque.
    auto planet = Content::Art::Get("Planets", "Planet_1");
    EXPECT_LT(planet->texture->GetPixel(2, 2).a, 0.01f);
    EXPECT_GT(planet->texture->GetPixel(128, 128).a, 0.99f);
}

TEST(ArtTest, UnknownSpriteIsLoggedAndNull) {
    Engine::LogCapture log;
    EXPECT_FALSE(Content::Art::Get("Icons", "Nope"));
    EXPECT_FALSE(Content::Art::Get("NoSuchSet", "Gem"));
    EXPECT_TRUE(log.ContainsError("[Art] No sprite \"Nope\" in \"Icons\""));
}

TEST(ArtTest, PanelsAndBackgroundsAreDrawnAtTheSizeAsked) {
    auto panel = Content::Art::MakePanel(120, 40, 10, Engine::Color::White(), Engine::Color::Black(), Engine::Color::White());
    EXPECT_EQ(panel->texture->width(), 120);
    EXPECT_EQ(panel->texture->height(), 40);
    EXPECT_LT(panel->texture->GetPixel(0, 0).a, 0.2f) << "a rounded corner";
    auto space = Content::Art::MakeSpaceBackground(90, 160, 3);
    EXPECT_GT(space->texture->GetPixel(45, 80).a, 0.99f) << "space is opaque";
}

}  // namespace
