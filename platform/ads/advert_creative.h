#pragma once
// The embedded network's adverts: made-up products, each a picture painted by code with its texts.
// Painting takes a moment, so the network paints while an advert loads, on its own thread.
#include <string>

#include "engine/color.h"
#include "platform/store_ui/pixel_picture.h"

namespace Platform {

struct AdvertCreative {
    PixelPicture picture{1, 1};
    std::string brand;
    std::string tagline;
    std::string action;  // the call to action's caption
    Engine::Color accent;
};

constexpr int kAdvertProducts = 3;
// The advert of product index % kAdvertProducts, painted width x height.
AdvertCreative PaintAdvert(int product, int width = 360, int height = 640);

}  // namespace Platform
