#pragma once
// PNG files of bitmaps (screenshots, tests).
#include <filesystem>
#include <memory>

#include "engine/render/bitmap.h"

namespace Engine {
// False (with a log line) when the file cannot be written.
bool SaveBitmapPng(const Bitmap& bitmap, const std::filesystem::path& path);
// Null (with a log line) when the file cannot be read.
std::unique_ptr<Bitmap> LoadBitmapPng(const std::filesystem::path& path);
}  // namespace Engine
