/*
 * Steps a world with stopped game time to check that the star layers drift in real time, turn
 * every five seconds, and start over when shown again.
 */
#include "game/screens/curtain_stars.h"

#include <gtest/gtest.h>

#include "engine/application.h"
#include "engine/world.h"

namespace {

TEST(CurtainStarsTest, LayersDriftUpThenDownEveryFiveSecondsAndStartOverWhenShown) {
    Engine::World world;
    Engine::GameObject* root = world.CreateObject("Stars", nullptr, false);
    Engine::GameObject* layer = world.CreateObject("Near", &root->transform());
    layer->transform().SetLocalPosition({3, 10, 0});
    auto* stars = root->AddComponent<Velorin::CurtainStars>();
    stars->paralaxes.push_back({layer, 2});
    root->SetActive(true);
    world.time().timeScale = 0;  // real time drives them
    auto y = [&] { return layer->transform().position().y; };

    world.Step(0.1, 25);
    // The layer starts at 10, and 2.5 s at 2 per second add 5. Another 2.6 s take it past the turn
    // at 20.
    EXPECT_NEAR(y(), 15, 1e-3) << "2.5 s up at 2 per second";
    world.Step(0.1, 26);
    EXPECT_NEAR(y(), 20, 0.25) << "turned after 5 s";
    world.Step(0.1, 25);
    EXPECT_NEAR(y(), 15.2, 0.25) << "coming back down";
    EXPECT_EQ(layer->transform().position().x, 3);

    root->SetActive(false);
    root->SetActive(true);
    EXPECT_NEAR(y(), 10, 1e-4) << "back at the start";
    world.Step(0.1, 10);
    EXPECT_GT(y(), 10) << "and upward again";

    // One frame without focus passes; the next is skipped as well, so time spent away cannot make
    // the layers jump.
    world.application().hasFocus = false;
    world.Step(0.1);
    world.application().hasFocus = true;
    float before = y();
    world.Step(0.1);
    EXPECT_EQ(y(), before) << "the frame after focus returns does not move";
    world.Step(0.1);
    EXPECT_GT(y(), before);
}

}  // namespace
