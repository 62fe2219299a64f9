#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "content/art/art.h"
#include "content/art/flag_table.h"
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

// A fingerprint of the picture, for telling sprites of one set apart.
uint64_t Fingerprint(const Engine::Sprite& s) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](float v) { h = (h ^ static_cast<uint64_t>(v * 255.0f + 0.5f)) * 1099511628211ull; };
    const Engine::Rect& r = s.pixelRect;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
            Engine::Color c = s.texture->GetPixel(x, y);
            mix(c.r), mix(c.g), mix(c.b), mix(c.a);
        }
    return h;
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
        // No two sprites of a set are the same picture: a planet, flag or avatar drawn twice under two
        // names would show the player the same thing for different choices.
        // Only places that fly another country's flag as their own may look like it.
        std::map<uint64_t, std::string> seen;
        for (auto& s : set->sprites()) {
            auto [it, fresh] = seen.emplace(Fingerprint(*s), s->name);
            auto flies = [&](const std::string& code) -> std::string {
                const Content::Art::FlagDesign* d = Content::Art::FindFlagDesign(code);
                return d && d->sameAs ? d->sameAs : code;
            };
            bool shared = e.set == std::string("Flags") && flies(s->name) == flies(it->second);
            EXPECT_TRUE(fresh || shared) << e.set << ": " << s->name << " looks exactly like " << it->second;
        }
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

namespace {
// A screen's small pictures of a set share a texture, so that neighbours draw in one call.
TEST(ArtTest, ASetsSmallPicturesShareAPage) {
    auto glow = Content::Art::Get("UI", "Glow"), ring = Content::Art::Get("UI", "Ring");
    ASSERT_TRUE(glow && ring);
    EXPECT_EQ(glow->texture, ring->texture);
    EXPECT_GT(glow->texture->width(), glow->pixelRect.width);
}
}  // namespace
