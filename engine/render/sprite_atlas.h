#pragma once
// Small pictures packed on shared pages, so that neighbours on a screen draw in one call of the device:
// a rasterizer on the processor pays for every call. Each picture is ringed by copies of its own edge
// texels, so that smoothing at its edge reads what it would read alone.
#include <memory>
#include <vector>

#include "engine/render/sprite.h"

namespace Engine {

class SpriteAtlas {
public:
    static constexpr int kPageSize = 2048;
    static constexpr int kGutter = 2;
    // The largest side a picture may have to be packed.
    static constexpr int kLargest = 128;

    // Moves the sprite's region onto a page (its texture and region change, nothing else); false, the
    // sprite untouched, when it has no texture or its region is empty or larger than kLargest. What a page
    // takes is never given back: for pictures kept for the whole process.
    bool Pack(Sprite& sprite);
    int pages() const { return static_cast<int>(pages_.size()); }

private:
    std::vector<std::shared_ptr<Bitmap>> pages_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

}  // namespace Engine
