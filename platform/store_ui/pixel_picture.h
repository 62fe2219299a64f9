#pragma once
// Pictures painted by code for the stores' screens. Painting touches nothing of the engine, so it may run
// on a service's own thread (the advert's creative is painted while it loads); ToBitmap is for the main
// thread. Coordinates are pixels from the bottom-left corner, y up.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/color.h"
#include "engine/math.h"

namespace Engine {
class Bitmap;
}

namespace Platform {

class PixelPicture {
public:
    // Signed distance to a shape's edge in pixels, negative inside.
    using Shape = std::function<float(Engine::Vector2)>;
    using Paint = std::function<Engine::Color(Engine::Vector2)>;

    PixelPicture(int width, int height, Engine::Color fill = Engine::Color::Clear());
    int width() const { return width_; }
    int height() const { return height_; }

    // Lays the shape over the picture with a soft edge, looking only inside area when given.
    void Fill(const Shape& shape, const Paint& paint, std::optional<Engine::Rect> area = std::nullopt);
    void Fill(const Shape& shape, Engine::Color color, std::optional<Engine::Rect> area = std::nullopt);
    Engine::Color At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }

    std::shared_ptr<Engine::Bitmap> ToBitmap() const;

    static Shape Circle(Engine::Vector2 center, float radius);
    static Shape Box(Engine::Vector2 center, Engine::Vector2 halfSize, float cornerRadius);
    // A star of points tips between two radii, one tip straight up.
    static Shape Star(Engine::Vector2 center, float outer, float inner, int points = 5);
    static Paint Vertical(float fromY, Engine::Color bottom, float toY, Engine::Color top);

private:
    int width_, height_;
    std::vector<Engine::Color> pixels_;  // rows from the bottom
};

}  // namespace Platform
