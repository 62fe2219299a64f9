#pragma once
// Base of everything a canvas draws. A graphic fills a mesh in its rectangle's local space; the canvas
// maps it to the screen, fades it by the canvas groups and clips it by the masks above.
#include <memory>

#include "engine/color.h"
#include "engine/component.h"
#include "engine/render/draw_list.h"
#include "engine/render/material.h"

namespace Engine {

class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;  // takes pointers
    std::shared_ptr<Material> material;

    RectTransform* rectTransform() const;
    // The rectangle, local space; empty without a RectTransform.
    Rect rect() const;

    // pixelsPerUnit: screen pixels one local unit covers (text picks its glyph size by it).
    virtual void Populate(DrawList& mesh, float pixelsPerUnit) = 0;
    // Whether a point (local space) takes the pointer.
    virtual bool RaycastLocal(Vector2 local) const { return rect().Contains(local); }
};

}  // namespace Engine
