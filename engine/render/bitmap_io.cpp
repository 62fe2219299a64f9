/*
 * Moves bitmaps to and from PNG files through SDL surfaces. Failures are logged and reported as
 * false or null, and each surface made here is freed before its function returns.
 */
#include "engine/render/bitmap_io.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/log.h"

namespace Engine {

bool SaveBitmapPng(const Bitmap& bitmap, const std::filesystem::path& path) {
    // The surface borrows the bitmap's pixels without copying them, so the bitmap must outlive it,
    // and freeing the surface leaves them alone.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(bitmap.data()), bitmap.width(),
                                                              bitmap.height(), 32, bitmap.width() * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Error(std::string("[Screenshot] Cannot make a surface: ") + SDL_GetError());
        return false;
    }
    int rc = IMG_SavePNG(surface, path.string().c_str());
    SDL_FreeSurface(surface);
    if (rc != 0) {
        Log::Error("[Screenshot] Cannot write \"" + path.string() + "\": " + IMG_GetError());
        return false;
    }
    return true;
}

std::unique_ptr<Bitmap> LoadBitmapPng(const std::filesystem::path& path) {
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    if (!loaded) {
        Log::Error("[Bitmap] Cannot read \"" + path.string() + "\": " + IMG_GetError());
        return nullptr;
    }
    // The file may hold a palette or lack alpha; converting gives the R, G, B, A byte order that
    // Bitmap stores.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        Log::Error("[Bitmap] Cannot convert \"" + path.string() + "\": " + SDL_GetError());
        return nullptr;
    }
    auto bitmap = std::make_unique<Bitmap>(rgba->w, rgba->h);
    // Copied row by row because a surface's pitch may include padding, while the bitmap's rows are
    // packed at four bytes per pixel.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(bitmap->data() + static_cast<size_t>(y) * rgba->w * 4,
                    static_cast<uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch, rgba->w * 4);
    SDL_FreeSurface(rgba);
    return bitmap;
}

}  // namespace Engine
