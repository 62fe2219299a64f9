#pragma once
// A development display of the screen's dots per inch: "DPI:{0}".
#include "engine/component.h"
#include "engine/handle.h"

namespace Engine {
class Label;
}

namespace Framework {

class DPI : public Engine::Component {
public:
    Engine::Handle<Engine::Label> label;  // null: the label on this object

protected:
    void Update() override;
};

}  // namespace Framework
