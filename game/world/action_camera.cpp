/*
 * Moves the camera by smoothing cameraPosition towards a goal each frame and writing it to the
 * transform with the shakes added on top. The operations mostly set flags, velocities and routines
 * that LateUpdate reads, while Restart and the height setters move the camera at once. The return
 * from the map and the shakes run as routines: the first switches flags over time, the others each
 * keep one entry in shakingOffsets. Code that moves the transform directly must also set
 * cameraPosition, or the next LateUpdate undoes the move.
 */
#include "game/world/action_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/format.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/world.h"
#include "game/run/core.h"

namespace Velorin {

using Engine::Mathf::Clamp01;
using Engine::Mathf::SmoothDamp;
using Engine::Vector2;
using Engine::Vector3;

namespace {

constexpr float kFreezeSeconds = 0.6f;  // the height holds this long when the camera leaves the map

// Critically damped, with no bound on the speed, per axis.
Vector2 SmoothDamp2(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime, float dt) {
    return {SmoothDamp(current.x, target.x, velocity.x, smoothTime, dt),
            SmoothDamp(current.y, target.y, velocity.y, smoothTime, dt)};
}

}  // namespace

void ActionCamera::Awake() {
    if (!camera_) camera_ = GetComponent<Engine::Camera>();
    if (!core) core = gameObject().GetComponentInParent<Core>();
}

// A new map starts right over the target at startZ, with no glide from the old position.
void ActionCamera::OnEnabledInStage() {
    transform().SetPosition(Vector3(TargetXY(), startZ));
    cameraPosition = transform().position();
}

// Without a target the camera's own position is the goal, so it stays where it is.
Vector2 ActionCamera::TargetXY() const {
    const Engine::GameObject* go = target.Get();
    return go ? go->transform().position().xy() : cameraPosition.xy();
}

// The core's answer decides when there is a core; the director is asked only without one.
bool ActionCamera::Paused() const {
    if (const Core* c = core.Get()) return c->IsDirectorPaused();
    const Framework::Director* d = director ? director.Get() : Framework::Director::Of(world());
    return d && d->InPause();
}

// --- operations ---

void ActionCamera::Restart() {
    customizeMode = false;
    posVelocity = {};
    zVelocity = 0;
    freeze = false;
    transform().SetPosition(Vector3(TargetXY(), transform().position().z));
    cameraPosition = transform().position();
}

void ActionCamera::SetZ(float z) {
    Vector3 p = transform().position();
    transform().SetPosition({p.x, p.y, z});
    cameraPosition = transform().position();
}

void ActionCamera::SetNearestZ() { SetZ(nearestZ); }
void ActionCamera::SetFarestZ() { SetZ(farestZ); }
void ActionCamera::SetMapZ() { SetZ(mapZ); }
void ActionCamera::SetStartZ() { SetZ(startZ); }

// Freeze goes with the routine that set it: left on, the height would hold until the next restart.
void ActionCamera::SetMapMode(bool on) {
    mapMode = on;
    // A stopped routine never reaches the lines that clear its flags, so they are cleared here. A
    // mapReturningBack left on would keep the height on real time.
    StopRoutine(returningBack);
    initialFollowTime = false;
    mapReturningBack = false;
    freeze = false;
}

void ActionCamera::SetReturningBack() {
    StopRoutine(returningBack);
    returningBack = StartRoutine(ReturningBack_Routine());
}

// With mapPosFollowTime at 0.34 the height is frozen for 0.6 s and then smoothed on real time for
// 0.68 s. A new map mode or another return cuts this short.
Engine::Routine ActionCamera::ReturningBack_Routine() {
    freeze = true;
    co_await Engine::Seconds{kFreezeSeconds};
    mapReturningBack = true;
    freeze = false;
    co_await Engine::Seconds{2 * mapPosFollowTime};
    mapReturningBack = false;
}

void ActionCamera::SetHelpMode(bool on) { helpMode = on; }

// The speed of the normal follow is saved and zeroed, so the customized follow starts from rest
// and the old motion can resume after PopVelocity.
void ActionCamera::PushVelocity() {
    customizeMode = true;
    posVelocities.push(posVelocity);
    posVelocity = {};
}

void ActionCamera::PopVelocity() {
    // Reading the top of an empty stack is undefined, so an unmatched call is reported and changes
    // nothing.
    if (posVelocities.empty()) {
        VELORIN_MISUSE("[ActionCamera] PopVelocity without a PushVelocity");
        return;
    }
    customizeMode = false;
    posVelocity = posVelocities.top();
    posVelocities.pop();
}

void ActionCamera::TryShake(Vector3 source, int index) {
    // Measured from the unshaken position, so a running shake does not alter which blasts are in
    // range.
    if (Vector2::Distance(cameraPosition.xy(), source.xy()) < shakeMaxDistance) Shake(index);
}

void ActionCamera::Shake(int index) {
    if (index < 0 || index >= static_cast<int>(shakes.size())) {
        VELORIN_MISUSE("[ActionCamera] No shake of index " + std::to_string(index));
        return;
    }
    StartRoutine(Shake_Routine(shakes[static_cast<size_t>(index)]));
}

// Each shake writes only under its own token, which lets several run at once. With a duration of
// 0.4, a maxAmplitude of 0.5 and the default curve, the amplitude after 0.1 s is 0.75 * 0.5 =
// 0.375. The config is a copy, so the routine does not depend on the shakes vector.
Engine::Routine ActionCamera::Shake_Routine(ShakeConfig config) {
    Shaking token{++lastShaking_};
    shakingOffsets[token] = {};
    float st = 0;
    for (;;) {
        // During a pause neither the time nor the offset changes: the shake holds still and later
        // goes on from there.
        if (!Paused()) {
            // Checked before the division below, so a duration of 0 ends the shake at once.
            if (st >= config.duration) break;
            float amplitude = shakeCurve.Evaluate(Clamp01(st / config.duration)) * config.maxAmplitude;
            shakingOffsets[token] = Vector3(world().random().InsideUnitCircle() * amplitude);
            st += world().time().deltaTime;
        }
        co_await Engine::NextFrame{};
    }
    shakingOffsets.erase(token);
}

Vector3 ActionCamera::ShakeOffset() const {
    Vector3 sum;
    for (const auto& [token, offset] : shakingOffsets) sum += offset;
    return sum;
}

// --- queries ---

float ActionCamera::CalculateWantedZ(float speed) const {
    if (!camera_) return 0;
    float halfFov = camera_->fieldOfView * 0.5f * Engine::kDeg2Rad;
    float a = camera_->aspect();
    // Half the view's diagonal at distance d is d * tan(halfFov) * sqrt(a * a + 1), solved here
    // for d. At speed 20, a crossing time of 1.2, a 60 degree view and an aspect of 4:3 this is 24
    // / 0.962, a height of about -24.9.
    float d = halfDiagCrossingTime * speed / (std::tan(halfFov) * std::sqrt(a * a + 1));
    return -d;
}

float ActionCamera::TargetZ() const {
    const Core* c = core.Get();
    float z = mapMode ? mapZ : CalculateWantedZ(c ? c->GetRocketVelocity().Magnitude() : 0);
    // With a positive step the floor rounds away from the plane: for nearestZ -12 and zStep 5, a
    // height of -20 becomes -22.
    if (zStep != 0) z = nearestZ + zStep * std::floor((z - nearestZ) / zStep);
    z += debugZOffset;
    // std::clamp needs its bounds in order, so min and max sort them whichever of the two heights
    // is lower.
    return std::clamp(z, std::min(mapZ, nearestZ), std::max(mapZ, nearestZ));
}

float ActionCamera::GetScreenRelativeSize(const Engine::SpriteRenderer& spriteRenderer) const {
    if (!camera_) return 0;
    float height = spriteRenderer.bounds().size().y;
    float distance = Vector3::Distance(transform().position(), spriteRenderer.transform().position());
    float denominator = distance * camera_->fieldOfView;
    // The view's height is taken as distance times the field of view in radians, a small-angle
    // approximation. A sprite 1 high at distance 10 with a 60 degree view gives 57.3 / 600, about
    // 0.095.
    return denominator > 0 ? height * 57.29578f / denominator : 0;
}

Vector3 ActionCamera::GetWorldPointUnderMouse() const {
    Vector3 centre(transform().position().xy(), 0);
    if (!camera_) return centre;
    return camera_->ScreenPointToPlane(world().input().mousePosition()).value_or(centre);
}

// --- the step ---

void ActionCamera::LateUpdate() {
    const Engine::Time& time = world().time();
    const Engine::Input& input = world().input();

    if (float wheel = input.mouseScrollDelta().y; wheel != 0) {
        float step = mouseWheelZDelta * (input.GetKey(Engine::KeyCode::LeftShift) ? 2.0f : 1.0f);
        debugZOffset += step * Engine::Mathf::Sign(wheel);
        Engine::Log::Info(Engine::Format("[ActionCamera] debug z offset = {0}", debugZOffset));
    }

    float wantedZ = TargetZ();
    // While frozen, zVelocity is kept as well, so the smoothing resumes with the speed it had.
    if (!freeze) {
        float dt = mapMode || mapReturningBack ? time.unscaledDeltaTime : time.deltaTime;
        cameraPosition.z = SmoothDamp(cameraPosition.z, wantedZ, zVelocity,
                                      initialFollowTime ? startFollowTime : zFollowTime, dt);
    }
    // The slower opening follow gives way to zFollowTime once the height is within 1 unit of the
    // wanted one.
    if (std::fabs(cameraPosition.z - wantedZ) <= 1) initialFollowTime = false;

    Vector2 position = cameraPosition.xy();
    if (mapMode) {
        // The map's centre is the origin. The velocity is shared with the normal follow, so
        // switching modes does not stop the motion dead.
        position = SmoothDamp2(position, {}, posVelocity, mapPosFollowTime, time.unscaledDeltaTime);
    } else {
        Vector2 goal = TargetXY();
        float followTime = customizeFollowTime;
        if (!customizeMode) {
            float lag = Vector2::Distance(position, goal);
            // A longer lag gives a quicker follow on the default curve: a lag of 1 out of 2 gives
            // k = 0.5 and a time of 0.215 s, against 0.35 s at no lag.
            float k = posFollowMaxDistance > 0 ? Clamp01(lag / posFollowMaxDistance) : 1;
            followTime = posFollowTimeCurve.Evaluate(k);
        }
        position = SmoothDamp2(position, goal, posVelocity, followTime,
                               helpMode ? time.unscaledDeltaTime : time.deltaTime);
    }
    cameraPosition = Vector3(position, cameraPosition.z);

    // Shakes go to the transform only. In cameraPosition they would feed the next frame's
    // smoothing and make the camera drift.
    transform().SetPosition(cameraPosition + ShakeOffset());
    if (Engine::GameObject* listener = audioListener.Get())
        listener->transform().SetPosition(Vector3(position, 0));
}

void ActionCamera::OnDisable() {
    // The shake routines stop with the object: their offsets go with them.
    shakingOffsets.clear();
    // A return cut off by the disabling would leave these flags set, with nothing running to clear
    // them.
    mapReturningBack = false;
    freeze = false;
}

}  // namespace Velorin
