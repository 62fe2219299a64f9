// The UFO in a run: its appearance cycle, its health and what hurts it, its shots, its paralysis and what
// its destruction gives.
#include <algorithm>
#include <cfloat>

#include "engine/format.h"
#include "engine/log.h"
#include "engine/navigation/nav_agent.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/world.h"
#include "framework/effect.h"
#include "framework/pool.h"
#include "game/data/balance_data.h"
#include "game/progress/player.h"
#include "game/run/core.h"
#include "game/run/rocket.h"
#include "game/run/skin.h"
#include "game/run/ufo_badge.h"
#include "game/world/action_camera.h"
#include "game/world/bullet.h"
#include "game/world/meteor.h"
#include "game/world/nav_mesh.h"
#include "game/world/particle.h"
#include "game/world/plasma_bunch.h"
#include "game/world/ufo.h"

namespace Velorin {
namespace {

// A null component gives a default vector, so callers can ask for the place of an object that has
// gone.
Engine::Vector3 At(const Engine::Component* c) { return c ? c->transform().position() : Engine::Vector3(); }

void SetActive(Engine::Component* c, bool on) {
    if (c) c->gameObject().SetActive(on);
}

}  // namespace

// The run's own handle wins and the UFO's is the fallback. A component of another type fails the
// cast and counts as no badge, so callers must test the result.
UfoBadge* Core::WorldUfoHUD() const {
    Engine::Component* c = worldUfoHUD.Get();
    if (!c && ufo) c = ufo->worldUfoHUD.Get();
    return c ? dynamic_cast<UfoBadge*>(c) : nullptr;
}

// --- the appearance cycle ---

Engine::Routine Core::UfoCycle_Routine() {
    if (!ufo) co_return;
    NavMesh* nav = navMesh.Get();
    const Data::UfoData* data = balanceData && balanceData->ufo ? &*balanceData->ufo : nullptr;
    // Without UFO data the threshold is FLT_MAX, a score no run reaches, so the UFO stays hidden.
    const float comesAt = data ? data->score : FLT_MAX;
    auto fresh = [this] {
        ufoTask = std::make_shared<UfoTask>();
        ufoTask->health = ufo->Health();
    };
    auto hideBadge = [this] {
        if (UfoBadge* badge = WorldUfoHUD()) badge->Hide();
        else Engine::Log::Debug("[Core] (no world UFO HUD) Hide");
    };

    SetActive(ufo, false);
    SetActive(nav, false);
    // The task must exist during the wait too: its full health makes DestroyUfo return early while
    // the UFO has not come yet.
    fresh();
    co_await Engine::Until{[this, comesAt] { return rocketTask && rocketTask->score >= comesAt; }};

    SetActive(nav, true);
    // A second new task discards whatever was done to the first one during the wait.
    fresh();
    if (nav) nav->Restart();
    co_await Engine::NextFrame{};
    for (;;) {
        SetActive(ufo, true);
        ufo->Restart();
        // The speed it is given is the one a paralysis gives back.
        if (Engine::NavAgent* agent = ufoAgent.Get()) ufoInitSpeed = agent->speed();
        if (UfoBadge* badge = WorldUfoHUD()) badge->ChangeHealth(ufo->Health(), ufo->Health(), ufo->Health());
        hideBadge();
        co_await Engine::NextFrame{};

        ufo->PlayTrail();
        UfoAppeared.Invoke(ufo);
        // Reopens DestroyUfo for this appearance; the flag stays set from one destruction until
        // here.
        ufoExploding = false;
        // Health at 0 ends the appearance, whatever brought it there. The score is tested only
        // before the first one; later ones depend on the interval alone.
        co_await Engine::Until{[this] { return !ufoTask || ufoTask->health <= 0; }};

        SetActive(ufo, false);
        UfoDisappeared.Invoke(ufo);
        co_await Engine::Seconds{data ? static_cast<double>(data->timeInterval) : 0.0};

        // Health stays at 0 through the interval and is refilled just before the next appearance,
        // so the wait above does not end at once.
        fresh();
        if (nav) nav->Restart();
        co_await Engine::NextFrame{};
    }
}

// --- health and damage ---

void Core::DecUfoHealth(float delta) {
    if (!ufoTask || !ufo) return;
    const float max = std::max(ufo->Health(), 0.0f);
    const float previous = ufoTask->health;
    // With a maximum of 100 and 80 left, a delta of 30 leaves 50 and a delta of 500 leaves 0. The
    // event follows even when the value did not move.
    ufoTask->health = std::clamp(previous - delta, 0.0f, max);
    UfoHealthChanged.Invoke(previous, ufoTask->health, max);
}

// Works on the fraction of health left. With 50 of 200 it is 0.25: a fireDamageCoef of 0.5 gives
// smoke, while a criticalDamageCoef of 0.2 gives no sparcles yet. At 0 health both are switched
// off.
void Core::ShowUfoDamage(const Data::RocketData& r) {
    if (!ufo || !ufoTask || !ufo->gameObject().activeInHierarchy()) return;
    const float f = ufo->Health() > 0 ? ufoTask->health / ufo->Health() : 0;
    const bool alive = ufoTask->health > 0;
    ufo->ShowSmoke(f < r.fireDamageCoef && alive);
    ufo->ShowSparcles(f < r.criticalDamageCoef && alive);
}

// Damage and effect share one size coefficient, so a bigger asteroid both hurts more and bursts
// bigger. Without damage data the hit costs nothing but still shows its effect.
void Core::Ufo_AsteroidCollided(Particle* asteroid, Engine::Vector3) {
    const float k = SizeCoef(asteroid ? asteroid->GetSize() : 0, asteroidMaxSize);
    DecUfoHealth(k * (balanceData && balanceData->damage ? balanceData->damage->asteroid : 0));
    TakeEffect(world().random().Range(0, 2) == 0 ? "AsteroidExplosion" : "MeteorExplosion", At(asteroid), k);
}

void Core::Ufo_MeteorCollided(Meteor* meteor, Engine::Vector3) {
    DecUfoHealth(balanceData && balanceData->damage ? balanceData->damage->meteor : 0);
    TakeEffect("MeteorExplosion", At(meteor));
}

void Core::Ufo_CometCollided(Meteor* meteor, Engine::Vector3) {
    const float k = SizeCoef(meteor ? meteor->GetSize() : 0, cometMaxSize);
    DecUfoHealth(k * (balanceData && balanceData->damage ? balanceData->damage->comet : 0));
    TakeEffect("MeteorExplosion", At(meteor));
}

// Lightning takes no health; it only stops the UFO and its shooting.
void Core::Ufo_LightningCollided(Meteor* meteor, Engine::Vector3) {
    TakeEffect("LightningExplosion", At(meteor));
    UfoParalyse();
}

void Core::Ufo_Crashed() {
    // The clamp in DecUfoHealth turns this huge delta into exactly 0, whatever health was left.
    if (ufoTask) DecUfoHealth(FLT_MAX);
}

void Core::Ufo_RocketBullet(Bullet* bullet) {
    DecUfoHealth(balanceData && balanceData->rocket ? balanceData->rocket->bulletDamage : 0);
    TakeEffect("LaserBodyExplosion", At(bullet));
}

void Core::Ufo_Shield() { DecUfoHealth(balanceData && balanceData->rocket ? balanceData->rocket->ultaDamage : 0); }

void Core::Ufo_Shoot(Engine::Vector3 direction) {
    if (ufoParalysationCount > 0 || !ufo || !pool) return;
    TakeEffect("UfoBulletShoot", At(ufo));
    auto* bullet = pool->Get<Bullet>("UfoBullet");
    if (!bullet) return;  // the pool has said why
    // The bullet gets a handle, not a pointer: if the agent goes first, the callback gives a
    // default vector. The velocity is read at each call, the speed once, at the shot.
    Engine::Handle<Engine::NavAgent> agent = ufoAgent;
    auto velocity = [agent] {
        const Engine::NavAgent* a = agent.Get();
        return a ? Engine::Vector3(a->velocity()) : Engine::Vector3();
    };
    const float speed = agent ? agent->speed() : 0;
    bullet->Init(pool, &ufo->gameObject(), velocity, speed, At(ufo), direction,
                 balanceData && balanceData->ufo ? balanceData->ufo->bulletSpeed : 0);
}

// --- paralysis ---

void Core::UfoParalyse() {
    // Paralyses are counted because they can overlap. After two strikes the count is 2; the first
    // to end leaves 1 and the UFO still stands, the second leaves 0 and UfoUnparalyse gives back
    // ufoInitSpeed.
    ++ufoParalysationCount;
    if (Engine::NavAgent* agent = ufoAgent.Get()) agent->SetSpeed(0);
    if (ufo) HoldEffect("UfoParalysed", ufo->transform(), &Core::UfoUnparalyse);
}

void Core::UfoUnparalyse() {
    ufoParalysationCount = std::max(ufoParalysationCount - 1, 0);
    if (ufoParalysationCount == 0)
        if (Engine::NavAgent* agent = ufoAgent.Get()) agent->SetSpeed(ufoInitSpeed);
}

// --- its destruction ---

void Core::DestroyUfo() {
    // Pays out once per appearance: only at 0 health, and only until ufoExploding is set below.
    if (!ufo || !ufoTask || ufoTask->health > 0 || ufoExploding) return;
    ufoExploding = true;
    if (rocketTask) rocketTask->ufosDestroyed = std::min(rocketTask->ufosDestroyed + 1, kMaxCount);
    const Engine::Vector3 at = At(ufo);
    TakeEffect(rocketExplosionEffectName, at);
    if (pool && pool->familyByName.count("UfoParalysed")) pool->ReturnAll("UfoParalysed");
    if (UfoBadge* badge = WorldUfoHUD()) badge->Hide();

    const Skin* skin = rocket ? rocket->GetSkin() : nullptr;
    // A skin that reports a collision with the UFO ends it here: the destruction is counted and
    // shown, but gives no gems or syringes.
    if (skin && skin->CollidedWithUfo()) return;
    const Data::BalanceData* b = balanceData.get();
    const Engine::Camera* camera = actionCamera ? actionCamera->Camera() : nullptr;
    const Engine::SpriteRenderer* picture = ufo->spriteRenderer;
    // Gems are given only when the UFO's picture is in the camera's view. They are credited in the
    // callback, through a handle, as the player may be gone by then.
    if (camera && picture && camera->IsVisible(picture->bounds()) && b && b->ufo) {
        Engine::Handle<Player> to = player;
        const int32_t gems = b->ufo->gems;
        Screen().FlyGems(gems, at, 0.7f, [to, gems] {
            if (Player* p = to.Get()) {
                p->AddGems(gems);
                p->SaveCache();
            }
        });
    }
    // Syringes come only to a rocket below its maximum health.
    if (!rocketTask || rocketTask->health >= GetRocketMaxHealth() || !pool) return;
    auto* syringes = pool->Get<PlasmaBunch>("SyringeBunch");
    if (!syringes) return;  // the pool has said why
    Engine::Handle<Core> self = this;
    syringes->Init(b && b->syringe ? b->syringe->delay : 0, b && b->syringe ? b->syringe->life : -1,
                   [self] { return self && self->NoSyringeReaperEffect(); }, actionCamera ? actionCamera->Camera() : nullptr);
    syringes->transform().SetPosition(at);
    syringes->Collected.Subscribe([self](Framework::Poolable* p) {
        if (Core* c = self.Get()) c->SyringeBunchReturned.Invoke(p);
    });
    // Announced last, so listeners get a bunch that is already set up, placed and subscribed to.
    SyringeBunchGot.Invoke(syringes);
}

}  // namespace Velorin
