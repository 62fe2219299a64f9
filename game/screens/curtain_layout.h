#pragma once
// Fits the curtain to any screen, from a tall phone (9:21) to a short landscape window. Its parts have two
// places each: one on a tall reference rectangle, one on a wide one. The canvas always holds the whole
// reference (its scaler expands), and the arrangement that shows the parts larger is used. The layers
// that must fill the screen (deep space, the star field, the sweeping bars) are scaled uniformly until
// they cover it, so stars stay round in any window.
//
// Lifecycle:
//   1. Awake       takes the canvas scaler and the bars' home places
//   2. OnEnable    arranges for the screen of the moment
//   3. LateUpdate  arranges again when the screen has changed; once it has kept its size for a moment,
//                  deep space is painted again for the new shape if it was made for a very different one
#include <functional>
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/render/renderer.h"

namespace Engine {
class CanvasScaler;
class Image;
class RectTransform;
struct Sprite;
}  // namespace Engine

namespace Framework {
class AnimatedBars;
}

namespace Velorin {

class CurtainLayout : public Engine::Component {
public:
    // A rectangle anchored at one point of the canvas.
    struct Place {
        Engine::Vector2 anchor{0.5f, 0.5f};
        Engine::Vector2 position;
        Engine::Vector2 size;
    };
    struct Part {
        Engine::RectTransform* rt = nullptr;
        Place tall, wide;
    };
    // A layer that fills the area of `size` canvas units about its centre.
    struct Cover {
        Engine::RectTransform* rt = nullptr;
        Engine::Vector2 size;
    };

    // Template data.
    Engine::Vector2 tallReference{1080, 1920};
    Engine::Vector2 wideReference{1200, 1080};
    std::vector<Part> parts;
    std::vector<Cover> covers;
    Framework::AnimatedBars* bars = nullptr;  // their field is scaled until the bars at home cover the canvas
    Engine::Image* space = nullptr;           // deep space, scaled to cover keeping its picture's shape
    // Paints deep space for a screen of that many pixels.
    std::function<std::shared_ptr<Engine::Sprite>(Engine::ScreenSize)> paintSpace;
    float repaintAfter = 0.3f;  // real seconds a new screen size must last before space is painted again

    // Lays the curtain out for a screen of that many pixels.
    void Arrange(Engine::ScreenSize screen);
    bool wide() const { return wide_; }
    // The canvas in units for the arrangement in force.
    Engine::Vector2 canvasSize() const { return canvasSize_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    float BarsScale(Engine::Vector2 canvas) const;
    void FitSpace(Engine::Vector2 canvas);
    bool SpaceShapeIsOff(Engine::ScreenSize screen) const;

    Engine::CanvasScaler* scaler_ = nullptr;
    std::vector<Engine::Vector2> barHomes_;
    Engine::ScreenSize arranged_;
    Engine::ScreenSize painted_;  // the screen deep space was last painted for
    Engine::Vector2 canvasSize_;
    bool wide_ = false;
    float steadyFor_ = 0;  // real seconds the screen has kept its size
};

}  // namespace Velorin
