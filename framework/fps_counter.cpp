/*
 * Counts frames and unscaled seconds, then shows their truncated ratio: 31 frames in 0.51 seconds
 * give 60.
 */
#include "framework/fps_counter.h"

#include "engine/format.h"
#include "engine/ui/label.h"
#include "engine/world.h"

namespace Framework {

void FPSCounter::Update() {
    frames += 1;
    t += world().time().unscaledDeltaTime;
    if (t <= updateInterval) return;
    if (fps) fps->SetText(Engine::Format("FPS:{0}", static_cast<int32_t>(static_cast<float>(frames) / t)));
    t = 0;
    frames = 0;
}

}  // namespace Framework
