#include "content/sky_part.h"

#include "engine/render/camera.h"
#include "engine/render/sprite.h"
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

void SkyPart::ScreenQuad(const Engine::Sprite& sprite, Engine::Rect pixels, Engine::Color tint,
                         Engine::Vertex (&quad)[4]) {
    // Texture rows run from the top, the output's from the bottom.
    const Engine::Rect uv = sprite.uv();
    const float u0 = uv.x, u1 = uv.x + uv.width, vTop = uv.y, vBottom = uv.y + uv.height;
    quad[0] = {{pixels.xMin(), pixels.yMin()}, tint, {u0, vBottom}};
    quad[1] = {{pixels.xMax(), pixels.yMin()}, tint, {u1, vBottom}};
    quad[2] = {{pixels.xMax(), pixels.yMax()}, tint, {u1, vTop}};
    quad[3] = {{pixels.xMin(), pixels.yMax()}, tint, {u0, vTop}};
}

}  // namespace Content
