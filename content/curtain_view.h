#pragma once
// The picture of the start screen's curtain: deep space, the title, a spinner while loading and the play
// button exactly while the curtain shows it. It lives on the curtain's object, so it hides with it.
#include <optional>

#include "engine/component.h"
#include "engine/math.h"

namespace Engine {
class RectTransform;
}
namespace Framework {
class Curtain;
}

namespace Content {

class CurtainView : public Engine::Component {
public:
    Framework::Curtain* curtain = nullptr;
    Engine::RectTransform* spinner = nullptr;
    Engine::RectTransform* playButton = nullptr;
    float spinnerDegreesPerSecond = 300;

    // The screen pixel at the play button's centre while it is shown.
    std::optional<Engine::Vector2> PlayButtonScreenCenter() const;

protected:
    void Update() override;
    void LateUpdate() override;

private:
    void Sync();
};

// Builds the view on the curtain's object.
CurtainView* BuildCurtainView(Framework::Curtain& curtain);

}  // namespace Content
