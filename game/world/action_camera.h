#pragma once
// The game's perspective camera over the play plane (z = 0, seen from negative z). It follows the target
// the run keeps ahead of the rocket, pulls back as the rocket speeds up (so that half the view's diagonal
// is what the rocket covers in halfDiagCrossingTime), shows the whole map in map mode, eases back from the
// map after every restart, and adds short shakes for hits and nearby blasts.
//
// Each frame, in LateUpdate (after the frame's updates and routines):
//   1. the development zoom (mouse wheel)
//   2. the wanted height: from the rocket's speed, or mapZ in map mode; quantized by zStep, offset by the
//      development zoom and clamped to [mapZ, nearestZ]
//   3. the height smoothed towards it, unless frozen (real time in map mode and while returning from it)
//   4. the position smoothed towards the target, or the map's centre in map mode
//   5. the camera placed there plus every running shake; the audio listener under it, unshaken
// Modes: map mode (the in-game UI), returning from the map (a routine: 0.6 s frozen, then 2 ·
// mapPosFollowTime descending on real time), help mode (position on real time), customize mode (its own
// follow time and a saved position-smoothing state). Map mode wins over customize mode.
#include <cstdint>
#include <map>
#include <stack>
#include <vector>

#include "engine/curve.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/routine.h"
#include "game/rich_notified.h"

namespace Engine {
class Camera;
class GameObject;
class SpriteRenderer;
}  // namespace Engine

namespace Velorin {

class Core;

class ActionCamera : public RichNotified {
public:
    struct ShakeConfig {
        float duration = 0.3f;      // seconds
        float maxAmplitude = 0.3f;  // world units
    };
    // Identifies one running shake.
    struct Shaking {
        uint64_t id = 0;
        bool operator<(const Shaking& o) const { return id < o.id; }
    };

    // --- scene tuning (z values are negative: the camera looks along +z at the plane) ---
    float nearestZ = -12;   // the closest height
    float farestZ = -30;
    float mapZ = -60;       // the map overview; also the farthest height the camera takes
    float startZ = -45;     // where a new map is first shown from
    float zStep = 0;        // quantum of the height; 0: continuous
    float halfDiagCrossingTime = 1.2f;
    float fov = 60;  // informative: the camera's own field of view is the one used
    float zFollowTime = 0.6f;
    float startFollowTime = 1.5f;
    float mapPosFollowTime = 0.34f;
    Engine::AnimationCurve posFollowTimeCurve = Engine::AnimationCurve::Linear(0, 0.35f, 1, 0.08f);  // of the lag
    float posFollowMaxDistance = 2;  // lag that maps to 1 on the curve
    float shakeMaxDistance = 2;      // blasts closer than this to the camera's centre shake it
    Engine::Handle<Engine::GameObject> target;
    Engine::Handle<Engine::GameObject> audioListener;
    float wasdSpeed = 10;  // informative
    float mouseWheelZDelta = 1;
    std::vector<ShakeConfig> shakes{{0.6f, 0.8f}, {0.4f, 0.5f}, {0.25f, 0.25f}};
    Engine::AnimationCurve shakeCurve = Engine::AnimationCurve::Linear(0, 1, 1, 0);
    float customizeFollowTime = 1;

    // --- state ---
    Engine::Handle<Core> core;  // among the parents, found at creation when not set
    Engine::Vector2 posVelocity;
    float zVelocity = 0;
    float debugZOffset = 0;
    bool mapMode = false, helpMode = false, mapReturningBack = false, freeze = false;
    Engine::Vector3 cameraPosition;  // the smoothed position, before shakes
    std::stack<Engine::Vector2> posVelocities;
    bool initialFollowTime = true;
    Engine::RoutineHandle returningBack;
    std::map<Shaking, Engine::Vector3> shakingOffsets;
    bool customizeMode = false;

    float NearestZ() const { return nearestZ; }
    float FarestZ() const { return farestZ; }
    // The camera on the same object (found at creation when not set).
    Engine::Camera* Camera() const { return camera_; }
    void SetCamera(Engine::Camera* camera) { camera_ = camera; }

    // Over the target at the current height; modes and smoothing states cleared.
    void Restart();
    // The height at once; cameraPosition follows.
    void SetNearestZ();
    void SetFarestZ();
    void SetMapZ();
    void SetStartZ();
    // Stops a return from the map in progress.
    void SetMapMode(bool on);
    // (Re)starts the return from the map.
    void SetReturningBack();
    void SetHelpMode(bool on);
    // Customize mode on, with a fresh position-smoothing state; PopVelocity puts the saved one back.
    void PushVelocity();
    void PopVelocity();
    // Shakes when the source lies within shakeMaxDistance of the camera's centre, in the plane.
    void TryShake(Engine::Vector3 source, int index);
    // Starts a shake of the kind (an index into shakes); shakes overlap and add up.
    void Shake(int index);

    // The height from which half the view's diagonal equals speed · halfDiagCrossingTime (negative).
    float CalculateWantedZ(float speed) const;
    // The sprite's height as a fraction of the screen's; 0 without a camera.
    float GetScreenRelativeSize(const Engine::SpriteRenderer& spriteRenderer) const;
    // The point of the plane under the pointer; the camera's centre on the plane when it looks away.
    Engine::Vector3 GetWorldPointUnderMouse() const;
    // The sum of every running shake.
    Engine::Vector3 ShakeOffset() const;

    void OnEnabledInStage() override;

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void SetZ(float z);
    bool Paused() const;
    float TargetZ() const;
    Engine::Vector2 TargetXY() const;
    Engine::Routine ReturningBack_Routine();
    Engine::Routine Shake_Routine(ShakeConfig config);

    Engine::Camera* camera_ = nullptr;
    uint64_t lastShaking_ = 0;
};

}  // namespace Velorin
