/*
 * Serves as an output device without pixels: it reports a settable size, ignores clears and clips,
 * and adds draw calls, triangles and presented frames to the inherited stats.
 */
#pragma once
// A renderer that draws nothing and only counts (headless runs, tests, benchmarks).
#include "engine/render/renderer.h"

namespace Engine {

class NullRenderer : public Renderer {
public:
    explicit NullRenderer(ScreenSize size = {540, 960}) : size_(size) {}
    void Resize(ScreenSize size) { size_ = size; }
    ScreenSize OutputSize() const override { return size_; }
    void Clear(Color) override {}
    void DrawGeometry(const Bitmap*, BlendMode, const Vertex*, int, const int*, int indexCount) override {
        ++stats_.drawCalls;
        stats_.triangles += indexCount / 3;
    }
    void SetClip(std::optional<Rect>) override {}
    void Present() override { ++stats_.frames; }
    // False tells the caller that no copy was made, so DrawingSystem::lastCapture returns null.
    bool ReadPixels(Bitmap&) override { return false; }

private:
    ScreenSize size_;
};

}  // namespace Engine
