#pragma once
// A picture in memory: 8-bit RGBA, straight alpha, rows from the top. Renderers upload it as a texture
// and upload it again when its version changes.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/color.h"

namespace Engine {

struct BitmapCoverage;

class Bitmap {
public:
    Bitmap(int width, int height, Color fill = Color::Clear());
    ~Bitmap();
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // Unique for the life of the process; textures are cached by it.
    uint64_t id() const { return id_; }
    // Bumped by MarkChanged: a renderer holding an older copy uploads again.
    uint64_t version() const { return version_; }
    void MarkChanged() { ++version_; }

    // Bytes R, G, B, A for each pixel, row after row from the top.
    uint8_t* data() { return pixels_.data(); }
    const uint8_t* data() const { return pixels_.data(); }
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    // Which parts hold anything to draw, worked out again after a change (MarkChanged).
    const BitmapCoverage& Coverage() const;

    // Called with the id of every bitmap that goes away (renderers drop its texture).
    static int AddDestroyListener(std::function<void(uint64_t)> listener);
    static void RemoveDestroyListener(int token);

private:
    int width_, height_;
    uint64_t id_;
    uint64_t version_ = 1;
    std::vector<uint8_t> pixels_;
    mutable std::shared_ptr<const BitmapCoverage> coverage_;
    mutable uint64_t coverageVersion_ = 0;
};

}  // namespace Engine
