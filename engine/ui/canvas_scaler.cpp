/*
 * Works out the screen pixels per canvas unit, answering 1 where sizes or a fixed factor are not
 * positive, so that Canvas can divide by it.
 */
#include "engine/ui/canvas_scaler.h"

#include <cmath>

namespace Engine {

float CanvasScaler::ScaleFor(ScreenSize screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.width <= 0 || screen.height <= 0)
        return 1;
    float rx = screen.width / referenceResolution.x, ry = screen.height / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand: return std::min(rx, ry);
        case ScreenMatchMode::Shrink: return std::max(rx, ry);
        case ScreenMatchMode::MatchWidthOrHeight: break;
    }
    float t = Mathf::Clamp01(matchWidthOrHeight);
    // Blending logarithms lets opposite ratios cancel: 2 and 0.5 at t = 0.5 give 1, where a plain
    // mean would give 1.25.
    return std::exp2(Mathf::LerpUnclamped(std::log2(rx), std::log2(ry), t));
}

}  // namespace Engine
