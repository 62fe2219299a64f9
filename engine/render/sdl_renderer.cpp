/*
 * Draws the engine's triangles through an SDL renderer. DrawGeometry narrows a batch to the
 * vertices it uses and, on the software device, cuts long triangles; DrawTriangles then picks
 * texture, blending and sampling, flips y and hands the result to SDL. Textures are cached by
 * bitmap id and uploaded again when the bitmap's version changes, while ids of destroyed bitmaps
 * wait in a queue until Present. A layer redirects the draws between BeginLayer and EndLayer into
 * a smaller texture, which AddLayer later stretches over the frame.
 */
#include "engine/render/sdl_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "engine/assert.h"
#include "engine/log.h"
#include "engine/render/bitmap.h"
#include "engine/render/texel_exact.h"

namespace Engine {
namespace {
// Adding 0.5 before the cast rounds to the nearest step: 0.5 becomes 128, where plain truncation
// would give 127.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// SDL's software rasterizer loses precision on long edges: the second triangle of a screen-sized quad
// samples its texture off place. Triangles are cut until no edge is longer than this many pixels.
constexpr float kLongestSoftwareEdge = 512;

Vertex Midpoint(const Vertex& a, const Vertex& b) {
    return {(a.position + b.position) * 0.5f, Color::Lerp(a.color, b.color, 0.5f), (a.uv + b.uv) * 0.5f};
}

float SqrEdge(const Vertex& a, const Vertex& b) { return (a.position - b.position).SqrMagnitude(); }

// Appends the triangle, halved along its longest edge until every edge is short (all mappings affine,
// so the halves draw the same picture). Depth bounds the work for absurd (or not finite) coordinates.
void CutInto(const Vertex& a, const Vertex& b, const Vertex& c, std::vector<Vertex>& out, int depth = 0) {
    // Squared lengths are enough to compare edges and spare the square roots.
    float ab = SqrEdge(a, b), bc = SqrEdge(b, c), ca = SqrEdge(c, a);
    float longest = std::max({ab, bc, ca});
    // Written as a negation so that a NaN in longest also ends the cutting. Depth 12 limits one
    // triangle to 4096 pieces. A triangle with edges 600, 800 and 1000 is cut at the middle of the
    // 1000 edge into 600, 500, 500 and 800, 500, 500; each of those is halved once more, giving
    // four pieces.
    if (!(longest > kLongestSoftwareEdge * kLongestSoftwareEdge) || depth >= 12) {
        out.insert(out.end(), {a, b, c});
        return;
    }
    if (longest == ab) {
        // In each half the midpoint takes the place of the corner it replaces, so both keep the
        // winding of the original.
        Vertex m = Midpoint(a, b);
        CutInto(a, m, c, out, depth + 1);
        CutInto(m, b, c, out, depth + 1);
    } else if (longest == bc) {
        Vertex m = Midpoint(b, c);
        CutInto(a, b, m, out, depth + 1);
        CutInto(a, m, c, out, depth + 1);
    } else {
        Vertex m = Midpoint(c, a);
        CutInto(a, b, m, out, depth + 1);
        CutInto(m, b, c, out, depth + 1);
    }
}
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
    // The listener only notes the id. The texture itself is destroyed in DropDestroyed, after the
    // frame has been presented.
    destroyListener_ = Bitmap::AddDestroyListener([this](uint64_t id) { destroyed_.push_back(id); });
    SDL_RendererInfo info;
    // When the query fails, info is not read and the device counts as not software, so no
    // triangles are cut.
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

std::unique_ptr<SdlRenderer> SdlRenderer::CreateSoftware(ScreenSize size) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Error(std::string("[Renderer] Cannot make a surface: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        Log::Error(std::string("[Renderer] Cannot make a software renderer: ") + SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    auto r = std::make_unique<SdlRenderer>(renderer);
    // The renderer draws into this surface without owning it, so the object keeps both and the
    // destructor frees them.
    r->surface_ = surface;
    r->ownsRenderer_ = true;
    return r;
}

SdlRenderer::~SdlRenderer() {
    // Removed first, since the listener holds this object's pointer and must not be called once it
    // is gone. Textures then go before the renderer, because destroying an SDL renderer frees its
    // textures too, and the surface goes last, because the software renderer draws into it.
    Bitmap::RemoveDestroyListener(destroyListener_);
    for (auto& [id, t] : textures_) SDL_DestroyTexture(t.texture);
    for (Layer& l : layers_)
        if (l.texture) SDL_DestroyTexture(l.texture);
    if (ownsRenderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

const char* SdlRenderer::DeviceName() const {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer_, &info) == 0 && info.name ? info.name : "unknown";
}

ScreenSize SdlRenderer::OutputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {w, h};
}

void SdlRenderer::Clear(Color c) {
    // Lifts any clip still set, so the draws after a clear are not cut by it.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
    SDL_RenderClear(renderer_);
}

void SdlRenderer::DropDestroyed() {
    for (uint64_t id : destroyed_) {
        auto it = textures_.find(id);
        // A bitmap that was never drawn here has no texture to free.
        if (it == textures_.end()) continue;
        SDL_DestroyTexture(it->second.texture);
        textures_.erase(it);
    }
    destroyed_.clear();
}

SDL_Texture* SdlRenderer::TextureFor(const Bitmap& bitmap) {
    // The lookup adds an empty entry for a bitmap seen for the first time, and its null texture
    // leads to the creation below.
    CachedTexture& cached = textures_[bitmap.id()];
    if (cached.texture && cached.version == bitmap.version()) return cached.texture;
    if (!cached.texture) {
        cached.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, bitmap.width(),
                                           bitmap.height());
        if (!cached.texture) {
            Log::Error(std::string("[Renderer] Cannot make a texture: ") + SDL_GetError());
            // Without the entry, the next draw of this bitmap tries to create the texture again.
            textures_.erase(bitmap.id());
            return nullptr;
        }
    }
    // The last argument is the length of a row in bytes, at four bytes a texel: 400 for a bitmap
    // 100 wide.
    SDL_UpdateTexture(cached.texture, nullptr, bitmap.data(), bitmap.width() * 4);
    cached.version = bitmap.version();
    return cached.texture;
}

void SdlRenderer::DrawGeometry(const Bitmap* bitmap, BlendMode blend, const Vertex* vertices, int vertexCount,
                               const int* indices, int indexCount) {
    if (vertexCount <= 0 || indexCount <= 0) return;
    // A draw list hands every batch all of its vertices: only the range this batch uses is converted and
    // looked at, which also keeps other batches out of the choice of sampling.
    auto [lo, hi] = std::minmax_element(indices, indices + indexCount);
    VELORIN_ASSERT(*lo >= 0 && *hi < vertexCount, "a draw indexes past its vertices");
    if (*lo > 0 || *hi < vertexCount - 1) {
        const int first = *lo;
        // The caller's indices are const, so the shifted ones go into a member buffer, reused from
        // draw to draw. A batch using vertices 8 to 11 ends with indices 0 to 3 and a vertexCount
        // of 11 - 8 + 1 = 4; hi still points into the caller's array and so gives the unshifted
        // number.
        rebasedIndices_.assign(indices, indices + indexCount);
        for (int& i : rebasedIndices_) i -= first;
        vertices += first;
        vertexCount = *hi - first + 1;
        indices = rebasedIndices_.data();
    }
    bool tooLong = false;
    // Skipped altogether unless the device is software, and over at the first long edge found.
    // Indices left after the last whole triangle are ignored.
    for (int i = 0; software_ && !tooLong && i + 2 < indexCount; i += 3) {
        const Vertex &a = vertices[indices[i]], &b = vertices[indices[i + 1]], &c = vertices[indices[i + 2]];
        tooLong = std::max({SqrEdge(a, b), SqrEdge(b, c), SqrEdge(c, a)}) > kLongestSoftwareEdge * kLongestSoftwareEdge;
    }
    if (!tooLong) {
        DrawTriangles(bitmap, blend, vertices, vertexCount, indices, indexCount);
        return;
    }
    // One long triangle sends the whole batch through CutInto, which passes short ones on
    // unchanged. The output shares no vertices between triangles, so its indices simply count up
    // from 0.
    cutVertices_.clear();
    for (int i = 0; i + 2 < indexCount; i += 3)
        CutInto(vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]], cutVertices_);
    cutIndices_.resize(cutVertices_.size());
    for (size_t i = 0; i < cutIndices_.size(); ++i) cutIndices_[i] = static_cast<int>(i);
    DrawTriangles(bitmap, blend, cutVertices_.data(), static_cast<int>(cutVertices_.size()), cutIndices_.data(),
                  static_cast<int>(cutIndices_.size()));
}

