#pragma once
// A bar that compares one multiplier of two skins in the rocket HUD: the white bar fills to the smaller of
// the current skin's and the tried skin's value, the colour bar to the larger, green when the tried one
// is better, red otherwise. A multiplier of 2 fills a bar; the fills glide on real time.
#include <string>

#include "engine/color.h"
#include "engine/component.h"
#include "engine/handle.h"

namespace Engine {
class Image;
}

namespace Velorin {

class Param : public Engine::Component {
public:
    // Which multiplier: "h" health, "s" maxSpeed, "a" acceleration, "t" turn, "r" reaper, "b" bullet,
    // "sw" shockWave, "f" forsage, "sm" slowMotion, "sh" shield.
    std::string id;
    Engine::Handle<Engine::Image> colorImage, whiteImage;  // filled images
    float smoothTime = 0.1f;
    Engine::Color better = Engine::Color(0.35f, 0.9f, 0.45f), worse = Engine::Color(1, 0.35f, 0.35f);

    float current = 0, possible = 0;
    float colorTarget = 0, whiteTarget = 0;
    float colorVelocity = 0, whiteVelocity = 0;

    const std::string& Id() const { return id; }
    // Both bars head for the current skin's value.
    void SetCurrent(float coef);
    void SetPossible(float coef);
    // Both bars at their targets at once.
    void Flush();

protected:
    void Update() override;
};

}  // namespace Velorin
