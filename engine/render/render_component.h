#pragma once
// Base of everything drawn in the world through a camera: sprites, lines, trails, particles.
#include <memory>

#include "engine/component.h"
#include "engine/render/bounds.h"
#include "engine/render/draw_list.h"
#include "engine/render/material.h"

namespace Engine {

class Camera;

struct RenderContext {
    const Camera& camera;
    DrawList& list;
    BitmapVariants* variants = nullptr;
    // Screen pixels of a world point.
    Vector2 Project(Vector3 world) const;
    DrawStyle Style(const Material* material) const { return {material, variants, 1}; }
};

class RenderComponent : public Component {
public:
    RenderComponent() { ListAsLive(LiveKind::Renderer); }
    std::shared_ptr<Material> material;  // may be shared by many renderers
    int sortingOrder = 0;                // higher draws later (on top); then farther first
    // Above 1: drawn at that fraction of the screen's resolution into a layer added to what is below,
    // with its neighbours in the drawing order of the same divisor. Only for soft pictures, additive or
    // covering the output (a layer led by one of those takes the place of what is below).
    int resolutionDivisor = 1;
    // Whether every draw covers the camera's whole output with opaque texels (a sky).
    virtual bool CoversOutput() const { return false; }

    // Whether a camera saw it in the last frame drawn.
    bool isVisible() const { return visible_; }
    virtual Bounds bounds() const = 0;
    virtual void Draw(const RenderContext& context) = 0;

    // Set by the drawing system.
    void SetVisible(bool visible) { visible_ = visible; }

protected:
    void OnDisable() override { visible_ = false; }

private:
    bool visible_ = false;
};

}  // namespace Engine
