#pragma once
// Desaturated copies of bitmaps, made on first use and kept while the source lives (for "_Saturation").
#include <cstdint>
#include <map>
#include <memory>
#include <utility>

#include "engine/render/bitmap.h"

namespace Engine {

class BitmapVariants {
public:
    BitmapVariants();
    ~BitmapVariants();
    BitmapVariants(const BitmapVariants&) = delete;
    BitmapVariants& operator=(const BitmapVariants&) = delete;

    // The source with its colours mixed toward grey (saturation 1: the source itself, 0: grey).
    // Saturation is rounded to sixteenths so the cache stays small.
    const Bitmap* Desaturated(const Bitmap* source, float saturation);

private:
    struct Entry {
        uint64_t version;
        std::unique_ptr<Bitmap> bitmap;
    };
    std::map<std::pair<uint64_t, int>, Entry> cache_;
    int listener_;
};

// Mixes a colour toward its grey (Rec. 601 luma) by 1 - saturation.
Color Desaturate(Color c, float saturation);

}  // namespace Engine
