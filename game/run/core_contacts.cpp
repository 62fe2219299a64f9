// What the rocket's contacts cost or bring: the three health operations, the skin's handlers, paralysis,
// mine blasts, plasma and the new bunches when the map runs out, and what the run pool hands out.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/format.h"
#include "engine/log.h"
#include "engine/world.h"
#include "framework/effect.h"
#include "framework/pool.h"
#include "game/data/balance_data.h"
#include "game/run/core.h"
#include "game/run/rocket.h"
#include "game/run/rocket_badges.h"
#include "game/world/action_camera.h"
#include "game/world/bullet.h"
#include "game/world/entity.h"
#include "game/world/meteor.h"
#include "game/world/mine_explosion_effect.h"
#include "game/world/mission.h"
#include "game/world/particle.h"
#include "game/world/plasma_bunch.h"

namespace Velorin {
namespace {

// With no balance, or none of its damage block, the reference goes to a static default record, so
// handlers read a field without a null check.
const Data::DamageData& DamageOf(const Data::BalanceData* b) {
    static const Data::DamageData none;
    return b && b->damage ? *b->damage : none;
}

Engine::Vector3 At(const Engine::Component* c) { return c ? c->transform().position() : Engine::Vector3(); }

}  // namespace

// --- health ---

void Core::DecHealth(float delta, const char* cause) {
    // God mode leaves before the event too, so listeners hear nothing of a hit that cost nothing.
    if (godMode || !rocketTask) return;
    const float max = GetRocketMaxHealth();
    const float previous = rocketTask->health;
    // The upper bound is kept at zero or more because std::clamp needs ordered bounds. A delta of
    // FLT_MAX therefore lands exactly on 0, which FlightStep later takes for death; nothing here
    // ends the run.
    rocketTask->health = std::clamp(previous - delta, 0.0f, std::max(max, 0.0f));
    // Only the hit that takes health from above zero to zero names the cause, and a cause already
    // written stays.
    if (previous > 0 && rocketTask->health == 0 && rocketTask->cause.empty()) rocketTask->cause = cause;
    HealthChanged.Invoke(previous, rocketTask->health, max);
    const float f = max > 0 ? rocketTask->health / max : 0;
    const float critical = balanceData && balanceData->rocket ? balanceData->rocket->criticalDamageCoef : 0;
    // Each hit that leaves health inside the critical band raises this again, but a fatal one does
    // not. With a maximum of 100 and a coefficient of 0.3, going from 40 to 25 raises it and going
    // from 25 to 0 does not.
    if (f > 0 && f <= critical) CriticalDamage.Invoke();
}

// Unlike DecHealth this also works in god mode. Healing stops at the maximum: 90 plus 25 out of
// 100 gives 100, and the event carries the clamped value.
void Core::IncHealth(float delta) {
    if (!rocketTask) return;
    const float max = GetRocketMaxHealth();
    const float previous = rocketTask->health;
    rocketTask->health = std::clamp(previous + delta, 0.0f, std::max(max, 0.0f));
    HealthChanged.Invoke(previous, rocketTask->health, max);
}

// Share of full strength by size, held within 0 to 1: size 3 of 4 gives 0.75 and size 6 of 4 gives
// 1. A maximum that is not positive counts as full strength and avoids the division.
float Core::SizeCoef(float size, float maxSize) { return maxSize > 0 ? Engine::Mathf::Clamp01(size / maxSize) : 1; }

// The member pointer picks which of the task's counters grows, so one rule serves them all. At
// kMaxCount the value stays put, yet the event still reports a step of 1.
void Core::AddCounter(int32_t RocketTask::*counter, Engine::Event<int32_t, int32_t, int32_t>& changed) {
    if (!rocketTask) return;
    int32_t& value = (*rocketTask).*counter;
    value = std::min(value + 1, kMaxCount);
    changed.Invoke(1, value, kMaxCount);
}

// --- the skin's contacts ---

void Core::Rocket_Crashed(Entity* entity, Engine::Vector3) {
    if (!rocketTask) return;
    DecHealth(FLT_MAX, "crash");
    LogEvent("Death", "cause", "planetCrash");
    // Die takes its effect by this name once a flight step sees the health at zero. StartFlight
    // puts the default name back for the next run.
    if (entity && !entity->ExplosionEffect().empty()) rocketExplosionEffectName = entity->ExplosionEffect();
}

void Core::Rocket_CrashedUfo() {
    if (!rocketTask) return;
    DecHealth(FLT_MAX, "ufo");
    LogEvent("Death", "cause", "ufoCrash");
}

// Only a flag is kept here; while it is set, each FlightStep of a living rocket charges the
// forsage according to speed.
void Core::Rocket_Proximitied(bool inside) { proximitied = inside; }

void Core::Rocket_PlasmaEarned(PlasmaParticle* particle) {
    if (!rocketTask || !particle) return;
    rocketTask->score = std::clamp(rocketTask->score + particle->Score(), 0, kMaxCount);
    TakeEffect(plasma_earned_wave_enabled ? "PlasmaEarned" : "PlasmaEarnedWithoutWave", At(rocket));
    // The first argument is the particle's own score, even where the clamp let less of it through.
    ScoreChanged.Invoke(particle->Score(), rocketTask->score, kMaxCount);
    // This has to follow the score change, since it compares the new score with the maximum to
    // decide whether more bunches are due.
    CheckScoreEqualsMaxScore();
}

void Core::Rocket_SyringeEarned(SyringeParticle*) {
    IncHealth(balanceData && balanceData->ultaSpeed ? balanceData->ultaSpeed->syringe : 0);
}

void Core::Rocket_AsteroidCollided(AsteroidParticle* asteroid, Engine::Vector3) {
    if (!asteroid) return;
    // One coefficient scales the damage, the effect and the vibration: at half the maximum size
    // the hit costs half the asteroid damage and vibrates with 30.
    const float k = SizeCoef(asteroid->GetSize(), asteroidMaxSize);
    DecHealth(k * DamageOf(balanceData.get()).asteroid);
    TakeEffect("AsteroidExplosion", At(asteroid), k);
    if (actionCamera) actionCamera->Shake(2);
    Vibrate(static_cast<int32_t>(std::floor(k * 60)));
    AddCounter(&RocketTask::crushedAsteroids, CrushedAsteroidsChanged);
}

void Core::Rocket_MeteorCollided(Meteor* meteor, Engine::Vector3) {
    DecHealth(DamageOf(balanceData.get()).meteor);
    TakeEffect("MeteorExplosion", At(meteor));
    if (actionCamera) actionCamera->Shake(2);
    Vibrate(50);
}

void Core::Rocket_CometCollided(Meteor* meteor, Engine::Vector3) {
    // A missing comet counts as size 0, which costs no health as long as cometMaxSize is positive.
    const float k = SizeCoef(meteor ? meteor->GetSize() : 0, cometMaxSize);
    DecHealth(k * DamageOf(balanceData.get()).comet);
    TakeEffect("MeteorExplosion", At(meteor));
    if (actionCamera) actionCamera->Shake(1);
    Vibrate(150);
}

void Core::Rocket_LightningCollided(Meteor* meteor, Engine::Vector3) {
    Paralyzed.Invoke();
    // A count rather than a flag lets strikes overlap: after two of them, the end of the first
    // effect leaves 1, and FlightStep goes on ignoring fresh controls until it reads 0.
    ++paralysationCount;
    TakeEffect("LightningExplosion", At(meteor));
    if (RocketBadges* badges = rocket ? rocket->WorldRocketHUD() : nullptr) badges->Paralyze();
    if (rocket) HoldEffect("Paralysed", rocket->transform(), &Core::Unparalyse);
    Vibrate(50);
}

// Ties a state to the life of a pooled effect: the given method runs when the effect goes back to
// the pool, so the effect's duration is the state's duration.
void Core::HoldEffect(std::string_view name, Engine::Transform& on, void (Core::*ended)()) {
    Engine::GameObject* go = pool ? pool->Get(name, false, &on) : nullptr;
    auto* effect = go ? go->GetComponent<Framework::Poolable>() : nullptr;
    if (!effect) {
        // Without the effect that ends it, what it holds would last for ever.
        Engine::Log::Error("[Core] No " + Engine::Quoted(name) + " effect: it ends at once");
        (this->*ended)();
        return;
    }
    go->transform().SetLocalPosition({});
    // The effect may come back after this object is gone, so the callback holds a handle and
    // resolves it on return.
    Engine::Handle<Core> self = this;
    effect->Returned.Subscribe([self, ended](Framework::Poolable*) {
        if (Core* c = self.Get()) (c->*ended)();
    });
}

void Core::Unparalyse() {
    if (RocketBadges* badges = rocket ? rocket->WorldRocketHUD() : nullptr) badges->Unparalyze();
    // StartFlight zeroes the count, so an effect returned late could push it below zero.
    // FlightStep tests for exactly 0, and a negative count would lock the controls.
    paralysationCount = std::max(paralysationCount - 1, 0);
}

void Core::Rocket_MineCollided(Meteor* meteor, Engine::Vector3) {
    // This is the cost of touching the mine itself; its blast is charged separately in
    // Rocket_MineExplosionCollided.
    DecHealth(meteor ? meteor->GetDamage() : 0);
    TakeEffect("MineExplosion", At(meteor));
}

void Core::Rocket_MineExplosionCollided(MineExplosionEffect* explosion, Engine::Vector3) {
    Engine::Vector3 at = rocket ? rocket->transform().position() : Engine::Vector3();
    // With the shield effect out, the blast costs nothing and shows the shield's own effect
    // instead.
    if (EffectOut("UltaShield")) {
        TakeEffect("UltaShieldAnnihilation", at);
        return;
    }
    if (explosion) {
        const float reach = explosion->MaxRadius();
        const float distance = Engine::Vector3::Distance(at, At(explosion));
        // A blast of no reach hurts nobody, even at its centre.
        const float k = reach > 0 ? 1 - Engine::Mathf::Clamp01(distance / reach) : 0;
        // Damage falls off in a straight line from the centre: with a reach of 4 and a distance of
        // 1, k is 0.75 and a blast of 40 costs 30. At the reach or beyond it costs 0.
        DecHealth(explosion->Damage() * k);
    }
    TakeEffect("MineExplosionAnnihilation", at);
}

void Core::Rocket_UfoBullet(Bullet* bullet) {
    DecHealth(balanceData && balanceData->ufo ? balanceData->ufo->bulletDamage : 0, "ufo");
    TakeEffect("GreenBodyExplosion", At(bullet));
}

void Core::Rocket_MedKitCollided(Meteor* kit, Engine::Vector3) {
    if (rocketTask) rocketTask->kitsTaken = std::min(rocketTask->kitsTaken + 1, kMaxCount);
    // For a med kit GetDamage is the amount healed. The med kit stays out of KitCollided because
    // it restores health rather than going through ApplyKit.
    IncHealth(kit ? kit->GetDamage() : 0);
    LogEvent("Get_MedKit");
}

// A kit's analytics event, then its charge rule.
void Core::KitCollided(const char* event, MeteorKind kind) {
    if (rocketTask) rocketTask->kitsTaken = std::min(rocketTask->kitsTaken + 1, kMaxCount);
    LogEvent(event);
    ApplyKit(kind);
}

void Core::Rocket_ShieldKitCollided(Meteor*, Engine::Vector3) { KitCollided("Get_ShieldKit", MeteorKind::ShieldKit); }
void Core::Rocket_ShockWaveKitCollided(Meteor*, Engine::Vector3) {
    KitCollided("Get_ShockWaveKit", MeteorKind::ShockWaveKit);
}
void Core::Rocket_BulletKitCollided(Meteor*, Engine::Vector3) { KitCollided("Get_BulletKit", MeteorKind::BulletKit); }
void Core::Rocket_ForsageKitCollided(Meteor*, Engine::Vector3) { KitCollided("Get_ForsageKit", MeteorKind::ForsageKit); }
void Core::Rocket_SlowMotionKitCollided(Meteor*, Engine::Vector3) {
    KitCollided("Get_SlowMotionKit", MeteorKind::SlowMotionKit);
}

void Core::Bullet_AsteroidRuined(Engine::Collider*) { AddCounter(&RocketTask::annihilatedAsteroids, RuinedAsteroidsChanged); }

// A meteor ruined by a bullet adds to no counter, unlike an asteroid.
void Core::Bullet_MeteorRuined(Engine::Collider*) {}

// --- what the run pool hands out ---

void Core::Pool_Got(Framework::Poolable* poolable) {
    if (!poolable) return;
    // What is done with the object depends on its name alone, so renaming one of these effects
    // silently drops its subscription or its shake.
    const std::string& name = poolable->gameObject().name();
    if (name == "MineExplosion") {
        if (auto* blast = poolable->GetComponent<MineExplosionEffect>()) {
            Engine::Handle<Core> self = this;
            blast->Collided.Subscribe([self](Engine::GameObject* caught) {
                if (Core* c = self.Get(); c && caught) c->TakeEffect("MineExplosionAnnihilation", caught->transform().position());
            });
        }
        return;
    }
    // A kind of -1 means no shake, so other pooled objects start no routine.
    int kind = -1;
    if (name == "MeteorBodyExplosion" || name == "AsteroidBodyExplosion" || name == "LightningBodyExplosion") kind = 2;
    else if (name == "CometBodyExplosion") kind = 1;
    if (kind >= 0 && gameObject().activeInHierarchy()) StartRoutine(ShakeAttempt_Routine(poolable, kind));
}

// The explosion is placed after it is taken: where it is one frame later is where it shakes from.
Engine::Routine Core::ShakeAttempt_Routine(Engine::Handle<Framework::Poolable> explosion, int kind) {
    co_await Engine::NextFrame{};
    // The explosion may be gone after the frame's wait, so the handle is resolved only now.
    Framework::Poolable* e = explosion.Get();
    if (e && actionCamera) actionCamera->TryShake(e->transform().position(), kind);
}

// --- plasma ---

void Core::CheckScoreEqualsMaxScore() {
    // The test is for equality, so bunches come only when the map's plasma is used up.
    // Flight_Routine also calls this once before its first step.
    if (!rocketTask || rocketTask->score != maxScore) return;
    const int32_t configured = balanceData ? balanceData->bunchesCount : 0;
    // With no bunch the score would stay at the maximum and the run could never end.
    const int32_t count = std::max(configured, 1);
    if (configured < 1) Engine::Log::Error(Engine::Format("[Core] bnchCnt {0} is below 1: one bunch comes", configured));
    Engine::Handle<Core> self = this;
    for (int32_t i = 0; i < count && pool; ++i) {
        auto* bunch = pool->Get<PlasmaBunch>("PlasmaBunch");
        if (!bunch) break;  // the pool has said why
        bunch->Init(0, -1, nullptr, nullptr);
        bunch->Collected.Subscribe([self](Framework::Poolable* p) {
            if (Core* c = self.Get()) c->PlasmaBunchReturned.Invoke(p);
        });
        // The target grows with each bunch: at 50 of 50, two bunches of 20 make it 90, so the
        // score is below the maximum again and the run clock can go on.
        maxScore += bunch->Count();
        // The place is chosen against the bunches already listed, before this one joins them, so
        // it is not weighed against itself.
        if (mission) bunch->transform().SetPosition(mission->GetBunchNewPosition(*bunch, plasmaBunches));
        plasmaBunches.emplace_back(bunch);
        // A returned bunch leaves the list, and handles that no longer resolve are swept out with
        // it.
        bunch->Returned.Subscribe([self](Framework::Poolable* p) {
            if (Core* c = self.Get())
                std::erase_if(c->plasmaBunches, [p](const Engine::Handle<PlasmaBunch>& h) { return !h || h.Get() == p; });
        });
        PlasmaBunchGot.Invoke(bunch);
    }
    // This counts generations, not bunches: it grows by one however many came.
    rocketTask->bunchGenIndex += 1;
    Screen().UpdateProgressBar(rocketTask->score, maxScore);
}

}  // namespace Velorin
