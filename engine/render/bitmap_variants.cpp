/*
 * Mixes colours toward their luma, singly or over a whole bitmap, and caches the bitmap results by
 * source id and saturation step. An entry is reused while its stored version matches the source's,
 * is rebuilt when it does not, and is dropped when the destroy listener reports the source's id.
 */
#include "engine/render/bitmap_variants.h"

#include <algorithm>
#include <cmath>

namespace Engine {

Color Desaturate(Color c, float s) {
    float grey = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    return {grey + (c.r - grey) * s, grey + (c.g - grey) * s, grey + (c.b - grey) * s, c.a};
}

BitmapVariants::BitmapVariants() {
    listener_ = Bitmap::AddDestroyListener([this](uint64_t id) {
        for (auto it = cache_.begin(); it != cache_.end();)
            it = it->first.first == id ? cache_.erase(it) : std::next(it);
    });
}

BitmapVariants::~BitmapVariants() { Bitmap::RemoveDestroyListener(listener_); }

const Bitmap* BitmapVariants::Desaturated(const Bitmap* source, float saturation) {
    // The clamp keeps the step within 0 to 16: a saturation of 0.97 gives 15.52, rounds to 16 and
    // returns the source uncopied.
    int step = static_cast<int>(std::lround(std::clamp(saturation, 0.0f, 1.0f) * 16));
    if (!source || step >= 16) return source;
    auto key = std::make_pair(source->id(), step);
    auto it = cache_.find(key);
    if (it != cache_.end() && it->second.version == source->version()) return it->second.bitmap.get();
    auto copy = std::make_unique<Bitmap>(source->width(), source->height());
    float s = step / 16.0f;
    const uint8_t* in = source->data();
    uint8_t* out = copy->data();
    size_t n = static_cast<size_t>(source->width()) * source->height();
    for (size_t i = 0; i < n; ++i, in += 4, out += 4) {
        float grey = 0.299f * in[0] + 0.587f * in[1] + 0.114f * in[2];
        for (int k = 0; k < 3; ++k) out[k] = static_cast<uint8_t>(std::clamp(grey + (in[k] - grey) * s, 0.0f, 255.0f));
        out[3] = in[3];
    }
    const Bitmap* result = copy.get();
    // Assigning over a stale entry destroys its bitmap, so a pointer returned for an earlier
    // version must not be kept past this call.
    cache_[key] = Entry{source->version(), std::move(copy)};
    return result;
}

}  // namespace Engine
