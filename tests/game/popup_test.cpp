/*
 * Checks that a popup taken from a pool pauses the game and the music when it is set to, and gives
 * both back when it is returned. The pool builds popups from two templates, one pausing and one
 * not; a popup reaches the music through the director's "Core" scene, so the scene must be filled
 * before the first Get. Pauses are counted, and the last return ends them.
 */
#include "game/popup.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "framework/director.h"
#include "framework/pool.h"
#include "framework/popup_gear.h"

namespace {

using Framework::Director;

// Fills the clip with a constant level. The length is the frequency times the seconds, cut to a
// whole number: at a frequency of 1000, half a second gives 500 samples.
std::shared_ptr<Engine::AudioClip> Clip(float seconds) {
    auto clip = std::make_shared<Engine::AudioClip>();
    clip->samples.assign(static_cast<size_t>(clip->frequency * seconds), 0.1f);
    return clip;
}

// A director whose "Core" scene holds the object "Game" with the music, and a pool of popups that pause
// the game and the music, with an opening sound.
class PopupTest : public ::testing::Test {
protected:
    PopupTest() {
        director = world.CreateObject("Director")->AddComponent<Director>();
        director->scenes.emplace_back("Core", std::make_unique<Director::Scene>());
        Engine::GameObject* game = world.CreateObject("Game");
        music = game->AddComponent<Engine::AudioSource>();
        music->clip = Clip(2);
        music->loop = true;
        music->Play();
        director->scenes.back().second->SetObject("Game", game);
        // Created inactive so that the pool wakes with its configurations already in place; it is
        // activated after both are added.
        auto* poolGo = world.CreateObject("Popups", nullptr, false);
        pool = poolGo->AddComponent<Framework::Pool>();
        pool->objectsConfigs.push_back({"Pause", &pausing, 2, false, "Self", false});
        pool->objectsConfigs.push_back({"Note", &plain, 1, false, "Self", false});
        poolGo->SetActive(true);
    }

    // Shared by both templates. A single flag sets both pauses, so "Pause" stops the game and the
    // music while "Note" stops neither.
    static void BuildPopup(Engine::GameObject& go, bool pause) {
        go.AddComponent<Framework::PopupGear>();
        go.AddComponent<Engine::AudioSource>()->clip = Clip(0.5f);
        auto* popup = go.AddComponent<Velorin::Popup>();
        popup->pause = pause;
        popup->musicPause = pause;
    }

    Engine::World world;
    Engine::Template pausing{"Pause", true, [](Engine::GameObject& go) { BuildPopup(go, true); }};
    Engine::Template plain{"Note", true, [](Engine::GameObject& go) { BuildPopup(go, false); }};
    Director* director = nullptr;
    Engine::AudioSource* music = nullptr;
    Framework::Pool* pool = nullptr;
};

// The first return must not resume anything, because the second popup still holds its own request.
TEST_F(PopupTest, TwoPausingPopupsKeepTheGameAndTheMusicPausedUntilBothAreGone) {
    auto* first = pool->Get<Velorin::Popup>("Pause");
    EXPECT_TRUE(director->InPause());
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(first->musicThemes, music) << "found through the director on the object \"Game\"";
    auto* second = pool->Get<Velorin::Popup>("Pause");
    EXPECT_EQ(director->pauseRequests, 2);
    // The request counts at once, but the time scale is checked after a frame has run.
    world.Step(1.0 / 60);
    EXPECT_EQ(world.time().timeScale, 0);

    pool->Return(first);
    EXPECT_TRUE(director->InPause());
    EXPECT_FALSE(music->isPlaying()) << "the other pause is still open";
    pool->Return(second);
    EXPECT_FALSE(director->InPause());
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(PopupTest, APopupPlaysItsSoundAndFindsItsGearWithoutPausing) {
    auto* note = pool->Get<Velorin::Popup>("Note");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->Gear, note->GetComponent<Framework::PopupGear>());
    EXPECT_TRUE(note->audioSource->isPlaying());
    EXPECT_FALSE(director->InPause());
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(note->Gear->CurrentStage, Framework::PopupGear::Stage::Presenting) << "the get presents it";
}

}  // namespace
