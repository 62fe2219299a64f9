// The in-game screen's two modes over a paused run: customize mode (the rocket HUD with the rocket's
// fittings, entered by the rocket-HUD button or the shop's) and map mode (the camera pulled back).
#include "engine/audio/audio_source.h"
#include "engine/game_object.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/ui/canvas_group.h"
#include "engine/world.h"
#include "framework/button.h"
#include "framework/pool.h"
#include "game/data/player_profile.h"
#include "game/progress/player.h"
#include "game/run/rocket.h"
#include "game/screens/core_ui.h"
#include "game/screens/rocket_hud.h"
#include "game/world/action_camera.h"
#include "platform/analytics.h"

namespace Velorin {

// Events go out with no parameters, so the name alone must tell one action from another.
void CoreUI::LogAction(const char* name) const { Platform::LogEvent(world(), name, {}); }

// A missing core or rocket task counts as dead, and so does a health of exactly 0. Both button
// handlers rely on this to refuse entry to customize mode.
bool CoreUI::RocketAlive() const {
    const Core* c = core.Get();
    return c && c->rocketTask && c->rocketTask->health > 0;
}

void CoreUI::OnMapButtonClick() {
    if (!mapMode) LogAction("OpenMap");
    ToggleMapMode();
}

void CoreUI::OnRocketHudButtonClick() {
    if (!customizeMode) {
        // The event and the source flag are set only on the way in, so a click that leaves
        // customize mode keeps the way it was entered.
        LogAction("OpenRocketAbilites");
        fromShopButton = false;
    }
    // A dead rocket's HUD opens no more, but an open one can still be left.
    if (RocketAlive() || customizeMode) {
        // With the map open, the click only closes the map; a second click is needed to open the
        // HUD.
        if (mapMode) {
            ToggleMapMode();
            return;
        }
        ToggleCustomizeMode();
    }
    // Reached with the map still open only when the rocket is dead and customize mode is off: the
    // click then just leaves the map.
    if (mapMode) ToggleMapMode();
}

void CoreUI::OnHelpButtonPress() {
    if (rocketHudButton) rocketHudButton->SetState("Pressed");
}

void CoreUI::OnHelpButtonClick() {
    if (!customizeMode) LogAction("OpenShop");
    if (rocketHudButton) rocketHudButton->SetState("Normal");
    fromShopButton = true;
    // ToggleCustomizeMode leaves mapMode alone, so one click runs at most one of these two
    // toggles.
    if ((RocketAlive() || customizeMode) && !mapMode) ToggleCustomizeMode();
    if (mapMode) ToggleMapMode();
}

void CoreUI::ToggleCustomizeMode() {
    Core* c = core.Get();
    ActionCamera* camera = c ? c->GetActionCamera() : nullptr;
    Framework::Director* d = director ? director.Get() : Framework::Director::Of(world());
    // Read before the flip below, so this is the moment of entering. Opening the HUD by its own
    // button while the hand is running marks the tutorial as done, and it is saved at once.
    if (!customizeMode && !fromShopButton && hand_.IsRunning() && playerProfile && !playerProfile->tutorialHudShowed) {
        playerProfile->tutorialHudShowed = true;
        if (Player* p = player.Get()) p->SaveCache();
    }
    customizeMode = !customizeMode;
    // The two groups trade input: exactly one of them blocks raycasts in either mode.
    if (hidableCg) hidableCg->blocksRaycasts = !customizeMode;
    if (unhidableCg) unhidableCg->blocksRaycasts = customizeMode;
    if (camera) camera->SetHelpMode(customizeMode);
    if (c) c->SetCustomizeCameraOffset(customizeMode);
    if (rocketHud) rocketHud->Show(customizeMode, fromShopButton);
    if (customizeMode) {
        if (gasAccentuationPs) gasAccentuationPs->Clear();
        if (helpPs) helpPs->Stop();
        // Paired with PopVelocity on the way out, as Stop is with Play; an early return between
        // the two would leave the camera or the director halted.
        if (camera) camera->PushVelocity();
        if (d) d->Stop();
        if (fromShopButton && c && c->rocket) c->rocket->ShowGlow(true);
        return;
    }
    if (fromShopButton && c && c->rocket) {
        // What was tried goes: the player's own trail and skin again.
        c->rocket->BindTrailAndSkin();
        c->rocket->ShowGlow(false);
    }
    if (camera) camera->PopVelocity();
    if (d) d->Play();
    if (pool && pool->familyByName.count("NotEnoughGems")) pool->ReturnAll("NotEnoughGems");
}

// The flag flips first, so the camera, the glow and the director below all follow the new mode.
void CoreUI::ToggleMapMode() {
    mapMode = !mapMode;
    Core* c = core.Get();
    if (ActionCamera* camera = c ? c->GetActionCamera() : nullptr) camera->SetMapMode(mapMode);
    if (plasmaMaterial) plasmaMaterial->SetFloat("_Glow", mapMode ? plasmaMaxIntensity : plasmaInitIntensity);
    if (mapAudioSource) mapAudioSource->Play();
    Framework::Director* d = director ? director.Get() : Framework::Director::Of(world());
    if (!d) return;
    if (mapMode) d->Stop();
    else d->Play();
}

}  // namespace Velorin
