// Core's ultas: the charges and their rules, the four abilities, the shooting and the super reaper; and
// what of the run at large they read.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "framework/director.h"
#include "framework/pool.h"
#include "game/data/balance_data.h"
#include "game/run/cannon_range.h"
#include "game/run/collidable_with_layers.h"
#include "game/run/core.h"
#include "game/run/reaper.h"
#include "game/run/rocket.h"
#include "game/run/skin.h"
#include "game/run/rocket_ulta.h"
#include "game/run/shield_effect.h"
#include "game/run/shock_wave_effect.h"
#include "game/run/slow_motion_effect.h"
#include "game/run/ulta_effect.h"
#include "game/screens/ordered_messages_advanced.h"
#include "game/world/bullet.h"
#include "game/world/meteor.h"
#include "platform/analytics.h"

namespace Velorin {
namespace {

constexpr int32_t kCounterLimit = 9999;
// Charges this close to 0 or 1 are taken as exactly 0 or 1. The tests for == 1 and == 0 further
// down rely on it, since sums of float steps seldom land on the ends.
constexpr float kSnap = 1e-5f;

// Missing balance data gives a default-constructed record, so callers can read its fields without
// a null test.
Data::UltaSpeedData UltaSpeed(const std::shared_ptr<const Data::BalanceData>& b) {
    return b && b->ultaSpeed ? *b->ultaSpeed : Data::UltaSpeedData{};
}

Data::RocketData RocketBalance(const std::shared_ptr<const Data::BalanceData>& b) {
    return b && b->rocket ? *b->rocket : Data::RocketData{};
}

// 1.2 and 0.999995 both give 1, 0.000004 gives 0, and 0.5 stays as it is.
float ClampCharge(float value) {
    value = Engine::Mathf::Clamp01(value);
    if (value > 1 - kSnap) return 1;
    if (value < kSnap) return 0;
    return value;
}

void SetActive(const Engine::Handle<Engine::GameObject>& handle, bool on) {
    if (Engine::GameObject* go = handle.Get()) go->SetActive(on);
}

void ScaleBy(Engine::GameObject* go, float k) {
    if (go) go->transform().SetLocalScale({k, k, 1});
}

}  // namespace

// --- ultas: parts and charges ---

void Core::AwakeUltas() {
    // A handle that is already set is kept; only empty ones are looked up among the children.
    if (!rocketUlta) rocketUlta = gameObject().GetComponentInChildren<RocketUlta>(true);
    if (!reaper) reaper = gameObject().GetComponentInChildren<Reaper>(true);
    if (!cannonRange) cannonRange = gameObject().GetComponentInChildren<CannonRange>(true);
    // A completed pull is the particle's contact with the rocket: it scores the plasma or heals.
    Engine::Handle<Core> self = this;
    if (reaper)
        reaper->Collected.Subscribe([self](Engine::Collider& particle) {
            Core* core = self.Get();
            if (Skin* skin = core && core->rocket ? core->rocket->GetSkin() : nullptr) skin->Deliver(particle);
        }, this);
}

// No run counts as not alive, so a true answer also means that rocketTask can be dereferenced.
bool Core::IsAlive() const { return rocketTask && rocketTask->health > 0; }

// The one place where the setters below write a charge; the member pointer says which. On false
// nothing is written and previous is left unset, so a setter may read it and fire its event only
// on true.
bool Core::StoreCharge(float RocketTask::*charge, float value, float& previous) {
    if (!rocketTask) {
        VELORIN_MISUSE("[Core] An ulta charge is set outside a run");
        return false;
    }
    // A stored NaN would stay: every sum with it is NaN again, and tests such as < 1 or == 0 would
    // all fail.
    if (std::isnan(value)) {
        VELORIN_MISUSE("[Core] An ulta charge is set to NaN");
        return false;
    }
    previous = (*rocketTask).*charge;
    (*rocketTask).*charge = ClampCharge(value);
    return true;
}

// The event fires even when the value is the same as before, and kit is passed on so that
// listeners can tell a pickup from gradual charging.
void Core::SetElectroUlta(float value, bool kit) {
    float previous;
    if (StoreCharge(&RocketTask::shieldUlta, value, previous))
        ShieldUltaChanged.Invoke(previous, rocketTask->shieldUlta, kit);
}

void Core::SetFireUlta(float value, bool kit) {
    float previous;
    if (StoreCharge(&RocketTask::shockWaveUlta, value, previous))
        ShockWaveUltaChanged.Invoke(previous, rocketTask->shockWaveUlta, kit);
}

void Core::SetForsageUlta(float value, bool kit) {
    float previous;
    if (StoreCharge(&RocketTask::forsageUlta, value, previous))
        ForsageUltaChanged.Invoke(previous, rocketTask->forsageUlta, kit);
}

void Core::SetBulletUlta(float value) {
    float previous;
    if (StoreCharge(&RocketTask::bulletUlta, value, previous))
        BulletUltaChanged.Invoke(previous, rocketTask->bulletUlta);
}

void Core::SetSlowMotionUlta(float value) {
    float previous;
    if (StoreCharge(&RocketTask::slowMotionUlta, value, previous))
        SlowMotionUltaChanged.Invoke(previous, rocketTask->slowMotionUlta);
}

// Listeners get progress towards the super reaper, not the raw charge. If kSuperReaperCharge were
// 0.8, a charge of 0.4 would be reported as 0.5, and anything from 0.8 up as 1.
void Core::SetReaperUlta(float value) {
    float previous;
    if (StoreCharge(&RocketTask::plasmaUlta, value, previous))
        ReaperUltaChanged.Invoke(Engine::Mathf::Clamp01(rocketTask->plasmaUlta / kSuperReaperCharge));
}

bool Core::IsSuperReaper() const { return rocketTask && rocketTask->plasmaUlta >= kSuperReaperCharge; }

// A run with no reaper counts as having no syringe effect. The UFO's syringe bunch is given this
// as its condition.
bool Core::NoSyringeReaperEffect() const { return !reaper || reaper->GetSyringeEffectCount() <= 0; }

// --- ultas: charge rules ---

void Core::BindRocketUlta() {
    if (!rocketUlta) return;
    rocketUlta->Clear();
    Engine::Handle<Core> self = this;
    rocketUlta->EndCharging.Subscribe([self](Engine::GameObject* go) {
        if (Core* core = self.Get()) core->RocketUlta_EndCharging(go);
    });
}

// An object has passed by the rocket.
void Core::RocketUlta_EndCharging(Engine::GameObject* go) {
    // Passes are ignored once the rocket is dead, so no ability can start from here after the end
    // of a run.
    if (!go || !IsAlive()) return;
    const Engine::Collider* collider = go->GetComponent<Engine::Collider>();
    if (!collider) return;
    Data::UltaSpeedData speed = UltaSpeed(balanceData);
    RocketTask& task = *rocketTask;
    // While the cannon range is on, passing objects add no bullet charge; the charge then only
    // falls, shot by shot.
    bool cannonOff = !cannonRange || !cannonRange->gameObject().activeInHierarchy();
    auto chargeBullets = [&](float amount) {
        if (!cannonOff) return;
        SetBulletUlta(task.bulletUlta + amount);
        // A full bullet charge is used at once, without a press. With 0.97 stored and 0.05 added,
        // the clamp gives exactly 1 and the cannon starts.
        if (task.bulletUlta == 1) UseBulletUlta();
    };
    if (collider->layer() == Engine::PhysicsLayer::Asteroid) {
        chargeBullets(speed.bullet);
        return;
    }
    const Meteor* meteor = go->GetComponent<Meteor>();
    if (collider->layer() != Engine::PhysicsLayer::Meteor || !meteor) return;
    switch (meteor->Kind()) {
        case MeteorKind::Meteor:
            // The shock wave only fills here and then waits for UseFireUlta.
            if (task.shockWaveUlta < 1) SetFireUlta(task.shockWaveUlta + speed.fire, false);
            break;
        case MeteorKind::Lightning:
            // A shield that is up blocks charging, because its end sets the charge to 0 anyway.
            // Once full, it starts by itself.
            if (task.shieldUlta < 1 && !shieldEffect) {
                SetElectroUlta(task.shieldUlta + speed.electro, false);
                if (task.shieldUlta == 1) UseElectroUlta();
            }
            break;
        // A comet is worth two asteroids of bullet charge.
        case MeteorKind::Comet: chargeBullets(2 * speed.bullet); break;
        default: break;
    }
}

// A kit fills its charge to 1 in one step. Shield and bullets start at once; shock wave, forsage
// and slow motion are only made ready. A kit for a charge that is already full, or for a shield or
// cannon that is on, changes nothing.
void Core::ApplyKit(MeteorKind kind) {
    if (!IsAlive()) return;
    RocketTask& task = *rocketTask;
    switch (kind) {
        case MeteorKind::ShieldKit:
            if (task.shieldUlta < 1 && !shieldEffect) {
                SetElectroUlta(1, true);
                UseElectroUlta();
            }
            break;
        case MeteorKind::ShockWaveKit:
            if (task.shockWaveUlta < 1) SetFireUlta(1, true);
            break;
        case MeteorKind::BulletKit:
            // The test is the cannon range's activity, not the charge: during a burst the charge
            // is below 1, and a kit must not refill it.
            if (!cannonRange || !cannonRange->gameObject().activeInHierarchy()) {
                SetBulletUlta(1);
                UseBulletUlta();
            }
            break;
        case MeteorKind::ForsageKit:
            if (task.forsageUlta < 1) SetForsageUlta(1, true);
            break;
        case MeteorKind::SlowMotionKit:
            if (task.slowMotionUlta < 1) SetSlowMotionUlta(1);
            break;
        default: break;
    }
}

// --- ultas: the abilities ---

Engine::GameObject* Core::TakeOnRocket(const char* name) {
    // The effect becomes a child of the rocket at local zero, so it moves with the rocket. The
    // result is null when there is no pool or the pool gives nothing, which callers must test.
    Engine::Transform* rocket = rocketTask ? rocketTask->transform() : nullptr;
    Engine::GameObject* go = pool ? pool->Get(name, false, rocket) : nullptr;
    if (go) go->transform().SetLocalPosition({});
    return go;
}

void Core::CountAnnihilated() {
    if (!rocketTask) return;
    // The count stops at kCounterLimit, but the event still reports 1 for each object after that.
    rocketTask->annihilatedAsteroids = std::min(rocketTask->annihilatedAsteroids + 1, kCounterLimit);
    RuinedAsteroidsChanged.Invoke(1, rocketTask->annihilatedAsteroids, kCounterLimit);
}

// The effect is optional: without a pool or a free object the asteroid is still counted.
void Core::Annihilate(Engine::GameObject* go, const char* effectName) {
    if (!go) return;
    if (Engine::GameObject* effect = pool ? pool->Get(effectName) : nullptr)
        effect->transform().SetPosition(go->transform().position());
    CountAnnihilated();
}

// The name is captured as a bare pointer and read at each hit, so it must outlive the
// subscription. String literals, as passed here, do.
void Core::AnnihilateOnCollided(Engine::Event<Engine::GameObject*>& collided, const char* effectName) {
    Engine::Handle<Core> self = this;
    collided.Subscribe([self, effectName](Engine::GameObject* hit) {
        if (Core* core = self.Get()) core->Annihilate(hit, effectName);
    });
}

void Core::ShowMessage(const char* name) {
    if (Framework::Pool* from = messages.Get()) from->Get(name);
    else Engine::Log::Error(std::string("[Core] No \"Messages\" pool for \"") + name + "\"");
}

// Returns null when there is no pool or no message in it; ShowNotCharged keeps the result to know
// whether its message is still up.
Framework::Poolable* Core::ShowUiMessage(const char* name) {
    Framework::Pool* ui = uiPool.Get();
    if (!ui) {
        Engine::Log::Error(std::string("[Core] No in-game message pool for \"") + name + "\"");
        return nullptr;
    }
    Engine::GameObject* go = ui->Get(name, true);
    auto* message = go ? go->GetComponent<Framework::Poolable>() : nullptr;
    MsgToOma(message);
    return message;
}

void Core::CountUlta() {
    if (rocketTask) rocketTask->ultasFired = std::min(rocketTask->ultasFired + 1, kMaxCount);
}

// Reached from a full charge, from a kit or from a direct call, so it checks the charge itself.
// The charge is not spent at the start: it stays at 1 until the shield is returned, and the
// Returned handler then sets it to 0.
void Core::UseElectroUlta() {
    if (!rocketTask) return;
    if (rocketTask->shieldUlta < 1) {
        ShowUiMessage("ShieldNotCharged");
        return;
    }
    if (shieldEffect) return;  // one shield at a time; the charge stays full while it is up
    Engine::GameObject* go = TakeOnRocket("UltaShield");
    auto* shield = go ? go->GetComponent<ShieldEffect>() : nullptr;
    // Leaving here keeps the charge full and counts no ulta, so a later call can try again.
    if (!shield) return;
    CountUlta();
    SetActive(shieldRotatorGo, true);
    shield->SetLifeTime(GetShieldTime());
    // The shield and its rotator are separate objects, so each is scaled to the skin.
    ScaleBy(go, skinScaleFactor);
    ScaleBy(shieldRotatorGo.Get(), skinScaleFactor);
    if (shield->collidableWithLayers)
        AnnihilateOnCollided(shield->collidableWithLayers->Collided, "UltaShieldAnnihilation");
    shieldEffect = shield;
    Engine::Handle<Core> self = this;
    // The handler needs the shield itself to ask whether it lived its full life, and holds it by
    // handle in case it is gone by then.
    Engine::Handle<ShieldEffect> ended = shield;
    shield->Returned.Subscribe([self, ended](Framework::Poolable*) {
        Core* core = self.Get();
        if (!core) return;
        SetActive(core->shieldRotatorGo, false);
        // Cut short (the rocket died), it ends without a word.
        if (ended && ended->FullLife()) core->ShowMessage("ShieldEnded");
        // Cleared before the charge drops, so listeners of the charge event already see no shield,
        // and the next passing lightning can charge it again.
        core->shieldEffect = nullptr;
        if (core->rocketTask) core->SetElectroUlta(0, false);
    });
}

void Core::UseFireUlta(bool freq) {
    // A paralysed or dead rocket cannot fire the wave, and the press passes without a message or
    // an event.
    if (!rocketTask || IsParalysed() || !IsAlive()) return;
    if (rocketTask->shockWaveUlta < 1) {
        ShowNotCharged("ExplosionNotCharged", &Core::shockWaveNotChargedMessage, freq, "Use_ShockWave_Fail");
        SetFireUlta(rocketTask->shockWaveUlta, false);  // the gauge hears the refusal
        return;
    }
    Platform::LogEvent(world(), "Use_ShockWave_Success", {});
    CountUlta();
    // Unlike the shield's, this charge is spent at the moment of use, so it can start filling
    // again while the wave is still out.
    SetFireUlta(0, false);
    Engine::GameObject* go = TakeOnRocket("UltaExplosion");
    auto* wave = go ? go->GetComponent<ShockWaveEffect>() : nullptr;
    if (!wave) return;
    // Pooled waves are used again, so the radius is set at every use and not once.
    wave->SetRadius(GetShockWaveRadius());
    if (wave->collidableWithLayers)
        AnnihilateOnCollided(wave->collidableWithLayers->Collided, "UltaExplosionAnnihilation");
    shockWaveEffect = wave;
    Engine::Handle<Core> self = this;
    wave->Returned.Subscribe([self](Framework::Poolable*) {
        if (Core* core = self.Get()) core->shockWaveEffect = nullptr;
    });
}

void Core::ShowNotCharged(const char* name, Engine::Handle<Framework::Poolable> Core::*shown, bool freq,
                          const char* fail) {
    // A held control repeats its press: one message while it lasts, not one per repeat.
    if (freq && this->*shown) return;
    // Placed after the repeat test, so a held control logs one failure for as long as its message
    // lasts, not one per repeat.
    Platform::LogEvent(world(), fail, {});
    // Only one of the three refusals is shown at a time: the others, and an earlier copy of this
    // one, go back to the pool first. Families the pool does not have are skipped.
    if (Framework::Pool* ui = uiPool.Get())
        for (const char* other : {"SlowMotionNotCharged", "ExplosionNotCharged", "ForsageNotCharged"})
            if (ui->familyByName.count(other)) ui->ReturnAll(other);
    Framework::Poolable* message = ShowUiMessage(name);
    this->*shown = message;
    if (!message) return;
    Engine::Handle<Core> self = this;
    Engine::Handle<Framework::Poolable> gone = message;
    // The handle is cleared only if it still points to this message. If a newer one has taken its
    // place, the end of the old one must not make it look gone.
    message->Returned.Subscribe([self, shown, gone](Framework::Poolable*) {
        Core* core = self.Get();
        if (core && core->*shown == gone) core->*shown = nullptr;
    });
}

void Core::UseSlowMotionUlta(bool freq) {
    if (!IsAlive()) return;
    if (ultaSlowMotionEffect) return;  // running: a press changes nothing
    // rocketTask needs no test of its own, because IsAlive has already made sure of it.
    if (rocketTask->slowMotionUlta < 1) {
        ShowNotCharged("SlowMotionNotCharged", &Core::slowMotionNotChargedMessage, freq, "Use_SlowMotion_Fail");
        return;
    }
    Platform::LogEvent(world(), "Use_SlowMotion_Success", {});
    CountUlta();
    Engine::GameObject* go = TakeOnRocket("UltaSlowMotion");
    auto* effect = go ? go->GetComponent<SlowMotionEffect>() : nullptr;
    if (!effect) return;
    // The charge is left full here. SlowMotionStep sees this handle, drains the charge and returns
    // the effect at 0; the handler below then puts normal time back. Any other return of the
    // effect goes the same way.
    ultaSlowMotionEffect = effect;
    ToggleSlowMotion(true);
    Engine::Handle<Core> self = this;
    effect->Returned.Subscribe([self](Framework::Poolable*) {
        if (Core* core = self.Get()) {
            core->ultaSlowMotionEffect = nullptr;
            core->ToggleSlowMotion(false);
        }
    });
}

void Core::ToggleSlowMotion(bool on) {
    // The run's own director is preferred; otherwise the world's is used. With neither, time keeps
    // its scale.
    Framework::Director* d = director ? director.Get() : Framework::Director::Of(world());
    if (!d) return;
    if (on) d->ToggleSlowMo(true, UltaSpeed(balanceData).slowMotionTimeScale);
    else d->ToggleSlowMo(false);
}

// Fills the charge while no slow motion runs and drains it while one does. At a filling rate of
// 0.05 a second, an empty charge is full after 20 seconds.
void Core::SlowMotionStep(float dt) {
    if (!rocketTask) return;
    // A reference into the task, so the test for 0 at the end sees the value that
    // SetSlowMotionUlta has just stored.
    float& charge = rocketTask->slowMotionUlta;
    SlowMotionEffect* effect = ultaSlowMotionEffect.Get();
    if (!effect) {
        if (charge < 1) SetSlowMotionUlta(charge + UltaSpeed(balanceData).slowMotion * dt);
        return;
    }
    // The charge lost per second, so charge / w is the number of seconds left. With w 0.2, charge
    // 0.21 and dt 0.1, 1.05 seconds become 0.95: the warning shows in this step, and not in the
    // next, where the time left already starts below 1. The w > 0 test comes first to keep the
    // division from 0.
    float w = GetSlowMotionWasting();
    // The last second of slow motion begins.
    if (w > 0 && charge / w > 1 && charge / w - dt < 1) TakeOnRocket("UltaSlowMotionEnded");
    // While killedForVideo is set the charge stands still, so slow motion does not run out.
    if (!killedForVideo) SetSlowMotionUlta(charge - w * dt);
    // Exact equality works because ClampCharge turns tiny rests into 0.
    if (charge == 0) effect->Return();
}

// Turns the cannon on but fires nothing itself: the range is activated, its Shooting event starts
// Shooting_Routine, and each shot there takes some charge.
void Core::UseBulletUlta() {
    if (!rocketTask) return;
    if (rocketTask->bulletUlta < 1) {
        ShowUiMessage("BulletNotCharged");
        return;
    }
    if (ultaBulletEffect) return;  // the cannon is on already
    Engine::GameObject* go = TakeOnRocket("UltaBullet");
    auto* cannon = go ? go->GetComponent<UltaEffect>() : nullptr;
    if (!cannon) return;
    CountUlta();
    if (cannonRange) cannonRange->gameObject().SetActive(true);
    SetActive(cannonRotatorGo, true);
    ScaleBy(go, skinScaleFactor);
    ScaleBy(cannonRotatorGo.Get(), skinScaleFactor);
    ultaBulletEffect = cannon;
    Engine::Handle<Core> self = this;
    // The single way off for the cannon, whether the charge ran out or StopUltas returned the
    // effect. It leaves the charge alone.
    cannon->Returned.Subscribe([self](Framework::Poolable*) {
        Core* core = self.Get();
        if (!core) return;
        core->ultaBulletEffect = nullptr;
        if (core->cannonRange) core->cannonRange->gameObject().SetActive(false);
        SetActive(core->cannonRotatorGo, false);
    });
}

void Core::BindCannonRange() {
    float freq = RocketBalance(balanceData).bulletFreq;
    if (freq <= 0) Engine::Log::Error("[Core] The rocket's bulletFreq is not above 0: the cannon will not fire");
    // A bulletFreq of 4 gives 0.25 seconds between shots. At 0 or below, the interval is infinite,
    // so the routine waits without firing and nothing is divided by 0.
    shootingInterval = freq > 0 ? 1 / freq : std::numeric_limits<float>::infinity();
    if (!cannonRange) return;
    cannonRange->Clear();
    cannonRange->aimAngleCoef = RocketBalance(balanceData).cannonAimAngleCoef;
    Engine::Handle<Core> self = this;
    cannonRange->Shooting.Subscribe([self](bool on) {
        Core* core = self.Get();
        if (!core) return;
        // Turning shooting off stops the routine in the middle of its wait. Turning it on while it
        // runs does nothing, so two routines can't fire side by side.
        if (!on) core->StopRoutine(core->shooting_);
        else if (!core->shooting_.IsRunning() && core->gameObject().activeInHierarchy())
            core->shooting_ = core->StartRoutine(core->Shooting_Routine());
    });
}

Engine::Vector3 Core::GunVelocity() const {
    if (!rocketTask) return {};
    Engine::Transform* rocket = rocketTask->transform();
    Engine::GameObject* gun = gunGo.Get();
    if (!rocket || !gun) return rocketTask->velocity;
    // Turning adds speed to a gun that sits away from the rocket's centre. The offset turned by
    // angleSpeed, minus the offset itself, is how far the turn carries the gun. If a quarter turn
    // takes (1, 0) to (0, 1), the added part is (-1, 1).
    Engine::Vector2 offset = (gun->transform().position() - rocket->position()).xy();
    return rocketTask->velocity + Engine::Vector3(offset.Rotated(rocketTask->angleSpeed) - offset);
}

Engine::Routine Core::Shooting_Routine() {
    const Engine::Time& time = world().time();
    // The count starts at 0 for each burst, so a burst opens with the left gun and then
    // alternates.
    for (int shot = 0;; ++shot) {
        // A shooting interval after the last shot, of this burst or an earlier one; paralysed, the cannon
        // holds its fire until the rocket comes to.
        co_await Engine::Until{[this, &time] {
            // lastShootTime belongs to Core and not to the routine, so letting go and pressing
            // again can't beat the interval. The small tolerance keeps rounding from delaying a
            // shot that is due. Death ends the wait as well, so the routine does not hang.
            return !IsAlive() || (!IsParalysed() && time.time - lastShootTime >= shootingInterval - 1e-6);
        }};
        // The wait ends for two reasons, and only here are they told apart.
        if (!IsAlive()) co_return;
        Engine::Transform* rocket = rocketTask->transform();
        if (!rocket || !pool) co_return;
        if (Engine::GameObject* flash = gunGo.Get())
            if (Engine::GameObject* go = pool->Get("BulletShoot", false, &flash->transform()))
                go->transform().SetLocalPosition({});
        Engine::GameObject* muzzle = (shot % 2 == 0 ? gunLeftGo : gunRightGo).Get();
        // Without a muzzle object the bullet starts from the rocket's own position.
        Engine::Vector3 from = muzzle ? muzzle->transform().position() : rocket->position();
        if (auto* bullet = pool->Get<Bullet>("Bullet")) {
            Engine::Handle<Core> self = this;
            bullet->Init(
                pool, &rocket->gameObject(),
                [self] {
                    Core* core = self.Get();
                    return core ? core->GunVelocity() : Engine::Vector3();
                },
                GetRocketMaxSpeed(), from, Engine::Vector3(rocket->up()), RocketBalance(balanceData).bulletSpeed);
            bullet->AsteroidRuined.Subscribe([self](Engine::Collider* c) {
                if (Core* core = self.Get()) core->Bullet_AsteroidRuined(c);
            });
            bullet->MeteorRuined.Subscribe([self](Engine::Collider* c) {
                if (Core* core = self.Get()) core->Bullet_MeteorRuined(c);
            });
        }
        // Each shot takes its share even if the pool had no bullet to give. With a waste of 0.1, a
        // full charge lasts ten shots, and the rest left by float rounding snaps to exactly 0.
        SetBulletUlta(rocketTask->bulletUlta - GetBulletWasting());
        lastShootTime = time.time;
        // An empty charge ends the burst: returning the pooled effect runs the handler set in
        // UseBulletUlta, which turns off the range and the rotator.
        if (rocketTask->bulletUlta == 0) {
            ShowMessage("BulletEnded");
            pool->ReturnAll("UltaBullet");  // the cannon goes off
            co_return;
        }
    }
}

// --- ultas: the super reaper and the end of a run ---

void Core::UpdateSuperReaper() {
    // Meant to be called again and again: it brings the reaper's rotation and the blasts into line
    // with the present charge. A routine that already runs is left alone, so its period does not
    // start over.
    bool on = IsSuperReaper();
    if (reaper) reaper->SetRotation(on);
    if (!on) StopSuperReaper();
    else if (IsAlive() && !superReaper_.IsRunning() && gameObject().activeInHierarchy())
        superReaper_ = StartRoutine(SuperReaper_Routine());
}

void Core::StopSuperReaper() { StopRoutine(superReaper_); }

Engine::Routine Core::SuperReaper_Routine() {
    // The first blast comes at once and the rest one period apart. Charge and life are tested
    // again before each, so the loop also ends by itself when either is lost.
    while (IsSuperReaper() && IsAlive()) {
        Engine::GameObject* go = TakeOnRocket("SuperReaperExplosion");
        if (auto* blast = go ? go->GetComponent<UltaEffect>() : nullptr)
            AnnihilateOnCollided(blast->Collided, "SuperReaperExplosionAnnihilation");
        co_await Engine::Seconds{kSuperReaperPeriod};
    }
}

void Core::StartUltas() {
    // The parts are put in place before they are switched on, so none starts at the spot where the
    // last run left it.
    PlaceUltasOnRocket();
    if (reaper) reaper->Revive();
    if (rocketUlta) rocketUlta->gameObject().SetActive(true);
    // The cannon starts each run switched off; only UseBulletUlta turns it on.
    if (cannonRange) cannonRange->gameObject().SetActive(false);
    SetActive(shieldRotatorGo, false);
    SetActive(cannonRotatorGo, false);
}

void Core::PlaceUltasOnRocket() {
    // These parts get the rocket's position copied to them, so this must be called again whenever
    // the rocket has moved. The cannon range also takes its angle, as it aims with the rocket; the
    // rotators keep their own.
    Engine::Transform* rocket = rocketTask ? rocketTask->transform() : nullptr;
    if (!rocket) return;
    Engine::Vector3 at = rocket->position();
    if (rocketUlta) rocketUlta->transform().SetPosition(at);
    if (cannonRange) {
        cannonRange->transform().SetPosition(at);
        cannonRange->transform().SetAngle(rocket->angle());
    }
    for (const auto* decoration : {&shieldRotatorGo, &cannonRotatorGo})
        if (Engine::GameObject* go = decoration->Get()) go->transform().SetPosition(at);
    // Scales are set again while an effect is up, so a change of skinScaleFactor reaches a shield
    // or cannon that is already out.
    if (UltaEffect* cannon = ultaBulletEffect.Get()) {
        ScaleBy(&cannon->gameObject(), skinScaleFactor);
        ScaleBy(cannonRotatorGo.Get(), skinScaleFactor);
    }
    if (ShieldEffect* shield = shieldEffect.Get()) {
        ScaleBy(&shield->gameObject(), skinScaleFactor);
        ScaleBy(shieldRotatorGo.Get(), skinScaleFactor);
    }
}

void Core::ResizeReaper() {
    if (reaper) reaper->SetRadius(GetReaperRadius());
}

void Core::StopUltas() {
    if (rocketUlta) rocketUlta->Clear();
    if (reaper) reaper->Kill();
    // Returning the effects runs their Returned handlers, which empty the shield's charge and put
    // normal time back after slow motion. Names without a family in the pool are skipped.
    if (pool)
        for (const char* name : {"UltaShield", "UltaBullet", "UltaExplosion", "UltaSlowMotion"})
            if (pool->familyByName.count(name)) pool->ReturnAll(name);
    StopSuperReaper();
    if (rocketUlta) rocketUlta->gameObject().SetActive(false);
    // Switched off directly as well, so the end state is the same when no effect was out and no
    // handler ran.
    if (cannonRange) cannonRange->gameObject().SetActive(false);
    SetActive(shieldRotatorGo, false);
    SetActive(cannonRotatorGo, false);
}

}  // namespace Velorin
