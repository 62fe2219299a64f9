#include "game/world/timer.h"

#include <cmath>
#include <string>

#include "engine/math.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/world.h"
#include "framework/button.h"

namespace Velorin {

void Timer::Init(float time) {
    seconds = t = time;
    prevIntT = 0;
}

void Timer::OnEnable() {
    t = seconds;
    prevIntT = 0;
}

void Timer::Update() {
    // Seconds left rounded up: a countdown of 3 s starts at 3 (trunc(t + 1) would show 4 for its first frame).
    auto n = static_cast<int32_t>(std::ceil(t));
    if (prevIntT != 0 && n != prevIntT)
        if (Framework::Button* button = timerButton.Get()) button->Jellify(1);
    if (Engine::Label* label = timerLabel.Get()) label->SetText(std::to_string(n));
    prevIntT = n;
    t -= world().time().deltaTime;
    if (Engine::Image* fill = fillImage.Get()) fill->fillAmount = seconds > 0 ? Engine::Mathf::Clamp01(t / seconds) : 0;
}

}  // namespace Velorin
