#pragma once
// A colour channel as a bitmap stores it, for code that writes a bitmap's bytes itself.
#include <cstdint>

namespace Engine {

// Clamped to 0..1 and rounded to the nearest of 0..255, as Bitmap::SetPixel stores it.
inline uint8_t ChannelByte(float v) { return static_cast<uint8_t>((v < 0 ? 0.0f : v > 1 ? 1.0f : v) * 255.0f + 0.5f); }

}  // namespace Engine
