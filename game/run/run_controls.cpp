/*
 * Turns two successive control states into calls on the Core, then reports the newer one to the
 * tap.
 */
#include "game/run/run_controls.h"

#include "engine/world.h"
#include "game/run/core.h"

namespace Velorin {

void ApplyRunControls(Core& core, const RunControls& now, const RunControls& before) {
    if (now.thrust != before.thrust) core.ForceThrust(now.thrust);
    if (now.left != before.left) core.ForceTurnLeft(now.left);
    if (now.right != before.right) core.ForceTurnRight(now.right);
    core.ForceRotateDelta(now.stickDelta);
    // With slowMotion held over two frames and no repeat marked, the argument is false, then true.
    if (now.slowMotion) core.UseSlowMotionUlta(before.slowMotion || now.slowMotionRepeat);
    if (now.shockWave) core.UseFireUlta(before.shockWave || now.shockWaveRepeat);
    if (RunControlsTap* tap = core.world().Service<RunControlsTap>()) tap->Applied(now);
}

}  // namespace Velorin
