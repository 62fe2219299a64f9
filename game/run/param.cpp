/*
 * Turns two multipliers into fill targets for a colour image and a white one. SetCurrent and
 * SetPossible store targets, Update moves the fills there over several frames, and Flush skips the
 * glide. SetCurrent resets both targets, so it goes before SetPossible, which compares with
 * current.
 */
#include "game/run/param.h"

#include <algorithm>

#include "engine/math.h"
#include "engine/ui/image.h"
#include "engine/world.h"

namespace Velorin {
namespace {

// A multiplier of 2 fills the bar.
constexpr float kFill = 0.5f;

void Glide(Engine::Image* bar, float target, float& velocity, float smoothTime, float dt) {
    if (!bar || Engine::Mathf::Approximately(bar->fillAmount, target)) return;
    bar->fillAmount = Engine::Mathf::SmoothDamp(bar->fillAmount, target, velocity, smoothTime, dt);
}

}  // namespace

void Param::SetCurrent(float coef) { current = colorTarget = whiteTarget = coef * kFill; }

void Param::SetPossible(float coef) {
    // With current at 1.0 and 1.5 tried, 0.5 meets 0.75: colour fills to 0.75 in better, white to
    // 0.5. Equal values take worse.
    possible = coef * kFill;
    if (Engine::Image* bar = colorImage.Get()) bar->color = current < possible ? better : worse;
    colorTarget = std::max(current, possible);
    whiteTarget = std::min(current, possible);
}

void Param::Flush() {
    if (Engine::Image* bar = colorImage.Get()) bar->fillAmount = colorTarget;
    if (Engine::Image* bar = whiteImage.Get()) bar->fillAmount = whiteTarget;
}

void Param::Update() {
    const float dt = world().time().unscaledDeltaTime;
    Glide(colorImage.Get(), colorTarget, colorVelocity, smoothTime, dt);
    Glide(whiteImage.Get(), whiteTarget, whiteVelocity, smoothTime, dt);
}

}  // namespace Velorin
