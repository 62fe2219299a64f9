/*
 * Covers the visible markers of a map: the flag with a player's place, country and name, the
 * glowing finish, and the tinted background with its stars. Flag has its own fixture because it
 * needs a canvas, a label and a sprite set wired together before activation. Its picture is
 * positioned in two steps, with Init filling in the content and the next frame moving the picture
 * over its glyph. Finish reacts to being enabled and disabled, and Space to direct calls with
 * checked indices.
 */
#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/render/particle_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "framework/sprites.h"
#include "game/world/finish.h"
#include "game/world/flag.h"
#include "game/world/space.h"
#include "tests/world/world_fixture.h"

using namespace Velorin;
using namespace WorldTest;
using Engine::Vector3;

namespace {

class MarkersTest : public WorldFixture {};

std::shared_ptr<Engine::Sprite> Picture(const std::string& name) {
    // The bitmap's content is irrelevant here, as the tests compare sprites by pointer.
    return Engine::Sprite::Create(name, std::make_shared<Engine::Bitmap>(4, 4));
}

// A flag in the world: a world-space canvas at a hundredth of a unit per canvas unit, a label and a picture.
class FlagTest : public MarkersTest {
protected:
    FlagTest() {
        Engine::GameObject* go = world.CreateObject("Flag", nullptr, false);
        // Away from the origin, a picture placed in local instead of world coordinates would miss
        // its glyph.
        go->transform().SetLocalPosition({3, 4, 0});
        Engine::RectTransform* canvas = Engine::RectTransform::Create(world, "Canvas", nullptr);
        canvas->transform().SetParent(&go->transform());
        canvas->gameObject().AddComponent<Engine::Canvas>()->renderMode =
            Engine::Canvas::RenderMode::WorldSpace;
        // At this scale the 600 x 100 canvas covers 6 x 1 world units.
        canvas->transform().SetLocalScale({0.01f, 0.01f, 1});
        canvas->SetSizeDelta({600, 100});
        Engine::RectTransform* label =
            Engine::Ui::CreateRect("Label", canvas, {0.5f, 0.5f}, {0, 0}, {600, 100});
        nickname = Engine::Ui::AddLabel(*label, "", 40);
        // The picture is a child of the flag and not of the canvas, so glyph positions and sizes
        // have to be converted for it.
        picture = world.CreateObject("Picture", &go->transform())->AddComponent<Engine::SpriteRenderer>();
        sprites = world.CreateObject("Flags")->AddComponent<Framework::Sprites>();
        sprites->spritesConfigs = {{"NZ", Picture("NZ")}, {"FR", Picture("FR")}};
        flag = go->AddComponent<Flag>();
        flag->place = 3;
        flag->regionSpriteRenderer = picture;
        flag->nicknameLabel = nickname;
        flag->flags = sprites;
        go->SetActive(true);
    }
    Flag* flag;
    Engine::Label* nickname;
    Engine::SpriteRenderer* picture;
    Framework::Sprites* sprites;
};

TEST_F(FlagTest, ShowsPlaceFlagAndNameWithThePictureOverTheGlyphTheFrameAfter) {
    flag->Init("NZ", "Nova");
    EXPECT_EQ(nickname->text, "#3 <sprite=\"FlagSymbol\" index=0> Nova");
    EXPECT_EQ(picture->sprite, sprites->Get("NZ"));
    // Init only marks the picture for adjustment, and the move itself waits for the next frame.
    EXPECT_TRUE(flag->needAdjust);

    const Engine::TextInfo& info = nickname->GetTextInfo();
    // The sprite tag counts as a single character: #, 3, space, sprite, space makes five before
    // the name, with the glyph at index 3.
    ASSERT_GE(info.characters.size(), 5u);
    EXPECT_EQ(info.characters[0].character, '#');
    EXPECT_EQ(info.characters[1].character, '3');
    EXPECT_TRUE(info.characters[3].isSprite);
    Engine::Rect box = info.characters[3].box;
    // The expected centre is worked out from the label's own layout, independently of Flag.
    Vector3 glyph = nickname->transform().TransformPoint({box.Center().x, box.Center().y, 0});
    EXPECT_NE(picture->transform().position(), glyph);

    Frames();
    EXPECT_FALSE(flag->needAdjust);
    EXPECT_NEAR(picture->transform().position().x, glyph.x, 1e-4f);
    EXPECT_NEAR(picture->transform().position().y, glyph.y, 1e-4f);
    // The glyph box is in canvas units, so its size shrinks by the canvas scale of 0.01.
    EXPECT_NEAR(picture->size.x, box.width * 0.01f, 1e-5f);
    EXPECT_NEAR(picture->size.y, box.height * 0.01f, 1e-5f);
}

TEST_F(FlagTest, AnUnknownCountryLeavesNoPictureAndSaysSo) {
    // A known country comes first so that there is a picture to clear. Otherwise the null check
    // would pass without Init doing anything.
    flag->Init("FR", "Ada");
    Engine::LogCapture log;
    flag->Init("XX", "Nova");
    EXPECT_TRUE(log.Contains("[Flag] No flag \"XX\""));
    EXPECT_EQ(picture->sprite, nullptr);
    EXPECT_EQ(nickname->text, "#3 <sprite=\"FlagSymbol\" index=0> Nova");
    // The adjustment is still pending, so this frame checks that it copes with a picture that has
    // no sprite.
    Frames();
}

TEST_F(MarkersTest, FinishGlowsOpenWhileEnabledAndClosedOtherwise) {
    Engine::GameObject* go = world.CreateObject("Finish", nullptr, false);
    auto* glow = go->AddComponent<Engine::SpriteRenderer>();
    auto* ps = world.CreateObject("Sparks", &go->transform())->AddComponent<Engine::ParticleSystem>();
    // With automatic play off, only Finish can have started the particles that are found playing
    // below.
    ps->playOnAwake = false;
    auto* finish = go->AddComponent<Finish>();
    finish->openColor = Engine::Color::FromBytes(0, 255, 0);
    finish->closedColor = Engine::Color::FromBytes(255, 0, 0);
    finish->glowSr = glow;
    finish->ps = ps;
    go->SetActive(true);
    EXPECT_EQ(glow->color, finish->openColor);
    EXPECT_EQ(ps->startColorMax, finish->openColor);
    EXPECT_TRUE(ps->isPlaying());
    // Particles must exist before the object is disabled, or the later count of zero would show
    // nothing.
    Frames(30);
    EXPECT_GT(ps->particleCount(), 0);
    go->SetActive(false);
    EXPECT_EQ(glow->color, finish->closedColor);
    EXPECT_EQ(ps->startColorMin, finish->closedColor);
    // Disabling has to remove the live particles as well, not just stop new ones, since those
    // would keep the open colour.
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(MarkersTest, SpaceTintsItsLayersAndRefusesIndicesItLacks) {
    auto* space = world.CreateObject("Space")->AddComponent<Space>();
    for (const char* name : {"Back", "Front"})
        space->layers.push_back(
            world.CreateObject(name, &space->transform())->AddComponent<Engine::SpriteRenderer>());
    space->stars.push_back(world.CreateObject("Stars", &space->transform()));
    space->nebulas = {Picture("Nebula_1"), Picture("Nebula_2")};
    Engine::Color teal{0, 0.5f, 0.5f, 0.8f};
    // The arguments are the layer index, the tint and the nebula index.
    EXPECT_TRUE(space->SetLayer(1, teal, 1));
    EXPECT_EQ(space->layers[1]->sprite, space->nebulas[1]);
    EXPECT_EQ(space->layers[1]->color, teal);

    Engine::LogCapture log;
    // With two nebulas and two layers the valid indices are 0 and 1, so 2 is the first one past
    // the end in both lists.
    EXPECT_FALSE(space->SetLayer(0, teal, 2));
    EXPECT_FALSE(space->SetLayer(2, teal, 0));
    EXPECT_FALSE(space->SetLayer(-1, teal, 0));
    EXPECT_TRUE(log.Contains("[Space] No nebula 2 for background layer 0 (there are 2)"));
    EXPECT_TRUE(log.Contains("[Space] No background layer 2 (there are 2)"));
    // A refused call must leave the layer untouched: layer 0 had a valid index and tint but a bad
    // nebula, and still gets neither.
    EXPECT_EQ(space->layers[0]->sprite, nullptr);
    EXPECT_EQ(space->layers[0]->color, Engine::Color::White());

    space->ToggleStars();
    space->ToggleNebulas();
    EXPECT_FALSE(space->stars[0]->activeSelf());
    EXPECT_FALSE(space->layers[0]->gameObject().activeSelf());
    // The toggles flip the current state, so a second call brings everything back.
    space->ToggleStars();
    space->ToggleNebulas();
    EXPECT_TRUE(space->stars[0]->activeSelf());
    EXPECT_TRUE(space->layers[1]->gameObject().activeSelf());
}

}  // namespace
