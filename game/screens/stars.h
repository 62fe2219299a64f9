#pragma once
// A row of stars: the first max are shown, the first value of those in the available colour.
#include <vector>

#include "engine/color.h"
#include "engine/component.h"

namespace Engine {
class Image;
}

namespace Velorin {

class Stars : public Engine::Component {
public:
    Engine::Color availableColor = Engine::Color(1, 0.92f, 0.016f, 1);
    Engine::Color unavailableColor = Engine::Color(0, 0, 0, 1);

    void SetMax(int max);
    void SetValue(int value);
    int Max() const { return max_; }

private:
    // The images of its children, taken at first use.
    const std::vector<Engine::Image*>& Images();

    std::vector<Engine::Image*> stars_;
    bool taken_ = false;
    int max_ = 0, value_ = 0;
};

}  // namespace Velorin
