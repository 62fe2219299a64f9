/*
 * Draws the star field as ready-made triangles in screen pixels. Draw rebuilds them through Place
 * only when the output's size or the seed changes; otherwise it submits the stored batches again.
 * Quads that share a texture and a blend mode go into one batch, which keeps the number of draws
 * small.
 */
#include "content/sky_stars.h"

#include <algorithm>
#include <cmath>

#include "content/art/art.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"

namespace Content {

void SkyStars::Place(int width, int height) {
    width_ = width;
    height_ = height;
    placedSeed_ = seed;
    batches_.clear();
    if (!sprites_[0]) {
        const char* names[4] = {"Star_1", "Star_2", "Star_3", "Glow"};
        for (int i = 0; i < 4; ++i) sprites_[i] = Art::Get("Sky", names[i]);
    }
    // With a picture missing nothing is drawn. The size and seed are already noted, so this is not
    // tried again every frame.
    if (std::any_of(std::begin(sprites_), std::end(sprites_), [](const auto& s) { return !s; })) return;
    auto add = [&](const Engine::Sprite& sprite, Engine::BlendMode blend, Engine::Vector2 centre, Engine::Color tint) {
        const Engine::Bitmap* texture = sprite.texture.get();
        auto it = std::find_if(batches_.begin(), batches_.end(),
                               [&](const Batch& b) { return b.texture == texture && b.blend == blend; });
        Batch& b = it != batches_.end() ? *it : batches_.emplace_back(Batch{texture, blend, {}, {}});
        // The pictures are of odd size: their middle texel on the pixel's, every texel on a pixel.
        const float x0 = std::floor(centre.x) + 0.5f - sprite.pixelRect.width / 2;
        // A centre of 100.3 and a height of 5 give 100 + 0.5 - 2.5 = 98, a whole pixel.
        const float y0 = std::floor(centre.y) + 0.5f - sprite.pixelRect.height / 2;
        Engine::Vertex quad[4];
        ScreenQuad(sprite, {x0, y0, sprite.pixelRect.width, sprite.pixelRect.height}, tint, quad);
        const int first = static_cast<int>(b.vertices.size());
        b.vertices.insert(b.vertices.end(), std::begin(quad), std::end(quad));
        for (int i : {0, 1, 2, 2, 3, 0}) b.indices.push_back(first + i);
    };
    const std::vector<Art::SkyStar> stars = Art::SkyStars(width, height, seed);
    // All glows come first, so that their batches are listed before those of the stars.
    for (const Art::SkyStar& star : stars)
        if (star.glows) add(*sprites_[3], Engine::BlendMode::Additive, star.center, star.tint.WithAlpha(Art::kSkyGlowAlpha));
    // Sizes run from 1 to 3 and the pictures from 0; the fourth picture is the glow.
    for (const Art::SkyStar& star : stars)
        add(*sprites_[star.size - 1], Engine::BlendMode::Alpha, star.center, star.tint);
}

void SkyStars::Draw(const Engine::RenderContext& ctx) {
    const int width = ctx.camera.pixelWidth(), height = ctx.camera.pixelHeight();
    if (width <= 0 || height <= 0) return;
    if (width != width_ || height != height_ || seed != placedSeed_) Place(width, height);
    for (const Batch& b : batches_) ctx.list.Add(b.texture, b.blend, b.vertices, b.indices, ctx.Style(material.get()));
}

}  // namespace Content
