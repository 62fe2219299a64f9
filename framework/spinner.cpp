/*
 * Sets a starting angle on enable, then leaves the turning to an endless routine.
 */
#include "framework/spinner.h"

#include <cmath>

#include "engine/random.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"

namespace Framework {

void Spinner::OnEnable() {
    Engine::Transform& t = spinnerRt ? spinnerRt->transform() : transform();
    t.SetLocalAngle(0);
    // A zero step would divide by zero. With a step of 30 there are 12 steps, and a draw of 3
    // starts at -90 degrees.
    if (angleStep != 0) {
        int steps = static_cast<int>(std::lround(360.0f / angleStep));
        t.SetLocalAngle(-angleStep * static_cast<float>(world().random().Range(0, steps)));
    }
    StartRoutine(Spin_Routine());
}

Engine::Routine Spinner::Spin_Routine() {
    for (;;) {
        co_await Engine::RealSeconds{stepTimeDelta};
        Engine::Transform& t = spinnerRt ? spinnerRt->transform() : transform();
        t.SetLocalAngle(t.localAngle() - angleStep);
    }
}

}  // namespace Framework
