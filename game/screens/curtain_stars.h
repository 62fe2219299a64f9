#pragma once
// The curtain's star parallax: each layer drifts up (then down) at its own speed, reversing every
// timeOneDirection seconds of real time, and is back at its start each time the curtain is shown.
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace Engine {
class GameObject;
}

namespace Velorin {

class CurtainStars : public Engine::Component {
public:
    struct Paralax {
        Engine::GameObject* go = nullptr;  // a star layer
        float speed = 0;                   // world units per second
    };

    // Template data.
    float timeOneDirection = 5;  // seconds
    std::vector<Paralax> paralaxes;

    // The program tells of focus changes: the first frame after focus returns does not move the layers
    // (it would carry the whole time away).
    void OnApplicationFocus(bool hasFocus);

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    std::vector<Engine::Vector3> initPositions_;  // local, by layer index
    float dir_ = 1;
    float dirTime_ = 0;
    bool missFrame_ = false;
};

}  // namespace Velorin
