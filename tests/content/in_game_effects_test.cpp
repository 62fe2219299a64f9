// The in-game screen's small effects in the game as it ships, headless: sparkles drawn on its canvas,
// the offer cells' "Bought" and "Equiped" effects, the map mode's sound and the plasma's glow, the player
// card at each sync.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas_items.h"
#include "engine/ui/canvas_particles.h"
#include "engine/ui/label.h"
#include "framework/effect.h"
#include "framework/items.h"
#include "game/data/player_data.h"
#include "game/monetization/offer_item.h"
#include "game/progress/player.h"
#include "game/screens/hand.h"
#include "game/screens/multi_button.h"
#include "game/screens/player_card.h"
#include "game/screens/player_view.h"
#include "game/screens/rocket_hud.h"
#include "game/screens/stars_progress.h"
#include "game/world/particle.h"
#include "tests/content/core_ui_game.h"

namespace {

using Testing::kFrame;
using InGameEffectsTest = Testing::CoreUiGame;

// Whether the canvas pass draws the emitter (its graphic is among the items).
bool Drawn(Engine::World& world, const Engine::ParticleSystem* ps) {
    // Collects the items afresh for a 540 by 960 canvas, so it reflects the current frame. An
    // emitter that is listed but fully transparent counts as not drawn, and one without an item
    // gives false.
    for (const Engine::CanvasItem& item : Engine::CollectCanvasItems(world, {540, 960}))
        if (auto* p = dynamic_cast<Engine::CanvasParticles*>(item.graphic); p && p->particleSystem() == ps)
            return item.alpha > 0;
    return false;
}

TEST_F(InGameEffectsTest, AHealsSparklesFlyOnTheScreensCanvasAndTheRemoveAdsButtonArrivesWithAPuff) {
    StartRun();
    Velorin::RocketHUD* hud = ui->rocketHud;
    ASSERT_NE(hud->health.ps, nullptr);
    ASSERT_NE(hud->health.ps->GetComponent<Engine::CanvasParticles>(), nullptr);
    const float max = core->GetRocketMaxHealth();
    // A heal that ends at full health. The six frames after it let particles spawn and the widget
    // start to fade in; at zero alpha Drawn would still say no.
    hud->ChangeHealth(max / 2, max, max);
    world.Step(kFrame, 6);
    EXPECT_GT(hud->health.ps->particleCount(), 0);
    EXPECT_TRUE(Drawn(world, hud->health.ps)) << "drawn with the widget as it fades in";
    EXPECT_EQ(hud->health.ps->startColorMin, hud->healColor);

    ASSERT_NE(ui->removedAdsPs, nullptr);
    // The emitter belongs to the screen and not to the health widget, so it is checked for drawing
    // separately.
    ui->ShowRemovedAds(true);
    world.Step(kFrame, 3);
    EXPECT_GT(ui->removedAdsPs->particleCount(), 0);
    EXPECT_TRUE(Drawn(world, ui->removedAdsPs));
}

TEST_F(InGameEffectsTest, TheTutorialHandsTapsSparkleAndAfterItTheRocketHudButtonGlintsUntilOpened) {
    StartRun();
    core->ToggleGodMode();
    // The hand comes up by itself some time into the run, so the test waits for it instead of
    // counting frames.
    ASSERT_TRUE(Until([&] { return ui->handGo->activeSelf(); }, 8));
    auto* hand = ui->handGo->GetComponent<Velorin::Hand>();
    ASSERT_TRUE(hand && hand->handTapPs);
    ASSERT_TRUE(Until([&] { return hand->handTapPs->particleCount() > 0; }, 1.2)) << "the run is paused, the taps go on";
    EXPECT_TRUE(Drawn(world, hand->handTapPs));

    // The button toggles the HUD. The first click opens it, the second closes it once it is fully
    // visible, and the glints start only after a delay from there. The third click opens it again
    // and must stop them at once.
    ui->OnRocketHudButtonClick();
    ASSERT_TRUE(Until([&] { return ui->rocketHud->GetAlpha() >= 1; }, 1));
    ui->OnRocketHudButtonClick();
    ASSERT_NE(ui->helpPs, nullptr);
    EXPECT_FALSE(ui->helpPs->isEmitting());
    EXPECT_TRUE(Until([&] { return ui->helpPs->isEmitting(); }, 6)) << "five seconds after the tutorial";
    ui->OnRocketHudButtonClick();
    EXPECT_FALSE(ui->helpPs->isEmitting()) << "found again: the glints stop";
}

TEST_F(InGameEffectsTest, TheScoreBarThrowsSparksWhenTheScoreRises) {
    StartRun();
    Velorin::StarsProgress* bar = ui->starsProgress;
    ASSERT_TRUE(bar && bar->sparks);
    // Clears whatever the run's start may have set off, so the checks below see the effect of the
    // two updates alone. A score of 0 is no rise and must leave the emitter stopped; going to 10
    // must start it.
    bar->sparks->Stop(Engine::ParticleSystem::StopBehavior::StopEmittingAndClear);
    ui->UpdateProgressBar(0, 100);
    EXPECT_FALSE(bar->sparks->isPlaying()) << "no rise";
    ui->UpdateProgressBar(10, 100);
    EXPECT_TRUE(bar->sparks->isEmitting());
}

TEST_F(InGameEffectsTest, TheFirstRunsThrustButtonGlintsUntilTheRocketThrusts) {
    StartRun();
    ASSERT_NE(ui->gasAccentuationPs, nullptr);
    EXPECT_TRUE(ui->gasAccentuationPs->isEmitting());
    // Presses the control by its name, as a held finger would. Two frames give the run time to
    // notice the thrust and stop the glints, and the button is released at the end so that it
    // isn't left held.
    ui->leftMultiButton->Press("Thrust");
    world.Step(kFrame, 2);
    EXPECT_FALSE(ui->gasAccentuationPs->isEmitting());
    ui->leftMultiButton->Unpress("Thrust");
}

TEST_F(InGameEffectsTest, MapModeSoundsAndMakesThePlasmaGlow) {
    StartRun();
    auto* plasma = world.FindObjectOfType<Velorin::PlasmaParticle>(true);
    ASSERT_NE(plasma, nullptr);
    auto* picture = plasma->GetComponent<Engine::SpriteRenderer>();
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(ui->plasmaMaterial, nullptr);
    // The sprite and the screen hold the same material object, which is why changing the glow on
    // the screen's side is enough to light the plasma.
    EXPECT_EQ(picture->material, ui->plasmaMaterial) << "the plasma draws with the screen's material";
    EXPECT_FLOAT_EQ(ui->plasmaMaterial->glow(), ui->plasmaInitIntensity);
    ASSERT_NE(ui->mapAudioSource, nullptr);
    ASSERT_NE(ui->mapAudioSource->clip, nullptr);
    EXPECT_FALSE(ui->mapAudioSource->isPlaying());

    ui->OnMapButtonClick();
    EXPECT_FLOAT_EQ(ui->plasmaMaterial->glow(), ui->plasmaMaxIntensity);
    EXPECT_TRUE(ui->mapAudioSource->isPlaying());
    // The sound must end within these 60 frames. The silence also matters for the last check: a
    // source that plays after the second click can only have been started by that click.
    world.Step(kFrame, 60);
    EXPECT_FALSE(ui->mapAudioSource->isPlaying()) << "a short whoosh";
    ui->OnMapButtonClick();
    EXPECT_FLOAT_EQ(ui->plasmaMaterial->glow(), ui->plasmaInitIntensity);
    EXPECT_TRUE(ui->mapAudioSource->isPlaying()) << "leaving sounds too";
}

TEST_F(InGameEffectsTest, TheCardShowsThePlayerAsTheRunSyncs) {
    StartRun();
    ASSERT_NE(ui->playerCard, nullptr);
    Velorin::Player* player = director->Get<Velorin::Player>("Player");
    ASSERT_NE(player, nullptr);
    // Changed behind the player's setters, so only a refresh shows it.
    player->GetData()->nickname = "Zephyrine";
    // The label is kept across the sync and read again afterwards, so the refresh has to change
    // its text in place.
    const Engine::Label* label = ui->playerCard->playerView->nicknameLabel;
    ASSERT_NE(label, nullptr);
    // Shows that the new name has not reached the card yet; otherwise the check after the sync
    // would prove nothing.
    EXPECT_EQ(label->text.find("Zephyrine"), std::string::npos);
    // Raises the sync event by hand, so the test needs no waiting for the run to reach one.
    core->Sync.Invoke(*core->rocketTask);
    EXPECT_NE(label->text.find("Zephyrine"), std::string::npos);
}

TEST_F(InGameEffectsTest, ABuyPutsBoughtOnTheCellAnEquipOfAnOwnedOneEquipedAndTheStripTakesThemBack) {
    StartRun();
    Velorin::RocketHUD* hud = ui->rocketHud;
    ui->OnHelpButtonClick();
    ASSERT_TRUE(Until([&] { return hud->tab == 0; }, 2));
    Velorin::Player* player = director->Get<Velorin::Player>("Player");
    // Enough gems to make offers affordable. They are added before the loop because ComputeStage
    // works out each cell's stage from the player's state at that moment.
    player->AddGems(1000000);
    Velorin::OfferItem* worn = nullptr;
    Velorin::OfferItem* buyable = nullptr;
    for (int i = 0; i < hud->offersItems->Count(); ++i) {
        auto* cell = dynamic_cast<Velorin::OfferItem*>(hud->offersItems->GetAt(i));
        cell->ComputeStage();
        if (cell->CurrentStage() == Velorin::OfferItem::Stage::Equiped) worn = cell;
        // Takes the first affordable cell, while the line above keeps the last equipped one it
        // meets.
        if (!buyable && cell->CurrentStage() == Velorin::OfferItem::Stage::Buyable_Enough) buyable = cell;
    }
    ASSERT_TRUE(worn && buyable);

    buyable->RepeatedClick();  // buys and equips in one step
    ASSERT_TRUE(player->IsBought(buyable->offerData.id) && player->IsEquiped(buyable->offerData.id));
    // Kept as a plain pointer because the HUD's own handle is empty after the refill, while the
    // test still needs the object then.
    Framework::Effect* bought = hud->boughtEffect.Get();
    ASSERT_NE(bought, nullptr);
    EXPECT_EQ(bought->transform().parent(), &buyable->transform()) << "on the cell, rolling with it";
    EXPECT_EQ(hud->equipedEffect.Get(), nullptr) << "just bought: no second effect";
    world.Step(kFrame, 3);
    Engine::ParticleSystem* sparkles = bought->gameObject().GetComponentInChildren<Engine::ParticleSystem>();
    ASSERT_NE(sparkles, nullptr);
    EXPECT_GT(sparkles->particleCount(), 0) << "its sparkles run though the run is paused";
    EXPECT_TRUE(Drawn(world, sparkles));

    // Equipping the new offer took the old one off, so its cell has dropped from Equiped to
    // Bought. That makes its next click an equip without a purchase, which is the case for the
    // second effect.
    ASSERT_EQ(worn->CurrentStage(), Velorin::OfferItem::Stage::Bought);
    worn->RepeatedClick();  // equips what was owned
    Framework::Effect* equiped = hud->equipedEffect.Get();
    ASSERT_NE(equiped, nullptr);
    EXPECT_EQ(equiped->transform().parent(), &worn->transform());
    EXPECT_TRUE(bought->gameObject().activeSelf()) << "the buy's effect plays on";

    // Changing the tab refills the strip, so effects parented to its cells must be taken off
    // first. They are switched off and not destroyed, which is why both pointers can still be read
    // here.
    hud->SelectTab(1);
    EXPECT_FALSE(bought->gameObject().activeSelf()) << "a refill takes the cells' effects back";
    EXPECT_FALSE(equiped->gameObject().activeSelf());
    EXPECT_EQ(hud->boughtEffect.Get(), nullptr);
}

}  // namespace
