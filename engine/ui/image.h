#pragma once
// A sprite (or a plain colour) stretched over the rectangle; filled images show only part of it:
// horizontal or vertical from an edge, or radial about the centre from an edge, by fillAmount 0..1.
#include <memory>

#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace Engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // fillOrigin values: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
    // Radial360 0 bottom, 1 right, 2 top, 3 left.
    enum Origin { Left = 0, Right = 1, Bottom = 0, Top = 1 };
    enum Origin360 { Origin360Bottom = 0, Origin360Right = 1, Origin360Top = 2, Origin360Left = 3 };

    std::shared_ptr<Sprite> sprite;  // null: the colour alone
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;  // radial
    bool preserveAspect = false;
    BlendMode blend = BlendMode::Alpha;

    // Sizes the rectangle to the sprite's pixels.
    void SetNativeSize();
    void Populate(DrawList& mesh, float pixelsPerUnit) override;

private:
    Rect DrawnRect() const;
};

}  // namespace Engine