namespace {
// A triangle's area inside the target: the pixels a rasterizer shades for it.
double ClippedArea(const float* a, const float* b, const float* c, float width, float height) {
    // The shoelace sum; the absolute value makes the winding irrelevant. Corners (0, 0), (4, 0),
    // (0, 2) sum to 8, an area of 4.
    auto twiceArea = [](const std::array<float, 2>* poly, int n) {
        double twice = 0;
        for (int i = 0; i < n; ++i) {
            const auto& p = poly[i];
            const auto& q = poly[(i + 1) % n];
            twice += static_cast<double>(p[0]) * q[1] - static_cast<double>(q[0]) * p[1];
        }
        return std::abs(twice);
    };
    // Three corners plus at most one more for each of the four edges make 7, so 8 places are
    // enough.
    std::array<float, 2> poly[8] = {{a[0], a[1]}, {b[0], b[1]}, {c[0], c[1]}}, next[8];
    int n = 3;
    auto in = [&](const float* p) { return p[0] >= 0 && p[0] <= width && p[1] >= 0 && p[1] <= height; };
    // A triangle wholly inside the target needs no clipping.
    if (in(a) && in(b) && in(c)) return twiceArea(poly, n) / 2;
    // Against each edge in turn: x >= 0, x <= width, y >= 0, y <= height. Each adds at most one corner.
    for (int edge = 0; edge < 4 && n > 0; ++edge) {
        const int axis = edge / 2;
        const float limit = edge % 2 ? (axis ? height : width) : 0;
        auto inside = [&](const std::array<float, 2>& p) { return edge % 2 ? p[axis] <= limit : p[axis] >= limit; };
        int m = 0;
        for (int i = 0; i < n; ++i) {
            const auto& p = poly[i];
            const auto& q = poly[(i + 1) % n];
            if (inside(p)) next[m++] = p;
            if (inside(p) != inside(q)) {
                // One end is inside and the other is not, so they differ on this axis and the
                // divisor is not zero. From x = -2 to x = 6 against limit 0, t = 2 / 8 = 0.25.
                const float t = (limit - p[axis]) / (q[axis] - p[axis]);
                next[m++] = {p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t};
            }
        }
        std::copy(next, next + m, poly);
        n = m;
    }
    return twiceArea(poly, n) / 2;
}
}  // namespace

