#include "content/backdrop.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/art/art.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/world.h"

namespace Content {
namespace {

// A window dragged to many sizes would otherwise keep a picture of each.
constexpr size_t kKeptPictures = 4;

struct Kept {
    int width, height;
    uint32_t seed;
    std::shared_ptr<Engine::Sprite> picture;
};

// The art is the same for every game of the process, and making it costs far more than a look-up; like
// the sprite sets, it is made and used on the main thread only. The most recently used first.
std::vector<Kept>& Pictures() {
    static std::vector<Kept> pictures;
    return pictures;
}

std::shared_ptr<Engine::Sprite> FindKept(int width, int height, uint32_t seed) {
    std::vector<Kept>& kept = Pictures();
    auto it = std::find_if(kept.begin(), kept.end(),
                           [&](const Kept& k) { return k.width == width && k.height == height && k.seed == seed; });
    if (it == kept.end()) return nullptr;
    std::rotate(kept.begin(), it, it + 1);
    return kept.front().picture;
}

// Made once for the process while it is among the sizes used last.
std::shared_ptr<Engine::Sprite> MakeKept(int width, int height, uint32_t seed) {
    std::vector<Kept>& kept = Pictures();
    kept.insert(kept.begin(), {width, height, seed, Art::MakeSpaceBackground(width, height, seed)});
    if (kept.size() > kKeptPictures) kept.pop_back();
    return kept.front().picture;
}

}  // namespace

void Backdrop::Start() {
    // Looked for once: a search of the whole world every frame would cost more than the picture.
    if (!camera) camera = Engine::Camera::Main(world());
}

Engine::Bounds Backdrop::bounds() const {
    const Engine::Camera* cam = camera.Get();
    if (!cam) return {transform().position(), {}};
    Engine::Vector3 at = cam->transform().position();
    return {{at.x, at.y, at.z + distance}, {}};
}

void Backdrop::Draw(const Engine::RenderContext& ctx) {
    const int width = ctx.camera.pixelWidth(), height = ctx.camera.pixelHeight();
    if (width <= 0 || height <= 0) return;
    const double now = world().time().unscaledTime;
    if (width != seenWidth_ || height != seenHeight_) {
        seenWidth_ = width;
        seenHeight_ = height;
        seenSince_ = now;
    }
    auto fits = [&] { return picture_->pixelRect.width == width && picture_->pixelRect.height == height; };
    if (!picture_ || !fits()) {
        // A size seen before is at hand at once; a new one waits until a resize has stopped.
        if (auto known = FindKept(width, height, seed)) picture_ = std::move(known);
        else if (!picture_ || now - seenSince_ >= kSettleSeconds) picture_ = MakeKept(width, height, seed);
    }
    const auto pw = static_cast<float>(picture_->pixelRect.width), ph = static_cast<float>(picture_->pixelRect.height);
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    // Scaled to cover only while an old picture stands in; otherwise exactly 1 at offset 0.
    const float scale = fits() ? 1 : std::max(w / pw, h / ph);
    // Centred on whole pixels, rounded outwards so that no rounding leaves an edge uncovered.
    const float x0 = std::floor((w - pw * scale) / 2), x1 = std::ceil((w + pw * scale) / 2);
    const float y0 = std::floor((h - ph * scale) / 2), y1 = std::ceil((h + ph * scale) / 2);
    const Engine::Rect uv = picture_->uv();
    const float u0 = uv.x, u1 = uv.x + uv.width, vTop = uv.y, vBottom = uv.y + uv.height;
    const Engine::Color white = Engine::Color::White();
    const Engine::Vertex quad[4] = {{{x0, y0}, white, {u0, vBottom}},
                                    {{x1, y0}, white, {u1, vBottom}},
                                    {{x1, y1}, white, {u1, vTop}},
                                    {{x0, y1}, white, {u0, vTop}}};
    ctx.list.AddQuad(picture_->texture.get(), Engine::BlendMode::Alpha, quad, ctx.Style(material.get()));
}

}  // namespace Content
