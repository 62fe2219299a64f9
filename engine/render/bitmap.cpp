/*
 * Stores pixels as four bytes each and gives each bitmap an id, which the destructor passes to the
 * registered listeners. Writing pixels leaves the version alone: after a batch of writes the
 * caller runs MarkChanged, and only then does Coverage scan the pixels again.
 */
#include "engine/render/bitmap.h"

#include <algorithm>
#include <map>

#include "engine/render/bitmap_byte.h"
#include "engine/render/bitmap_coverage.h"

namespace Engine {
namespace {
uint64_t g_lastId = 0;
// Never destroyed: bitmaps held by other statics may go away after it would have.
std::map<int, std::function<void(uint64_t)>>& Listeners() {
    static auto* listeners = new std::map<int, std::function<void(uint64_t)>>;
    return *listeners;
}
int g_lastToken = 0;
}  // namespace

Bitmap::Bitmap(int width, int height, Color fill)
    : width_(std::max(1, width)), height_(std::max(1, height)), id_(++g_lastId),
      pixels_(static_cast<size_t>(width_) * height_ * 4) {
    uint8_t px[4] = {ChannelByte(fill.r), ChannelByte(fill.g), ChannelByte(fill.b), ChannelByte(fill.a)};
    for (size_t i = 0; i < pixels_.size(); i += 4) std::copy(px, px + 4, pixels_.begin() + i);
}

Bitmap::~Bitmap() {
    // A listener must not remove itself here: erasing the current entry would break the iteration.
    for (auto& [token, listener] : Listeners()) listener(id_);
}

Color Bitmap::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    // In a bitmap 10 wide, x = 3, y = 2 is pixel 23, whose bytes start at 92.
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

void Bitmap::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = ChannelByte(c.r);
    p[1] = ChannelByte(c.g);
    p[2] = ChannelByte(c.b);
    p[3] = ChannelByte(c.a);
}

const BitmapCoverage& Bitmap::Coverage() const {
    // The returned reference lasts until a call that follows MarkChanged replaces the coverage, or
    // until the bitmap goes.
    if (!coverage_ || coverageVersion_ != version_) {
        coverage_ = std::make_shared<const BitmapCoverage>(BitmapCoverage::Of(*this));
        coverageVersion_ = version_;
    }
    return *coverage_;
}

int Bitmap::AddDestroyListener(std::function<void(uint64_t)> listener) {
    // Tokens count up from 1, so removing one twice erases nothing.
    Listeners()[++g_lastToken] = std::move(listener);
    return g_lastToken;
}

void Bitmap::RemoveDestroyListener(int token) { Listeners().erase(token); }

}  // namespace Engine
