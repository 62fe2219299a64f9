#pragma once
// The deep sky's stars, drawn over its light at the output's own resolution, texel for pixel: sharp
// points that a magnified picture would blur. They are placed for the output's size, as in a painted
// picture of the sky of that size and seed, each on a pixel's centre.
#include <memory>
#include <vector>

#include "content/sky_part.h"

namespace Engine {
struct Sprite;
}  // namespace Engine

namespace Content {

class SkyStars : public SkyPart {
public:
    void Draw(const Engine::RenderContext& context) override;

private:
    // The stars of one output size, by picture, so that they go to the device in few batches.
    struct Batch {
        const Engine::Bitmap* texture;
        Engine::BlendMode blend;
        std::vector<Engine::Vertex> vertices;
        std::vector<int> indices;
    };
    void Place(int width, int height);

    std::shared_ptr<Engine::Sprite> sprites_[4];  // "Star_1" to "Star_3", "Glow"
    std::vector<Batch> batches_;                  // the glows first, under every star
    int width_ = 0, height_ = 0;
    uint32_t placedSeed_ = 0;
};

}  // namespace Content
