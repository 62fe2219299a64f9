#pragma once
// Shows "FPS:{0}": frames over the real seconds since the last display, each time more than
// updateInterval seconds have passed.
#include <cstdint>

#include "engine/component.h"
#include "engine/handle.h"

namespace Engine {
class Label;
}

namespace Framework {

class FPSCounter : public Engine::Component {
public:
    Engine::Handle<Engine::Label> fps;
    float updateInterval = 0.5f;
    float t = 0;
    int32_t frames = 0;

protected:
    void Update() override;
};

}  // namespace Framework
