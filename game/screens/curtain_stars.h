#pragma once
// The curtain's star parallax: each layer drifts up (then down) at its own speed, reversing every
// timeOneDirection seconds of real time, and is back at its start each time the curtain is shown.
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"

namespace Engine {
class GameObject;
}

namespace Velorin {

class CurtainStars : public Engine::Component {
public:
    struct Paralax {
        Engine::Handle<Engine::GameObject> go;  // a star layer
        float speed = 0;                   // world units per second
    };

    // Template data.
    float timeOneDirection = 5;  // seconds
    std::vector<Paralax> paralaxes;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    std::vector<Engine::Vector3> initPositions_;  // local, by layer index
    float dir_ = 1;
    float dirTime_ = 0;
    bool missFrame_ = false;  // the first frame after the window regains focus does not move the layers
    bool hadFocus_ = true;
};

}  // namespace Velorin