// Smoothing costs a rasterizer on the processor about as much as the rest of a pixel; a texture shown
// texel for pixel (the sky, text at whole pixels) looks the same sampled nearest.
bool SdlRenderer::ChooseSampling(const Bitmap& bitmap, const Vertex* vertices, int vertexCount) {
    // The entry exists only after TextureFor has succeeded, so DrawTriangles calls that first.
    auto it = textures_.find(bitmap.id());
    if (it == textures_.end()) return false;
    bool nearest = DrawsTexelForPixel(vertices, vertexCount, bitmap.width(), bitmap.height());
    // A change of sampling forces a flush, so it is made only when the answer differs from the
    // texture's present state.
    if (nearest == it->second.nearest) return nearest;
    // Draws queued with this texture keep the sampling they were made with.
    SDL_RenderFlush(renderer_);
    SDL_SetTextureScaleMode(it->second.texture, nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    it->second.nearest = nearest;
    return nearest;
}

void SdlRenderer::DrawTriangles(const Bitmap* bitmap, BlendMode blend, const Vertex* vertices, int vertexCount,
                                const int* indices, int indexCount) {
    // Comes before ChooseSampling, which needs the cached entry. A draw without a texture sets its
    // blend mode on the renderer instead of on the texture.
    SDL_Texture* texture = bitmap ? TextureFor(*bitmap) : nullptr;
    SDL_BlendMode mode = blend == BlendMode::Additive ? SDL_BLENDMODE_ADD
                         : blend == BlendMode::Opaque ? SDL_BLENDMODE_NONE
                                                      : SDL_BLENDMODE_BLEND;
    const bool layer = activeLayer_ >= 0;
    if (texture) {
        SDL_SetTextureBlendMode(texture, mode);
        // A layer's draws are scaled down: never texel for pixel.
        if (ChooseSampling(*bitmap, vertices, layer ? 0 : vertexCount)) ++stats_.nearestDraws;
    }
    else SDL_SetRenderDrawBlendMode(renderer_, mode);

    // The pixels drawn into: the layer's or the frame's.
    const Layer* target = layer ? &layers_[static_cast<size_t>(activeLayer_)] : nullptr;
    const ScreenSize into = target ? ScreenSize{target->width, target->height} : OutputSize();
    // SDL draws with y down: flip here so the rest of the engine keeps y up.
    const float height = target ? frameHeight_ : static_cast<float>(into.height);
    // Positions arrive in frame pixels even inside a layer, so they are flipped with the frame's
    // height and scaled afterwards. With a frame 960 high and divisor 4, y = 100 lands on (960 -
    // 100) / 4 = 215 of the layer's 240 rows.
    const float scale = target ? 1.0f / static_cast<float>(target->divisor) : 1.0f;
    scratchXY_.resize(static_cast<size_t>(vertexCount) * 2);
    scratchColors_.resize(vertexCount);
    for (int i = 0; i < vertexCount; ++i) {
        scratchXY_[i * 2] = vertices[i].position.x * scale;
        scratchXY_[i * 2 + 1] = (height - vertices[i].position.y) * scale;
        const Color& c = vertices[i].color;
        SDL_Color sc{Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
        std::memcpy(&scratchColors_[i], &sc, sizeof sc);
    }
    // What a rasterizer on the processor pays for most: the pixels shaded.
    for (int i = 0; i + 2 < indexCount; i += 3)
        stats_.pixels += ClippedArea(&scratchXY_[static_cast<size_t>(indices[i]) * 2],
                                     &scratchXY_[static_cast<size_t>(indices[i + 1]) * 2],
                                     &scratchXY_[static_cast<size_t>(indices[i + 2]) * 2],
                                     static_cast<float>(into.width), static_cast<float>(into.height));
    // Positions and colours come from the converted scratch arrays, while uvs are read in place
    // from the vertices, with the size of a Vertex as the stride.
    SDL_RenderGeometryRaw(renderer_, texture, scratchXY_.data(), 2 * sizeof(float),
                          reinterpret_cast<const SDL_Color*>(scratchColors_.data()), sizeof(int),
                          texture ? &vertices[0].uv.x : nullptr, sizeof(Vertex), vertexCount, indices, indexCount,
                          sizeof(int));
    ++stats_.drawCalls;
    stats_.triangles += indexCount / 3;
}

void SdlRenderer::SetClip(std::optional<Rect> r) {
    VELORIN_ASSERT(!r || activeLayer_ < 0, "a clip inside a layer");
    if (!r) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    int height = OutputSize().height;
    // Rounded outward, so a pixel the rectangle only partly covers is still drawn.
    int x0 = static_cast<int>(std::floor(r->xMin())), x1 = static_cast<int>(std::ceil(r->xMax()));
    int y0 = static_cast<int>(std::floor(r->yMin())), y1 = static_cast<int>(std::ceil(r->yMax()));
    // SDL places a rectangle by its top edge with y down. At height 960, y from 10.5 to 20.2
    // rounds to 10 and 21, giving a top of 939 and a height of 11. An inverted rectangle gets size
    // 0 rather than a negative one.
    SDL_Rect rect{x0, height - y1, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    SDL_RenderSetClipRect(renderer_, &rect);
}

bool SdlRenderer::BeginLayer(int index, int divisor) {
    VELORIN_ASSERT(activeLayer_ < 0, "a layer begun inside another");
    VELORIN_ASSERT(index >= 0 && divisor >= 1, "a layer needs an index and a divisor");
    if (noLayers_) return false;
    ScreenSize frame = OutputSize();
    // Rounded up so the layer reaches the far edges of the frame: width 541 at divisor 4 gives
    // 136, not 135.
    const int width = (frame.width + divisor - 1) / divisor, height = (frame.height + divisor - 1) / divisor;
    if (static_cast<size_t>(index) >= layers_.size()) layers_.resize(static_cast<size_t>(index) + 1);
    Layer& l = layers_[static_cast<size_t>(index)];
    // An index keeps its texture from frame to frame, and a new one is made only when the output's
    // size or the divisor changes the layer's dimensions.
    if (!l.texture || l.width != width || l.height != height) {
        if (l.texture) SDL_DestroyTexture(l.texture);
        l = {SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height), width,
             height, divisor};
        if (!l.texture) {
            noLayers_ = true;  // said once; the frames go on without layers
            Log::Error(std::string("[Renderer] Cannot make a layer; soft pictures are drawn at full size: ") +
                       SDL_GetError());
            return false;
        }
        SDL_SetTextureScaleMode(l.texture, SDL_ScaleModeLinear);
    }
    if (SDL_SetRenderTarget(renderer_, l.texture) != 0) return false;
    // Set on every call, since two divisors can give the same dimensions and so keep the texture:
    // a 5 pixel side is 2 for both 3 and 4.
    l.divisor = divisor;
    activeLayer_ = index;
    // DrawTriangles needs the frame's height for its flip while the layer is the target, so it is
    // kept from the size read before the switch.
    frameHeight_ = static_cast<float>(frame.height);
    // Must follow the change of target, or it would clear the frame instead of the layer.
    Clear(Color::Black());
    return true;
}

void SdlRenderer::EndLayer() {
    // Does nothing when no layer is active, as after a BeginLayer that returned false.
    if (activeLayer_ < 0) return;
    SDL_SetRenderTarget(renderer_, nullptr);
    activeLayer_ = -1;
}

void SdlRenderer::AddLayer(int index, bool replaces) {
    VELORIN_ASSERT(activeLayer_ < 0, "a layer added while one is being drawn");
    if (index < 0 || static_cast<size_t>(index) >= layers_.size() || !layers_[static_cast<size_t>(index)].texture) return;
    const Layer& l = layers_[static_cast<size_t>(index)];
    // Multiplied back by the divisor rather than fitted to the frame, so each layer pixel covers
    // exactly divisor by divisor frame pixels. A layer 136 wide at divisor 4 spans 544 and runs 3
    // pixels past a frame of 541. Both stages measure from the top left corner, so the picture
    // lands where it would at full size.
    SDL_FRect to{0, 0, static_cast<float>(l.width * l.divisor), static_cast<float>(l.height * l.divisor)};
    // Cleared to opaque black, a layer's alpha stays 1: adding it adds its colour as it is.
    SDL_SetTextureBlendMode(l.texture, replaces ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_ADD);
    SDL_RenderCopyF(renderer_, l.texture, nullptr, &to);
    stats_.pixels += static_cast<double>(to.w) * to.h;
    ++stats_.drawCalls;
    stats_.triangles += 2;
}

void SdlRenderer::Present() {
    SDL_RenderPresent(renderer_);
    // Freed only after presenting, when the frame's queued draws no longer need these textures.
    DropDestroyed();
    ++stats_.frames;
}

bool SdlRenderer::ReadPixels(Bitmap& into) {
    ScreenSize size = OutputSize();
    // The caller provides a bitmap of exactly the output's size; another size is refused without a
    // log entry.
    if (into.width() != size.width || into.height() != size.height) return false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, into.data(), size.width * 4) != 0) {
        Log::Error(std::string("[Renderer] Cannot read the frame: ") + SDL_GetError());
        return false;
    }
    // The pixels were written straight through data(), so the bitmap has to be told that they
    // changed.
    into.MarkChanged();
    return true;
}

}  // namespace Engine
