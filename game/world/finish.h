#pragma once
// A marker whose glow and sparks show whether it is open: open while its object is enabled.
#include "engine/color.h"
#include "engine/component.h"

namespace Engine {
class ParticleSystem;
class SpriteRenderer;
}  // namespace Engine

namespace Velorin {

class Finish : public Engine::Component {
public:
    Engine::Color closedColor = Engine::Color::White();
    Engine::Color openColor = Engine::Color::White();
    Engine::ParticleSystem* ps = nullptr;       // in its own subtree
    Engine::SpriteRenderer* glowSr = nullptr;   // in its own subtree

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Velorin
