#include "content/backdrop.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/world.h"

namespace Content {

void Backdrop::Start() {
    // Looked for once: a search of the whole world every frame would cost more than the picture.
    if (!camera) camera = Engine::Camera::Main(world());
}

void Backdrop::LateUpdate() {
    Engine::Camera* cam = camera.Get();
    auto* picture = GetComponent<Engine::SpriteRenderer>();
    if (!cam || !picture) return;
    Engine::Vector3 at = cam->transform().position();
    transform().SetPosition({at.x, at.y, at.z + distance});
    float height = 2 * distance * std::tan(cam->fieldOfView * 0.5f * Engine::kDeg2Rad);
    float aspect = cam->aspect();
    // A little larger than the view, so that a shake never shows its edge.
    picture->size = {height * aspect * 1.04f, height * 1.04f};
}

}  // namespace Content
