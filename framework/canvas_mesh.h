#pragma once
// A mesh drawn on the canvas: vertices in the rectangle's local space and one index list per material.
// A submesh without a material of its own draws with the graphic's material.
#include <memory>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/ui/graphic.h"

namespace Framework {

class CanvasMesh : public Engine::Graphic {
public:
    std::vector<Engine::Vertex> vertices;
    std::vector<std::vector<int>> submeshes;
    std::vector<std::shared_ptr<Engine::Material>> materials;  // by submesh

    void Populate(Engine::DrawList& mesh, float pixelsPerUnit) override;
};

}  // namespace Framework
