/*
 * Dresses the rocket in pooled parts and carries its alive or dead state across a change of skin.
 * Try routes an offer id to TryTrail or TrySkin, each of which gives the old part back to its pool
 * before taking the next, and FitTrailToSkin then aligns the two. The state lives in the skin
 * itself: Kill and Revive write it, TrySkin copies it over. BindSkinEvents connects the skin's
 * contacts to the Core with this rocket as owner, and TrySkin disconnects them before the skin
 * goes back.
 */
#include "game/run/rocket.h"

#include <string>

#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/camera.h"  // the flagpole's header holds a camera handle
#include "framework/hud_flagpole.h"
#include "framework/pool.h"
#include "game/progress/player.h"
#include "game/run/core.h"
#include "game/run/rocket_badges.h"
#include "game/run/skin.h"
#include "game/run/trail.h"
#include "game/world/area.h"

namespace Velorin {
namespace {

// Offer 25 is skin 5 and offer 59 is skin 39; offer 20 is neither kind.
constexpr int32_t kFirstTrail = 1, kLastTrail = 19, kFirstSkin = 21, kLastSkin = 59, kSkinBase = 20;

// Acts only on a change, so a caller may ask for the same state every frame without restarting the
// effect.
void Run(Engine::ParticleSystem* ps, bool on) {
    if (!ps) return;
    if (on && !ps->isEmitting()) ps->Play();
    else if (!on && ps->isEmitting()) ps->Stop();
}

void Badge(const char* call) { Engine::Log::Debug(std::string("[Rocket] (no world rocket HUD) ") + call); }

}  // namespace

void Rocket::Awake() {
    hudFlagpole_ = gameObject().GetComponentInChildren<Framework::HUDFlagpole>(true);
    if (glowGo) glowGo->SetActive(false);
}

void Rocket::InjectDependencies() {
    RichNotified::InjectDependencies();
    const Framework::Director* d = director.Get();
    Core* found = d ? d->Get<Core>("Core") : nullptr;
    core = found ? found : gameObject().GetComponentInParent<Core>();
}

Core* Rocket::TheCore() const {
    // When the handle is empty the parents are searched on each call; the result is not stored in
    // core.
    if (Core* c = core.Get()) return c;
    return gameObject().GetComponentInParent<Core>();
}

RocketBadges* Rocket::WorldRocketHUD() const {
    Engine::Component* c = worldRocketHUD.Get();
    // The handle holds a plain Component and RocketBadges does not derive from it, so a runtime
    // cast is needed; a component of another kind gives null.
    return c ? dynamic_cast<RocketBadges*>(c) : nullptr;
}

Skin* Rocket::GetSkin() const { return skin.Get(); }
Trail* Rocket::GetTrail() const { return trail.Get(); }

Engine::Vector2 Rocket::Size() const {
    const Skin* s = skin.Get();
    const Engine::SpriteRenderer* sprite = s ? s->SpriteRenderer() : nullptr;
    return sprite ? sprite->DrawnSize() : Engine::Vector2();
}

Engine::Transform* Rocket::SmokeTransform() const { return smokePs ? &smokePs->transform() : nullptr; }

void Rocket::BindTrailAndSkin() {
    const Player* p = player.Get();
    if (!p) {
        Engine::Log::Error("[Rocket] No player to dress the rocket for");
        return;
    }
    // On a bare rocket the first Try leaves the trail unfitted for want of a skin; the second,
    // with both in place, fits it.
    Try(p->GetTrailId());
    Try(p->GetSkinId());
}

void Rocket::Try(int32_t offerId) {
    if (offerId >= kFirstTrail && offerId <= kLastTrail) TryTrail(offerId);
    else if (offerId >= kFirstSkin && offerId <= kLastSkin) TrySkin(offerId - kSkinBase);
    FitTrailToSkin();
}

void Rocket::TryTrail(int32_t id) {
    bool wasPresented = false;
    if (Trail* old = trail.Get()) {
        wasPresented = old->IsPresented();
        old->Unpresent();
        old->Return();
    }
    // Emptied before the pool is asked, so a failed swap leaves the rocket without a trail, not
    // holding one that is back in the pool.
    trail = nullptr;
    if (!trails) {
        Engine::Log::Error("[Rocket] No pool of trails");
        return;
    }
    Trail* next = trails->Get<Trail>("Trail_" + std::to_string(id), true);
    if (!next) return;  // the pool has said why
    next->transform().SetParent(&transform(), false);
    next->transform().SetLocalPosition({});
    next->transform().SetSiblingIndex(0);
    if (wasPresented) next->Present();
    trail = next;
}

void Rocket::TrySkin(int32_t number) {
    RocketBadges* badges = WorldRocketHUD();
    if (badges) badges->Hide();
    else Badge("Hide");
    Engine::GameObject* canvas = worldRocketHUDCanvas.Get();
    // The canvas hangs under the old skin after an earlier swap; moving it to the rocket first
    // keeps it from going into the pool too. If no new skin comes, it stays here.
    if (canvas) canvas->transform().SetParent(&transform(), false);

    // A first skin starts dead and hidden: the run revives it.
    bool rammed = false, dead = false, meets = false, shown = false;
    if (Skin* old = skin.Get()) {
        rammed = old->CollidedWithUfo();
        dead = old->Killed();
        meets = old->Trigger() && old->Trigger()->enabled();
        shown = old->SpriteRenderer() && old->SpriteRenderer()->enabled();
        // Must come before Return and before skin is emptied: UnbindSkinEvents finds the old skin
        // through that handle, and a pooled skin would otherwise keep its links to the Core.
        UnbindSkinEvents();
        old->Return();
        if (Core* c = TheCore())
            if (Area* area = c->GetArea()) area->ForceContains();
    }
    skin = nullptr;
    if (!skins) {
        Engine::Log::Error("[Rocket] No pool of skins");
        return;
    }
    Skin* next = skins->Get<Skin>("Skin_" + std::to_string(number), true);
    if (!next) return;  // the pool has said why
    skin = next;
    BindSkinEvents();
    // A rocket killed before the swap had its trigger and picture off, so the new skin also comes
    // up dead, hidden and without contacts until Revive.
    next->collidedWithUfo = rammed;
    next->killed = dead;
    if (next->Trigger()) next->Trigger()->SetEnabled(meets);
    if (next->SpriteRenderer()) next->SpriteRenderer()->SetEnabled(shown);
    next->transform().SetParent(&transform(), false);
    next->transform().SetLocalPosition({});
    next->transform().SetLocalAngle(0);
    next->transform().SetSiblingIndex(1);
    if (canvas) canvas->transform().SetParent(&next->transform(), false);
    if (badges && next->SpriteRenderer()) {
        // The picture is set before Present, so the badges appear with the new skin's look.
        badges->SetSprite(*next->SpriteRenderer());
        badges->Present();
    } else if (!badges) {
        Badge("SetSprite, Present");
    }
}

void Rocket::FitTrailToSkin() {
    Trail* t = trail.Get();
    Skin* s = skin.Get();
    if (!t || !s) return;
    float k = s->GetScaleFactor();
    // Replaces the zero position TryTrail gave the trail. The anchor's position is right only once
    // the skin sits in its place on the rocket, so this runs after the swap.
    t->transform().SetPosition(s->TrailAnchor().position());
    t->transform().SetLocalScale({k, k, k});
    if (smokePs) smokePs->transform().SetLocalScale({k, k, k});
}

void Rocket::ShowThrust(bool on, bool forsage) {
    if (Trail* t = trail.Get()) t->ShowThrust(on, forsage);
}

void Rocket::ShowSmoke(bool on) { Run(smokePs, on); }
void Rocket::ShowSparcles(bool on) { Run(sparclesPs, on); }

void Rocket::ShowGlow(bool glow) {
    if (glowGo) glowGo->SetActive(glow);
}

void Rocket::Kill() {
    Skin* s = skin.Get();
    if (!s) return;
    s->killed = true;
    if (s->SpriteRenderer()) s->SpriteRenderer()->SetEnabled(false);
    // The skin stays on the rocket with its events connected; turning the trigger off is what ends
    // its contacts.
    if (s->Trigger()) s->Trigger()->SetEnabled(false);
}

void Rocket::Revive() {
    // Done ahead of the skin check, so the line is dropped even when no skin is on.
    if (Trail* t = trail.Get()) t->Clear();
    Skin* s = skin.Get();
    if (!s) return;
    s->killed = false;
    s->collidedWithUfo = false;
    if (s->SpriteRenderer()) s->SpriteRenderer()->SetEnabled(true);
    if (s->Trigger()) s->Trigger()->SetEnabled(true);
}

void Rocket::BindSkinEvents() {
    Skin* s = skin.Get();
    if (!s) return;
    Engine::Handle<Core> c = TheCore();
    if (!c) {
        Engine::Log::Error("[Rocket] No run controller for the skin's contacts");
        return;
    }
    // Each handler reaches the controller through its handle: the skin may outlive it in its pool.
    auto to = [c](auto handler) {
        // The parameter pack lets this one adapter serve handlers with different arguments.
        return [c, handler](auto... args) {
            if (Core* core = c.Get()) (core->*handler)(args...);
        };
    };
    const void* owner = this;
    // All handlers share one owner, so UnsubscribeOwner(this) removes them together and a newly
    // connected event needs no line of its own there.
    s->Crashed.Subscribe(to(&Core::Rocket_Crashed), owner);
    s->CrashedUfo.Subscribe(to(&Core::Rocket_CrashedUfo), owner);
    s->Proximitied.Subscribe(to(&Core::Rocket_Proximitied), owner);
    s->PlasmaEarned.Subscribe(to(&Core::Rocket_PlasmaEarned), owner);
    s->SyringeEarned.Subscribe(to(&Core::Rocket_SyringeEarned), owner);
    s->AsteroidCollided.Subscribe(to(&Core::Rocket_AsteroidCollided), owner);
    s->MeteorCollided.Subscribe(to(&Core::Rocket_MeteorCollided), owner);
    s->CometCollided.Subscribe(to(&Core::Rocket_CometCollided), owner);
    s->LightningCollided.Subscribe(to(&Core::Rocket_LightningCollided), owner);
    s->MedKitCollided.Subscribe(to(&Core::Rocket_MedKitCollided), owner);
    s->ShieldKitCollided.Subscribe(to(&Core::Rocket_ShieldKitCollided), owner);
    s->ShockWaveKitCollided.Subscribe(to(&Core::Rocket_ShockWaveKitCollided), owner);
    s->BulletKitCollided.Subscribe(to(&Core::Rocket_BulletKitCollided), owner);
    s->SlowMotionKitCollided.Subscribe(to(&Core::Rocket_SlowMotionKitCollided), owner);
    s->ForsageKitCollided.Subscribe(to(&Core::Rocket_ForsageKitCollided), owner);
    s->MineCollided.Subscribe(to(&Core::Rocket_MineCollided), owner);
    s->MineExplosionCollided.Subscribe(to(&Core::Rocket_MineExplosionCollided), owner);
    s->UfoBullet.Subscribe(to(&Core::Rocket_UfoBullet), owner);
}

void Rocket::UnbindSkinEvents() {
    if (Skin* s = skin.Get()) s->UnsubscribeOwner(this);
}

}  // namespace Velorin
