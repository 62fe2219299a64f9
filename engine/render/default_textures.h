#pragma once
// Textures the engine draws with when a renderer has none of its own.
#include <memory>

#include "engine/render/bitmap.h"

namespace Engine::DefaultTextures {
// A white disc fading to clear at its edge (particles).
std::shared_ptr<Bitmap> SoftDisc();
// Across its height: clear, white, clear (lines and trails; u runs along the strip).
std::shared_ptr<Bitmap> SoftStrip();
}  // namespace Engine::DefaultTextures
