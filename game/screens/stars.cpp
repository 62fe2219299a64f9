/*
 * Stores both numbers and repaints from them, so SetMax and SetValue may come in either order.
 */
#include "game/screens/stars.h"

#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/ui/image.h"

namespace Velorin {

const std::vector<Engine::Image*>& Stars::Images() {
    // A flag and not an empty list marks the search as done, so a row without images is not
    // searched again.
    if (!taken_) {
        taken_ = true;
        for (Engine::Transform* child : transform().children())
            if (auto* image = child->gameObject().GetComponent<Engine::Image>()) stars_.push_back(image);
    }
    return stars_;
}

void Stars::SetMax(int max) {
    max_ = max;
    const auto& images = Images();
    for (size_t i = 0; i < images.size(); ++i) images[i]->gameObject().SetActive(static_cast<int>(i) < max);
    SetValue(value_);
}

void Stars::SetValue(int value) {
    value_ = value;
    const auto& images = Images();
    // With max 3 and value 2, two stars are available and one is not.
    for (size_t i = 0; i < images.size() && static_cast<int>(i) < max_; ++i)
        images[i]->color = static_cast<int>(i) < value ? availableColor : unavailableColor;
}

}  // namespace Velorin
