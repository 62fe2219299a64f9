#pragma once
// What the UFO asks of the health badge that follows it (WorldUfoHUD implements it): when the UFO puts on
// a picture, every image of the badge shows the same one.
#include <memory>

namespace Engine {
struct Sprite;
}

namespace Velorin {

class UfoPictureHolder {
public:
    virtual ~UfoPictureHolder() = default;
    virtual void SetSprite(const std::shared_ptr<Engine::Sprite>& sprite) = 0;
};

}  // namespace Velorin
