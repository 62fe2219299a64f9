/*
 * Builds two small white bitmaps whose alpha carries the shape. Each is made on the first call and
 * shared through a function-local static, so writing to its pixels would change it for every user.
 */
#include "engine/render/default_textures.h"

#include <cmath>

#include "engine/math.h"

namespace Engine::DefaultTextures {

std::shared_ptr<Bitmap> SoftDisc() {
    static std::shared_ptr<Bitmap> disc = [] {
        const int n = 64;
        auto b = std::make_shared<Bitmap>(n, n);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
                float r = std::sqrt(dx * dx + dy * dy);
                float a = Mathf::Clamp01(1 - r);
                // Smoothstep flattens the fade at the centre and at the rim, so neither shows an
                // edge.
                b->SetPixel(x, y, {1, 1, 1, a * a * (3 - 2 * a)});
            }
        return b;
    }();
    return disc;
}

std::shared_ptr<Bitmap> SoftStrip() {
    static std::shared_ptr<Bitmap> strip = [] {
        const int n = 32;
        auto b = std::make_shared<Bitmap>(4, n);
        for (int y = 0; y < n; ++y) {
            float t = std::fabs((y + 0.5f) / n * 2 - 1);
            // Alpha stays 1 up to t = 0.6, then falls linearly: t = 0.8 gives 0.5.
            float a = Mathf::Clamp01((1 - t) * 2.5f);
            for (int x = 0; x < 4; ++x) b->SetPixel(x, y, {1, 1, 1, a});
        }
        return b;
    }();
    return strip;
}

}  // namespace Engine::DefaultTextures
