/*
 * Swings the arrow around the position stored in Awake; each frame computes from that rest
 * position, so offsets do not add up.
 */
#include "game/screens/play_button.h"

#include <cmath>

#include "engine/ui/rect_transform.h"
#include "engine/world.h"

namespace Velorin {

void PlayButton::Awake() {
    if (arrowRt) rest_ = arrowRt->anchoredPosition();
}

void PlayButton::Update() {
    t_ += world().time().deltaTime;
    if (arrowRt)
        arrowRt->SetAnchoredPosition(
            {rest_.x + std::sin(2 * Engine::kPi * periodsPerSecond * t_) * amplitude, rest_.y});
}

}  // namespace Velorin
