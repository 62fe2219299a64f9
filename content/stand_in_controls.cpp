#include "content/stand_in_controls.h"

#include "engine/input/key_code.h"
#include "engine/world.h"
#include "framework/director.h"
#include "game/data/player_profile.h"
#include "game/run/core.h"

namespace Content {

Velorin::Core* StandInControls::TheCore() {
    if (!core_)
        if (const Framework::Director* director = Framework::Director::Of(world()))
            core_ = director->Get<Velorin::Core>("Core");
    return core_.Get();
}

void StandInControls::Update() {
    Velorin::Core* core = TheCore();
    if (!core) return;
    const Engine::Input& input = world().input();
    using Engine::KeyCode;
    bool thrust = input.GetKey(KeyCode::Space) || input.GetKey(KeyCode::UpArrow) || input.touchCount() > 0;
    if (thrust != thrust_) core->ForceThrust(thrust);
    thrust_ = thrust;
    if (input.GetKeyDown(KeyCode::A)) core->UseSlowMotionUlta(false);
    if (input.GetKeyDown(KeyCode::D)) core->UseFireUlta(false);

    const bool left = input.GetKey(KeyCode::LeftArrow), right = input.GetKey(KeyCode::RightArrow);
    // Only the changes are sent, so that other controls may fly the rocket too.
    const bool turning = left || right;
    if (!turning && !turning_) return;
    turning_ = turning;
    const Velorin::PlayerProfile* profile = core->playerProfile.get();
    const bool onRight = profile && profile->turnControlsOnRight;
    if (profile && profile->stickOn) {
        // The flight mirrors a stick's turn for controls on the right: undo that for the arrows.
        float turn = (left ? 1.0f : 0.0f) - (right ? 1.0f : 0.0f);
        float degrees = turn * core->GetMaxAngleSpeed() * world().time().deltaTime;
        core->ForceRotateDelta(onRight ? -degrees : degrees);
        return;
    }
    // The left arrow is "TurnLeft" with the controls on the right, "TurnRight" with them on the left.
    core->ForceTurnLeft(onRight ? left : right);
    core->ForceTurnRight(onRight ? right : left);
}

void BuildStandInControls(Engine::GameObject& go) { go.AddComponent<StandInControls>(); }

}  // namespace Content
