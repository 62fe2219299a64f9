#pragma once
// The flag designs, one per country code of the country list, plus "International" (a globe) and
// "Unknown" (the generic flag for anything else). A design is a list of drawing commands separated by
// ';' (coordinates are fractions of the flag from its top-left corner, sizes fractions of its height):
//   h C1 C2 ...                    bands from the top (a colour may carry a weight: "#FF0000:2")
//   v C1 C2 ...                    bands from the left
//   box x0 y0 x1 y1 C              disc x y r C            disc2 x y r Ctop Cbottom
//   ellipse x y rx ry C            ring x y r width C      star x y r C (five points)
//   moon x y r dx dy C             a disc with a smaller one cut out, offset by (dx, dy) radii
//   poly C x y x y x y ...         cross x y width C       saltire width C
//   diag halfWidth C               a band from the lower hoist corner to the upper fly corner
//   fall halfWidth C               a band from the upper hoist corner to the lower fly corner
//   line x0 y0 x1 y1 width C       uk x0 y0 x1 y1 (the union crosses in a box)
//   dots x0 y0 x1 y1 cols rows r C
#include <span>
#include <string>
#include <string_view>

namespace Content::Art {

struct FlagDesign {
    const char* code;
    const char* design;
    // The country whose flag this place flies as its own (so the two look alike), or null.
    const char* sameAs = nullptr;
};

std::span<const FlagDesign> FlagDesigns();
// The design of a code, or null.
const FlagDesign* FindFlagDesign(std::string_view code);
// Whether a design reads (every command known and complete); error says which does not.
bool FlagDesignReads(std::string_view design, std::string& error);

}  // namespace Content::Art
