/*
 * Adds one alpha-blended draw per index list over the shared vertices; a list beyond the end of
 * materials keeps the default style.
 */
#include "framework/canvas_mesh.h"

#include "engine/render/draw_list.h"

namespace Framework {

void CanvasMesh::Populate(Engine::DrawList& mesh, float) {
    for (size_t i = 0; i < submeshes.size(); ++i) {
        Engine::DrawStyle style;
        if (i < materials.size()) style.material = materials[i].get();
        mesh.Add(nullptr, Engine::BlendMode::Alpha, vertices, submeshes[i], style);
    }
}

}  // namespace Framework
