// The flight step: one frame routine per run that turns the controls into thrust, forsage and turning,
// moves the rocket, keeps the charges, the kit rains, the run time and the frame-rate calibration, and
// notices death and desertion; beside it the UFO cycle and the sky's lightning.
#include <cfloat>
#include <cmath>
#include <limits>

#include "engine/format.h"
#include "engine/input/key_code.h"
#include "engine/log.h"
#include "engine/world.h"
#include "framework/effect.h"
#include "framework/pool.h"
#include "game/app.h"
#include "game/data/balance_data.h"
#include "game/data/player_profile.h"
#include "game/progress/player.h"
#include "game/run/core.h"
#include "game/run/rocket.h"
#include "game/run/rocket_badges.h"
#include "game/world/action_camera.h"
#include "game/world/area.h"
#include "game/world/meteor_rain.h"

namespace Velorin {
namespace {

// No press yet: a first press never counts as the second of a double tap.
constexpr float kNoPress = -std::numeric_limits<float>::infinity();
// Frames this long or longer (unscaled seconds) are hitches, not the device's pace.
constexpr float kLiveFrame = 0.1f;
// Seconds of live play over which the frame rate is remembered for the statistics.
constexpr double kMemFpsTime = 30;

// Defaults that stand in for absent balance blocks, so that the step code can bind references
// unconditionally.
const Data::RocketData kNoRocket;
const Data::UltaSpeedData kNoUltaSpeed;

void Play(MeteorRain* rain, bool on) {
    if (rain) rain->Play(on);
}

}  // namespace

// --- controls ---

void Core::ForceThrust(bool thrust) {
    // A dead rocket takes no more thrust input, and the flags stay as they were.
    if (rocketTask && rocketTask->health == 0) return;
    const float now = rocketTask ? rocketTask->time : 0;
    // Only a change of state counts, so repeating the call while the control is held cannot pass
    // for a double tap.
    if (thrust && !forceThrust) {
        const float doubleClick = balanceData && balanceData->rocket ? balanceData->rocket->doubleClick : 0;
        // Presses are timed on the run's clock: with a doubleClick of 0.3, presses at 5.0 and 5.2
        // switch forsage on. Releasing the thrust switches it off again.
        if (now - prevThrustTime < doubleClick) {
            forsage = true;
            LogEvent("Use_Forsage");
        }
        prevThrustTime = now;
    } else if (!thrust && forceThrust) {
        forsage = false;
    }
    forceThrust = thrust;
}

void Core::AdjustFixedDeltaTime(float fps) {
    const Data::BalanceData* b = balanceData.get();
    if (!b || !b->fixedDelta) {
        Engine::Log::Error("[Core] The balance has no fixedDelta; the physics step stays");
        return;
    }
    const Data::FixedDelta& f = *b->fixedDelta;
    float t = Engine::Mathf::InverseLerp(static_cast<float>(f.minFps), static_cast<float>(f.maxFps), fps);
    // The slower the device, the longer the physics step: at minFps t is 0 and the step is
    // maxDelta, at maxFps it is minDelta. For 30 to 60 fps and steps of 0.02 to 0.04, 45 fps gives
    // 0.03.
    world().time().fixedDeltaTime = f.minDelta + (f.maxDelta - f.minDelta) * (1 - t);
}

// --- the run's routine ---

Engine::Routine Core::Flight_Routine() {
    if (!rocket) {
        Engine::Log::Error("[Core] No rocket: the run cannot start");
        co_return;
    }
    // This creates the rocketTask that FlightStep dereferences without a check, so it must come
    // before the loop.
    StartFlight();
    co_await Engine::NextFrame{};
    BindRocketUlta();
    CheckScoreEqualsMaxScore();
    co_await Engine::NextFrame{};
    // The loop has no exit of its own: steps go on after death, with the living-only parts
    // skipped, until the routine is stopped from outside.
    for (;;) {
        FlightStep();
        co_await Engine::NextFrame{};
    }
}

void Core::StartFlight() {
    rocketExplosionEffectName = "RocketExplosion";
    Engine::Transform& t = rocket->transform();
    // Each run gets its own task object, and CheckDesertion compares these pointers to tell a
    // countdown left over from an earlier run.
    auto task = std::make_shared<RocketTask>();
    task->rocket = &rocket->gameObject();
    Engine::Vector3 up(t.up());
    task->velocity = up * initialSpeed;
    task->direction = up;
    task->health = GetRocketMaxHealth();
    // A charge of 1 is full, so the run starts with forsage ready and no need of its kits.
    task->forsageUlta = 1;
    rocketTask = task;

    flight = Flight{};
    Play(lightningRain, true);
    Play(meteorRain, true);
    Play(cometRain, true);
    // The smoothed cap starts at the normal maximum, so there is nothing to glide from at the
    // start. It must follow the reset of flight, which would wipe it.
    flight.maxSpeed = GetRocketMaxSpeed();

    skinScaleFactor = SkinScale();
    StartUltas();
    rocket->Revive();

    prevThrustTime = kNoPress;
    Sync.Invoke(*task);

    deserting = proximitied = false;
    paralysationCount = ufoParalysationCount = 0;
    forceThrust = forceTurnLeft = forceTurnRight = false;
    // The final values are cleared along with the forced ones, because a paralysed rocket keeps
    // using them without copying fresh input.
    finalThrust = finalTurnLeft = finalTurnRight = false;
    forsage = finalForsage = false;
    forceRotateDelta = finalRotateDelta = 0;
}

void Core::FlightStep() {
    const float dt = world().time().deltaTime;
    RocketTask& task = *rocketTask;
    const Data::BalanceData* b = balanceData.get();
    const Data::UltaSpeedData& us = b && b->ultaSpeed ? *b->ultaSpeed : kNoUltaSpeed;
    const Data::ParamsData& p = Params();
    // Sampled once, so the whole step treats the rocket alike even if its health is zeroed further
    // down.
    const bool alive = task.health > 0;
    Engine::Transform& t = rocket->transform();

    // While paralysed the rocket goes on doing what it did when the lightning struck.
    const bool fresh = paralysationCount == 0;
    if (fresh) {
        finalThrust = forceThrust;
        finalTurnLeft = forceTurnLeft;
        finalTurnRight = forceTurnRight;
        finalForsage = forsage;
        finalRotateDelta = forceRotateDelta;
        if (playerProfile && playerProfile->stickOn && playerProfile->turnControlsOnRight)
            finalRotateDelta = -finalRotateDelta;
    }

    if (finalThrust && alive) {
        float a = forsage ? GetRocketForsageAcceleration() : GetRocketAcceleration();
        if (finalForsage) {
            // Forsage burns its charge over time: with a wasting of 0.5 and a p.forsage of 1, a
            // full charge lasts 2 seconds.
            SetForsageUlta(task.forsageUlta - dt * us.forsageWasting * p.forsage, false);
            // An empty charge clears both flags, so holding the thrust does not resume forsage
            // when the charge regrows; it takes another double tap.
            if (task.forsageUlta <= 0) forsage = finalForsage = false;
        }
        task.velocity += Engine::Vector3(t.up()) * (a * dt);
    }

    if (proximitied && alive) {
        // The gain grows with speed: at a dt of 0.02, a coefficient of 0.01 and a speed of 50, one
        // step adds 0.01.
        SetForsageUlta(task.forsageUlta + dt * us.forsage * task.velocity.Magnitude(), false);
        Drift.Invoke(true);
    } else {
        Drift.Invoke(false);
    }

    Turn(dt);
    UpdatePivotAndCameraTarget();

    rocket->ShowThrust(finalThrust && alive, finalForsage && alive);

    const bool burning = finalThrust && finalForsage && alive;
    Forsage.Invoke(burning);
    // The charge regrows whenever it is not being burnt, after death as well.
    if (!burning) SetForsageUlta(task.forsageUlta + dt * us.forsageRecharge * p.forsage, false);

    ShowDamage();
    PlayKitRains();

    if (alive) {
        t.SetPosition(t.position() + task.velocity * dt);
        // The run's clock stands still while all the plasma is collected and no new bunch has
        // raised the maximum.
        if (task.score < maxScore) {
            task.time += dt;
            TimeChanged.Invoke(task.time);
        }
        MeasureFrameRate();
        SlowMotionStep(dt);
    }

    skinScaleFactor = SkinScale();
    // Done after the move, so the ultas sit where the rocket is now and not where it was a step
    // ago.
    PlaceUltasOnRocket();

    if (app && app->IsDevelopment() && world().input().GetKey(Engine::KeyCode::P)) task.health = 0;

    SetReaperUlta(task.plasmaUlta - us.plasmaWasting * dt);
    UpdateSuperReaper();

    // The exploding flag lets Die run once per run; StartFlight clears it with the rest of flight.
    // God mode holds death off even at zero health.
    if (task.health < FLT_MIN && !flight.exploding && !godMode) Die();
    if (!flight.exploding) CheckDesertion();
    // The cap comes after the move, so it shapes the velocity the next step starts from.
    CapSpeed(dt);
    DestroyUfo();
}

void Core::Turn(float dt) {
    RocketTask& task = *rocketTask;
    Engine::Transform& t = rocket->transform();
    const bool onRight = playerProfile && playerProfile->turnControlsOnRight;
    if (playerProfile && playerProfile->stickOn) {
        // With the stick the rocket snaps to the wanted direction, with no angular speed to build
        // up. The delta is applied per step and not scaled by dt.
        task.direction = Engine::Vector3(task.direction.xy().Rotated(finalRotateDelta));
        RotateAboutPivot(Engine::Vector2::SignedAngle(t.up(), task.direction.xy()));
        return;
    }
    const float w = GetMaxAngleSpeed();
    const float s = (finalTurnLeft ? w : 0) - (finalTurnRight ? w : 0);
    // Having the controls on the right mirrors the turn: with a w of 180, left alone aims at -180,
    // or at 180 when mirrored. Both sides pressed cancel to 0, and the rocket eases out of its
    // spin.
    const float target = onRight ? s : -s;
    task.angleSpeed = Engine::Mathf::MoveTowards(task.angleSpeed, target, dt * GetAngleAcceleration());
    RotateAboutPivot(task.angleSpeed * dt);
}

void Core::RotateAboutPivot(float degrees) {
    if (degrees == 0) return;
    Engine::Transform& t = rocket->transform();
    const float pivotCoef = balanceData && balanceData->rocket ? balanceData->rocket->pivotCoef : 0.5f;
    Engine::Vector3 p = t.position();
    // The pivot lies on the rocket's axis, and a pivotCoef of 0.5 puts it at the position itself.
    // With a size of 2 and a coefficient of 0.25 it sits 0.5 behind, so a turn moves the position
    // as well as the angle.
    Engine::Vector2 pivot = p.xy() + t.up() * (rocket->Size().x * (pivotCoef - 0.5f));
    Engine::Vector2 moved = pivot + (p.xy() - pivot).Rotated(degrees);
    t.SetPosition(Engine::Vector3(moved, p.z));
    t.SetAngle(t.angle() + degrees);
}

void Core::ShowDamage() {
    const RocketTask& task = *rocketTask;
    const Data::RocketData& r = balanceData && balanceData->rocket ? *balanceData->rocket : kNoRocket;
    const float max = GetRocketMaxHealth();
    const float f = max > 0 ? task.health / max : 0;
    const bool alive = task.health > 0;
    // The flag rises with fire damage and falls only at full health, and it keeps the med kits
    // raining. With a fire coefficient of 0.5, a drop to 45 of 100 sets it; at 80 the smoke is
    // gone but kits still fall until 100.
    if (flight.wasFireDamagedAndNotHealedYet && f >= 1) flight.wasFireDamagedAndNotHealedYet = false;
    const bool fire = f < r.fireDamageCoef && alive;
    const bool critical = f < r.criticalDamageCoef && alive;
    if (fire) flight.wasFireDamagedAndNotHealedYet = true;
    rocket->ShowSmoke(fire);
    rocket->ShowSparcles(critical);
    ShowUfoDamage(r);
}

// A kit rains only while its charge is below full and its effect is not already out. Forsage has
// no such effect to check, and med kits follow the damage flag instead.
void Core::PlayKitRains() {
    const RocketTask& task = *rocketTask;
    Play(bulletKitRain, !ultaBulletEffect && task.bulletUlta < 1);
    Play(shieldKitRain, !shieldEffect && task.shieldUlta < 1);
    Play(shockWaveKitRain, !shockWaveEffect && task.shockWaveUlta < 1);
    Play(forsageKitRain, task.forsageUlta < 1);
    Play(slowMotionKitRain, !ultaSlowMotionEffect && task.slowMotionUlta < 1);
    Play(medKitRain, flight.wasFireDamagedAndNotHealedYet);
}

void Core::MeasureFrameRate() {
    const bool paused = IsDirectorPaused();
    const float u = world().time().unscaledDeltaTime;
    Player* p = player.Get();
    if (!paused && memTotalTime < kMemFpsTime && u < kLiveFrame) {
        ++memTotalFrames;
        memTotalTime += u;
        // The sum passes the limit once, and the outer check then closes, so the figure is
        // reported a single time: 1800 frames over 30 seconds give about 60.
        if (memTotalTime > kMemFpsTime && p)
            p->MemFps(static_cast<int32_t>(std::floor(static_cast<double>(memTotalFrames) / memTotalTime)));
    }

    const Data::BalanceData* b = balanceData.get();
    if (!playerProfile || !b || !b->optimization) return;
    // The step lives in the profile: 0 measures before the physics step is adjusted, 1 measures
    // after it, and from 2 on nothing more is done.
    int32_t& step = playerProfile->fpsCalculationStep58;
    if (step > 1) return;
    if (!paused && u < kLiveFrame) {
        ++totalFrames;
        totalTime += u;
    }
    if (totalTime <= b->optimization->calcTime || paused || world().application().isEditor) return;
    const float fps = static_cast<float>(static_cast<double>(totalFrames) / totalTime);
    if (step == 0) {
        playerProfile->fpsBeforeAdjust = static_cast<int32_t>(std::floor(fps));
        AdjustFixedDeltaTime(fps);
        // The totals start over so that the second measurement holds only frames run with the new
        // physics step.
        totalFrames = 0;
        totalTime = 0;
    } else if (p) {
        p->CalcFpsSpread(fps);
    }
    ++step;
    Engine::Log::Info(Engine::Format("[Core] Frame rate {0} measured; calibration step {1}", fps, step));
    if (step == 2 && p) p->SaveCache();
}

void Core::Die() {
    Screen().HideOnDeath();
    if (actionCamera) actionCamera->Shake(0);
    Vibrate(200);
    // Set before the effects are taken, so that later steps do not start the death again.
    flight.exploding = true;

    Engine::Transform& t = rocket->transform();
    Framework::Effect* boom = TakeEffect(rocketExplosionEffectName, t.position(), SkinScale());
    Engine::Handle<Core> self = this;
    // Defeat waits for the death effect's "YouLose" event, so the state is checked again at that
    // moment: the run must still be going, with plasma left to collect, and the rocket not
    // killedForVideo.
    auto lose = [self] {
        Core* c = self.Get();
        if (c && c->state == State::Go && c->rocketTask && c->rocketTask->score < c->maxScore && !c->killedForVideo)
            c->SetState(State::Defeat);
    };
    if (boom) {
        boom->Happened.Subscribe([lose](const std::string& name) {
            if (name == "YouLose") lose();
        });
    } else {
        // Without its effect the run would never end.
        Engine::Log::Error("[Core] No death effect " + Engine::Quoted(rocketExplosionEffectName) + "; the run ends now");
    }

    // The ultas go off with their effects (the ulta field, the reaper, the cannon range, the decorations).
    StopUltas();
    rocket->Kill();
    if (RocketBadges* badges = rocket->WorldRocketHUD()) badges->Hide();
    if (pool && pool->familyByName.count("Paralysed")) pool->ReturnAll("Paralysed");
    // Without the effect, defeat is declared only here, after the ultas and the rocket have been
    // put away.
    if (!boom) lose();
}

void Core::CheckDesertion() {
    Area* area = GetArea();
    if (!area || !area->IsValid()) return;
    const bool inside = area->Contains();
    if (inside && deserting) {
        // Cleared before the message is returned, because that return runs runOut, which would
        // otherwise kill a rocket that has just come back.
        deserting = false;
        ReturnMessages("Desertion");
        return;
    }
    if (inside || deserting) return;
    deserting = true;
    ReturnMessages("OutOfFuel");
    area->ShowZone(true);
    std::shared_ptr<RocketTask> task = rocketTask;
    Engine::Handle<Core> self = this;
    // The deserter dies when the countdown runs out unless it has come back (which returns the message).
    auto runOut = [self, task] {
        Core* c = self.Get();
        if (!c) return;
        // The zone is hidden however the countdown ended, so this stands before the test for a
        // return or a new run.
        if (Area* a = c->GetArea()) a->ShowZone(false);
        if (!c->deserting || c->state != State::Go || c->rocketTask != task) return;
        c->LogEvent("Death", "cause", "desertion");
        // Only the health is zeroed; the next flight step notices it and runs Die.
        task->health = 0;
    };
    Framework::Poolable* message = TakeMessage("Desertion");
    if (!message) {
        Engine::Log::Error("[Core] No \"Desertion\" message to count down; the deserter is lost at once");
        runOut();
        return;
    }
    MsgToGlobalOma(message);
    message->Returned.Subscribe([runOut](Framework::Poolable*) { runOut(); });
}

void Core::CapSpeed(float dt) {
    RocketTask& task = *rocketTask;
    const float smoothTime = balanceData && balanceData->rocket ? balanceData->rocket->maxSpeedSmoothTime : 0;
    // Forsage lifts the cap at once, but its end does not drop it at once: the cap glides from the
    // stored value down to the normal maximum, so speed bleeds off smoothly.
    float cap = finalForsage ? GetRocketForsageMaxSpeed()
                             : Engine::Mathf::SmoothDamp(flight.maxSpeed, GetRocketMaxSpeed(), flight.maxSpeedVelocity,
                                                         smoothTime, dt);
    flight.maxSpeed = cap;
    const float speed = task.velocity.Magnitude();
    // Scaling keeps the direction: a speed of 25 under a cap of 20 is multiplied by 0.8. The inner
    // test avoids dividing by zero should the cap be negative.
    if (speed > cap) task.velocity = speed > 0 ? task.velocity * (cap / speed) : Engine::Vector3();
}

// --- the sky's lightning ---

Engine::Routine Core::Lightning_Routine() {
    Engine::Random& random = world().random();
    for (;;) {
        // The wait is drawn anew each time and comes first, so no lightning strikes the moment the
        // routine starts.
        co_await Engine::Seconds{static_cast<double>(random.Range(lightningInterval.x, lightningInterval.y))};
        if (pool) pool->Get("Lightning");
    }
}

// --- development input ---

void Core::Update() {
    // This stands before the development check because pause and resume must be followed in every
    // build.
    FollowApplicationFocus();
    if (!app || !app->IsDevelopment()) return;
    Engine::Input& input = world().input();
    constexpr Engine::KeyCode kShakes[] = {Engine::KeyCode::Alpha0, Engine::KeyCode::Alpha1, Engine::KeyCode::Alpha2};
    for (int kind = 0; kind < 3; ++kind)
        if (input.GetKeyDown(kShakes[kind]) && actionCamera) actionCamera->Shake(kind);

    bool press = input.GetMouseButtonDown(0);
    for (const Engine::Touch& touch : input.touches())
        press = press || (touch.phase == Engine::TouchPhase::Began && !touch.fromMouse);
    if (!press) return;
    const double now = world().time().realtimeSinceStartup;
    if (lastClick_ >= 0 && now - lastClick_ < 0.28) {
        // The count is of quick gaps, not presses: the first press leaves it at 0, so the message
        // takes 61 presses in a row, each within 0.28 real seconds of the last. A slower press
        // starts over.
        if (++clicks_ >= 60) {
            TakeMessage("Me");
            clicks_ = 0;
        }
    } else {
        clicks_ = 0;
    }
    lastClick_ = now;
}

}  // namespace Velorin
