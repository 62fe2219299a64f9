#pragma once
// Leaving out the clear parts of a large textured quad: what is drawn is only the cells of its texture
// that hold anything (Bitmap::Coverage), mapped exactly as the whole quad maps them, so the picture is the
// same and the device fills fewer pixels.
#include <vector>

#include "engine/render/renderer.h"

namespace Engine {

// Quads (4 corners each, in the order of DrawList::AddQuad) over the used cells of the texture, into out;
// none when nothing shows. False, out untouched, when the quad is to be drawn whole: not a parallelogram,
// its texture turned or clamped at an edge, corners of different colours, or no cell to leave out.
bool TrimQuad(const Bitmap& texture, const Vertex (&corners)[4], std::vector<Vertex>& out);

}  // namespace Engine
