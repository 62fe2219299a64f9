/*
 * Copies small sprite regions onto shared pages in shelves: cells go left to right in a row as
 * tall as its tallest cell, and a new row or page opens when the next cell does not fit. Only the
 * last page takes new cells. The shelf members carry the position from one call to the next.
 */
#include "engine/render/sprite_atlas.h"

#include <algorithm>
#include <cstring>

namespace Engine {

bool SpriteAtlas::Pack(Sprite& sprite) {
    if (!sprite.texture) return false;
    const Bitmap& picture = *sprite.texture;
    const int sx = static_cast<int>(sprite.pixelRect.x), sy = static_cast<int>(sprite.pixelRect.y);
    const int w = static_cast<int>(sprite.pixelRect.width), h = static_cast<int>(sprite.pixelRect.height);
    if (w <= 0 || h <= 0 || w > kLargest || h > kLargest || sx < 0 || sy < 0 || sx + w > picture.width() ||
        sy + h > picture.height())
        return false;
    // A picture 128 wide takes a cell of 132, so 15 of them fit across a page.
    const int cellW = w + 2 * kGutter, cellH = h + 2 * kGutter;
    if (pages_.empty() || shelfX_ + cellW > kPageSize) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (pages_.empty() || shelfY_ + cellH > kPageSize) {
        pages_.push_back(std::make_shared<Bitmap>(kPageSize, kPageSize));
        shelfX_ = shelfY_ = shelfHeight_ = 0;
    }
    Bitmap& page = *pages_.back();
    const int x0 = shelfX_ + kGutter, y0 = shelfY_ + kGutter;
    // Rows of the cell, the gutter's from the picture's nearest row and column.
    for (int y = -kGutter; y < h + kGutter; ++y) {
        // Clamping repeats the edge rows: with h = 10, y of -2 and -1 read row 0, and 10 and 11
        // read row 9.
        const int row = sy + std::clamp(y, 0, h - 1);
        const uint8_t* from = picture.data() + (static_cast<size_t>(row) * picture.width() + sx) * 4;
        uint8_t* to = page.data() + (static_cast<size_t>(y0 + y) * kPageSize + x0) * 4;
        std::memcpy(to, from, static_cast<size_t>(w) * 4);
        for (int g = 1; g <= kGutter; ++g) {
            std::memcpy(to - g * 4, from, 4);
            std::memcpy(to + (w - 1 + g) * 4, from + (w - 1) * 4, 4);
        }
    }
    page.MarkChanged();
    shelfX_ += cellW;
    shelfHeight_ = std::max(shelfHeight_, cellH);
    // This may free the source bitmap, so `picture` must not be read from here on.
    sprite.texture = pages_.back();
    sprite.pixelRect = {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(w), static_cast<float>(h)};
    return true;
}

}  // namespace Engine
