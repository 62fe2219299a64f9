/*
 * Checks the flag art from three sides: each code in the shipped country list has a design and a
 * picture of its own, each design parses and draws an opaque cloth with clear corners, and the
 * player view falls back to the generic flag. The first check goes from the list to the designs
 * and the second goes through the designs themselves, so a design for a code outside the list is
 * covered too.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "content/art/art.h"
#include "content/art/flag_table.h"
#include "content/sprite_sets.h"
#include "engine/engine.h"
#include "framework/sprites.h"
#include "game/screens/player_view.h"
#include "tests/support/test_support.h"

namespace {

// The codes of the shipped country list.
std::set<std::string> CountryCodes() {
    std::string xml = Testing::ReadAll(VELORIN_ASSETS_DIR "/countries.xml");
    std::set<std::string> codes;
    // The raw string needs its own delimiter because the pattern contains a bracket followed by a
    // quote, which would end a plain one.
    std::regex code(R"re(alpha-2="([A-Z]{2})")re");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), code); it != std::sregex_iterator(); ++it)
        codes.insert((*it)[1]);
    return codes;
}

TEST(FlagsTest, EveryCountryOfTheListHasItsOwnFlag) {
    std::set<std::string> codes = CountryCodes();
    // Guards the loop below: with an empty or barely matched list it would pass without checking
    // much.
    ASSERT_GT(codes.size(), 240u);
    auto flags = Content::Art::Set("Flags");
    ASSERT_TRUE(flags);
    auto generic = flags->Get("Unknown");
    ASSERT_TRUE(generic);
    for (const std::string& code : codes) {
        const Content::Art::FlagDesign* design = Content::Art::FindFlagDesign(code);
        ASSERT_TRUE(design) << code << " has no design";
        auto flag = flags->Get(code);
        ASSERT_TRUE(flag) << code;
        // Compares the pictures themselves, so a code that quietly falls back to the generic flag
        // fails here.
        EXPECT_NE(flag, generic) << code;
    }
    EXPECT_TRUE(flags->Get("International")) << "the international board";
}

TEST(FlagsTest, EveryDesignReadsAndDrawsACloth) {
    std::set<std::string> seen;
    for (const Content::Art::FlagDesign& design : Content::Art::FlagDesigns()) {
        std::string error;
        EXPECT_TRUE(Content::Art::FlagDesignReads(design.design, error)) << design.code << ": " << error;
        EXPECT_TRUE(seen.insert(design.code).second) << design.code << " twice";
        // Opaque inside, clear at the rounded corner.
        auto flag = Content::Art::Get("Flags", design.code);
        ASSERT_TRUE(flag);
        EXPECT_GT(flag->texture->GetPixel(48, 32).a, 0.99f) << design.code;
        EXPECT_LT(flag->texture->GetPixel(0, 0).a, 0.01f) << design.code;
    }
    std::string error;
    // Each string breaks the format in another way, such as a missing colour, digits that are not
    // hexadecimal or an unknown shape.
    for (const char* bad : {"h", "h #GG0000", "box 0 0 1 #FF0000", "squiggle 1 2 3", "poly #FF0000 0 0 1 1"})
        EXPECT_FALSE(Content::Art::FlagDesignReads(bad, error)) << bad;
}

// An unknown code and an empty one both give the generic flag, while missing sprites give null.
TEST(FlagsTest, ACodeWithoutAFlagShowsTheGenericOne) {
    Engine::World world;
    Engine::GameObject* go = world.CreateObject("Flags");
    Content::BuildSpriteSet(*go, "Flags");
    auto* sprites = go->GetComponent<Framework::Sprites>();
    EXPECT_EQ(Velorin::PlayerView::FlagOf(sprites, "XZ"), sprites->Get("Unknown"));
    EXPECT_EQ(Velorin::PlayerView::FlagOf(sprites, ""), sprites->Get("Unknown"));
    EXPECT_EQ(Velorin::PlayerView::FlagOf(sprites, "NO"), sprites->Get("NO"));
    EXPECT_EQ(Velorin::PlayerView::FlagOf(nullptr, "NO"), nullptr);
}

}  // namespace
