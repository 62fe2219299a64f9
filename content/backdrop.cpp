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
    kept.insert(kept.begin(), {width, height, seed, Art::MakeSkyLight(width, height, seed)});
    if (kept.size() > kKeptPictures) kept.pop_back();
    return kept.front().picture;
}

}  // namespace

void Backdrop::Draw(const Engine::RenderContext& ctx) {
    const int width = ctx.camera.pixelWidth(), height = ctx.camera.pixelHeight();
    if (width <= 0 || height <= 0) return;
    const double now = world().time().unscaledTime;
    if (width != seenWidth_ || height != seenHeight_) {
        seenWidth_ = width;
        seenHeight_ = height;
        seenSince_ = now;
    }
    // A layer's texels, as many as cover the output.
    const int divisor = std::max(1, resolutionDivisor);
    const int wanted[2] = {(width + divisor - 1) / divisor, (height + divisor - 1) / divisor};
    auto fits = [&] { return picture_->pixelRect.width == wanted[0] && picture_->pixelRect.height == wanted[1]; };
    if (!picture_ || !fits()) {
        // A size seen before is at hand at once; a new one waits until a resize has stopped.
        if (auto known = FindKept(wanted[0], wanted[1], seed)) picture_ = std::move(known);
        else if (!picture_ || now - seenSince_ >= kSettleSeconds) picture_ = MakeKept(wanted[0], wanted[1], seed);
    }
    const auto pw = static_cast<float>(picture_->pixelRect.width), ph = static_cast<float>(picture_->pixelRect.height);
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    float x0 = 0, x1 = pw * static_cast<float>(divisor), y0 = h - ph * static_cast<float>(divisor), y1 = h;
    if (!fits()) {
        // An old picture standing in, scaled to cover: centred on whole pixels, rounded outwards so that
        // no rounding leaves an edge uncovered.
        const float scale = std::max(w / pw, h / ph);
        x0 = std::floor((w - pw * scale) / 2), x1 = std::ceil((w + pw * scale) / 2);
        y0 = std::floor((h - ph * scale) / 2), y1 = std::ceil((h + ph * scale) / 2);
    }
    // Otherwise from the output's top-left corner, where a layer's texels start.
    Engine::Vertex quad[4];
    ScreenQuad(*picture_, {x0, y0, x1 - x0, y1 - y0}, Engine::Color::White(), quad);
    ctx.list.AddQuad(picture_->texture.get(), Engine::BlendMode::Alpha, quad, ctx.Style(material.get()));
}

}  // namespace Content
