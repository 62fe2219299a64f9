#pragma once
// What the rocket asks of the badges that travel with it ("WorldRocketHUD" implements it): they wear the
// skin's picture, present it when a skin is put on, hide for the rocket's death and show a paralysis.
namespace Engine {
class SpriteRenderer;
}

namespace Velorin {

class RocketBadges {
public:
    virtual ~RocketBadges() = default;
    // Every badge image takes the renderer's sprite and size.
    virtual void SetSprite(const Engine::SpriteRenderer& spriteRenderer) = 0;
    virtual void Present() = 0;
    virtual void Hide() = 0;
    virtual void Paralyze() = 0;
    virtual void Unparalyze() = 0;
};

}  // namespace Velorin
