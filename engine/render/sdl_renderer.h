#pragma once
// The renderer on SDL_Renderer (SDL_RenderGeometry): a window's accelerated or software renderer, or the
// software renderer drawing into a surface of its own (headless screenshots, benchmarks).
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/renderer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace Engine {

class SdlRenderer : public Renderer {
public:
    // Draws through a renderer someone else owns (a window's).
    explicit SdlRenderer(SDL_Renderer* renderer);
    // A software renderer into a surface of the given size; null (with a log line) on failure.
    static std::unique_ptr<SdlRenderer> CreateSoftware(ScreenSize size);
    ~SdlRenderer() override;

    // SDL's name of the drawing device ("opengl", "software", ...).
    const char* DeviceName() const;
    ScreenSize OutputSize() const override;
    void Clear(Color color) override;
    void DrawGeometry(const Bitmap* texture, BlendMode blend, const Vertex* vertices, int vertexCount,
                      const int* indices, int indexCount) override;
    void SetClip(std::optional<Rect> screenRect) override;
    void Present() override;
    bool ReadPixels(Bitmap& into) override;
    bool BeginLayer(int index, int divisor) override;
    void EndLayer() override;
    void AddLayer(int index, bool replaces) override;

private:
    struct CachedTexture {
        SDL_Texture* texture = nullptr;
        uint64_t version = 0;
        bool nearest = false;  // sampled nearest (drawn texel for pixel) rather than smoothed
    };
    SDL_Texture* TextureFor(const Bitmap& bitmap);
    bool ChooseSampling(const Bitmap& bitmap, const Vertex* vertices, int vertexCount);  // true: nearest
    void DropDestroyed();
    void DrawTriangles(const Bitmap* texture, BlendMode blend, const Vertex* vertices, int vertexCount,
                       const int* indices, int indexCount);

    bool software_ = false;          // SDL's own rasterizer, which needs long triangles cut (DrawGeometry)
    std::vector<Vertex> cutVertices_;
    std::vector<int> cutIndices_;
    SDL_Renderer* renderer_;
    SDL_Surface* surface_ = nullptr;  // owned, software mode only
    bool ownsRenderer_ = false;
    int destroyListener_ = 0;
    std::unordered_map<uint64_t, CachedTexture> textures_;
    std::vector<uint64_t> destroyed_;
    std::vector<float> scratchXY_;  // vertex positions with y flipped
    std::vector<int> scratchColors_;
    std::vector<int> rebasedIndices_;  // a batch's indices counted from the first vertex it uses
    struct Layer {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0, divisor = 1;
    };
    std::vector<Layer> layers_;
    int activeLayer_ = -1;
    bool noLayers_ = false;  // the device could not make one
    float frameHeight_ = 0;  // of the frame a layer is drawn for, in its pixels
};

}  // namespace Engine
