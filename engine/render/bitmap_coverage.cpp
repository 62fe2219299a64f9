/*
 * Scans the alpha of each texel once and marks the cells that drawing must not skip, then derives
 * from the marks whether some cell stayed clear.
 */
#include "engine/render/bitmap_coverage.h"

#include <algorithm>

#include "engine/render/bitmap.h"

namespace Engine {

BitmapCoverage BitmapCoverage::Of(const Bitmap& bitmap) {
    const int w = bitmap.width(), h = bitmap.height();
    BitmapCoverage c;
    // Rounded up, so a width of 33 gives 3 columns, the last one texel wide.
    c.columns = (w + kCell - 1) / kCell;
    c.rows = (h + kCell - 1) / kCell;
    c.used.assign(static_cast<size_t>(c.columns) * c.rows, 0);
    c.opaque = true;
    const uint8_t* px = bitmap.data();
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = px + static_cast<size_t>(y) * w * 4;
        for (int x = 0; x < w; ++x) {
            uint8_t a = row[x * 4 + 3];
            if (a != 255) c.opaque = false;
            if (a == 0) continue;
            // A texel on a cell's border is also read by filtering in the neighbouring cell.
            int c0 = std::max(0, (x - 1) / kCell), c1 = std::min(c.columns - 1, (x + 1) / kCell);
            // With several rows of cells, y = 14 marks row 0 alone, while y = 15 and y = 16 both
            // mark rows 0 and 1.
            int r0 = std::max(0, (y - 1) / kCell), r1 = std::min(c.rows - 1, (y + 1) / kCell);
            for (int r = r0; r <= r1; ++r)
                for (int col = c0; col <= c1; ++col) c.used[static_cast<size_t>(r) * c.columns + col] = 1;
        }
    }
    c.anyClear = std::find(c.used.begin(), c.used.end(), 0) != c.used.end();
    return c;
}

}  // namespace Engine
