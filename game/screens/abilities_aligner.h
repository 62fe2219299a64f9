#pragma once
// Lays the offer strip's parameter bars out beside the ulta icons (a layout tool the scene calls when it
// is built or resized): each bar points from the centre at its icon, and each parameter icon copies its
// ulta icon's fill and colour.
#include <vector>

#include "engine/component.h"

namespace Engine {
class Image;
class RectTransform;
}  // namespace Engine

namespace Velorin {

class AbilitiesAligner : public Engine::Component {
public:
    struct IconsBundle {
        Engine::RectTransform* ultaIcon = nullptr;  // all in its own subtree
        Engine::Image* ultaIconFillImage = nullptr;
        Engine::Image* ultaIconDiffImage = nullptr;
        Engine::RectTransform* paramIcon = nullptr;
        Engine::RectTransform* paramParam = nullptr;  // the bar
        Engine::Image* paramIconFillImage = nullptr;
        Engine::Image* paramIconDiffImage = nullptr;
    };
    std::vector<IconsBundle> icons;
    float iconsOffset = 50, paramsStartOffset = 30, paramsLength = 100, paramsWidth = 10;

    // Each parameter icon out along its ulta icon's direction past the bar's end; each bar from
    // paramsStartOffset along its own direction, sized (paramsLength, paramsWidth) and turned at its icon.
    void UpdateAngle();
    // The parameter icons take their ulta icons' fill and colour, difference images included.
    void UpdateFillDiff();
};

}  // namespace Velorin
