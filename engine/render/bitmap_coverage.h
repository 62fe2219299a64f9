#pragma once
// Where a bitmap has anything to draw, so that drawing can leave out what would not change a pixel:
// square cells of the bitmap, each clear (alpha 0 in the cell and in the texel around it, which linear
// filtering still reads) or used; and whether every texel is opaque. A bitmap keeps the coverage of its
// current version (Bitmap::Coverage).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

class Bitmap;

struct BitmapCoverage {
    static constexpr int kCell = 16;  // texels on a cell's side (the last row and column may be shorter)
    int columns = 0, rows = 0;
    std::vector<uint8_t> used;  // row-major from the top, 1 where the cell has something to draw
    bool opaque = false;        // every texel's alpha is 255
    bool anyClear = false;      // some cell is clear

    bool Used(int column, int row) const { return used[static_cast<std::size_t>(row) * columns + column] != 0; }
    static BitmapCoverage Of(const Bitmap& bitmap);
};

}  // namespace Engine
