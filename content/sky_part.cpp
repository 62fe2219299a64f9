#include "content/sky_part.h"

#include "engine/render/camera.h"
#include "engine/world.h"

namespace Content {

void SkyPart::Start() {
    // Looked for once: a search of the whole world every frame would cost more than the drawing.
    if (!camera) camera = Engine::Camera::Main(world());
}

Engine::Bounds SkyPart::bounds() const {
    const Engine::Camera* cam = camera.Get();
    if (!cam) return {transform().position(), {}};
    Engine::Vector3 at = cam->transform().position();
    return {{at.x, at.y, at.z + distance}, {}};
}

}  // namespace Content
