// The five ulta widgets of the rocket HUD: what a rise, a full charge and a fall of each charge show.
#include <cmath>
#include <initializer_list>

#include "engine/ui/canvas_group.h"
#include "game/screens/message.h"
#include "game/screens/rocket_hud.h"

namespace Velorin {

namespace {

// True only for the update that crosses into full: 0.9 to 1 passes, 1 to 1 does not, so a charge
// that stays full is announced once.
bool Charged(float f, float current) { return current >= 1 && f < 1; }

}  // namespace

void RocketHUD::ChangeElectroUlta(float current, bool kit) {
    // The old value is read first and the new one stored last; the comparisons in between need
    // both.
    const float f = electro.Value();
    if (current > f) {
        Jelly(electro);
        ClickEffect(electro);
        PlayPs(electro.ps);
        if (!kit && !shieldManeuver_) TakeMessage("CoolManeuverShield", &shieldManeuver_);
    }
    if (Charged(f, current)) TakeMessage("ShieldCharged");
    ShowHide(electro);
    electro.SetValue(current);
}

void RocketHUD::ChangeFireUlta(float current, bool kit) {
    const float f = fire.Value();
    if (current > f) {
        ClickEffect(fire);
        PlayPs(fire.ps);
        if (!kit && !fireManeuver_) TakeMessage("CoolManeuverFire", &fireManeuver_);
    }
    if (Charged(f, current)) TakeMessage("ExplosionCharged");
    // Emptying from a positive charge takes back the charged message; a repeated 0 does nothing.
    if (current == 0 && f > 0) ReturnAll("ExplosionCharged");
    Jelly(fire);
    if (current >= 1) KeepShown(fire);
    else ShowHide(fire);
    fire.SetValue(current);
}

void RocketHUD::ChangeForsageUlta(float current, bool pickedUp) {
    const float f = forsage.Value();
    if (Charged(f, current)) {
        Jelly(forsage);
        ClickEffect(forsage);
        PlayPs(forsage.ps);
        if (pickedUp && !forsageCharged_) TakeMessage("ForsageCharged", &forsageCharged_);
    }
    // A rise with neither a pickup nor a drift is stored without showing the widget, even one that
    // fills it.
    if (pickedUp || drift || current < f) ShowHide(forsage);
    forsage.SetValue(current);
}

void RocketHUD::ChangeBulletUlta(float current) {
    const float f = bullet.Value();
    if (current > f) {
        ClickEffect(bullet);
        PlayPs(bullet.ps);
        BulletsAdded(current - f);
    }
    if (Charged(f, current)) {
        TakeMessage("BulletCharged");
        bulletUltaInProgress = true;
    }
    Jelly(bullet);
    // The flag holds from a full charge until exactly 0, so 1, 0.6, 0.2 keep the widget shown and
    // 0 lets it hide.
    if (current == 0 && f > 0) bulletUltaInProgress = false;
    if (bulletUltaInProgress) KeepShown(bullet);
    else ShowHide(bullet);
    bullet.SetValue(current);
}

void RocketHUD::BulletsAdded(float rise) {
    const float wasting = bulletWasting ? bulletWasting() : 0;
    if (!(wasting > 0)) return;  // no cost per shot: nothing to count in
    // Fractions of a shot add up across calls: at a cost of 0.125, a rise of 0.3125 gives 2.5 and
    // shows +2, and a second one gives 5 and shows +5.
    addedBullets += rise / wasting;
    bool fresh = false;
    // The callback may outlive the HUD, so it holds a handle, not this. Its reset starts the next
    // count from zero.
    Engine::Handle<RocketHUD> self = this;
    Message* m = TakeOnce("BulletsAdded", bulletsAdded_, fresh, [self] {
        if (RocketHUD* hud = self.Get()) {
            hud->addedBullets = 0;
            hud->addedBulletsIntPrev = 0;
        }
    });
    int32_t n = static_cast<int32_t>(std::trunc(addedBullets));
    // A rise worth less than one shot still shows +1.
    if (n < 1) n = 1;
    if (m && addedBullets > 0) {
        m->SetText("+" + std::to_string(n) + " <sprite=\"Bullet\" index=0 tint=1>");
        // Replays only a message that was already up, and only when the whole number grew.
        if (!fresh && n > addedBulletsIntPrev) m->Replay();
    }
    addedBulletsIntPrev = n;
}

void RocketHUD::ChangeSlowMotionUlta(float current) {
    const float f = slowMotion.Value();
    if (Charged(f, current)) {
        Jelly(slowMotion);
        ClickEffect(slowMotion);
        TakeMessage("SlowMotionCharged");
    }
    if ((current == 0 && f > 0) || current == f) Jelly(slowMotion);
    const bool falls = current < f, full = current >= 1;
    if ((falls || full) && showSlowMotionUlta) {
        // The burst plays only when the widget comes back from fully transparent, not on each fall
        // while it is visible.
        if (slowMotion.cg && slowMotion.cg->alpha == 0) {
            Jelly(slowMotion);
            PlayPs(slowMotion.ps);
        }
        if (full) KeepShown(slowMotion);
        else ShowHide(slowMotion);
    }
    slowMotion.SetValue(current);
}

void RocketHUD::ShowSlowMotionUlta() {
    Jelly(slowMotion);
    ShowHide(slowMotion);
}

void RocketHUD::ShowUlta() {
    for (Widget* w : {&health, &electro, &fire, &forsage, &bullet, &slowMotion}) KeepShown(*w);
}

}  // namespace Velorin
