#pragma once
// The deep sky's light, behind everything: a dark gradient and nebulae, smooth enough to be made at a
// fraction of the output's resolution (resolutionDivisor) and drawn into a layer of that size, texel for
// texel, which then takes the place of the frame. Its stars are drawn sharp by SkyStars. The picture is
// made for the output's size; while a window is being resized the last one is stretched to cover until
// the size has settled.
#include <memory>

#include "content/sky_part.h"

namespace Engine {
struct Sprite;
}  // namespace Engine

namespace Content {

class Backdrop : public SkyPart {
public:
    // Unscaled seconds an output size must hold before a picture of that size is made.
    static constexpr double kSettleSeconds = 0.3;

    // The picture drawn last; null before the first frame drawn.
    const Engine::Sprite* picture() const { return picture_.get(); }

    bool CoversOutput() const override { return true; }
    void Draw(const Engine::RenderContext& context) override;

private:
    std::shared_ptr<Engine::Sprite> picture_;
    int seenWidth_ = 0, seenHeight_ = 0;  // the output in the last frame drawn
    double seenSince_ = 0;                // unscaled time that output was first drawn
};

}  // namespace Content
