#pragma once
// How many screen pixels one canvas unit covers. With ScaleWithScreenSize the canvas keeps a reference
// resolution: the scale is the geometric blend of width and height ratios (match 0: width, 1: height).
#include "engine/component.h"
#include "engine/math.h"
#include "engine/render/renderer.h"

namespace Engine {

class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1;  // ConstantPixelSize
    Vector2 referenceResolution{800, 600};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;

    float ScaleFor(ScreenSize screen) const;
};

}  // namespace Engine
