#pragma once
// A button that gets one instance of a family from a director pool on each click (a popup, usually).
#include <string>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/handle.h"

namespace Framework {
class Button;
class Pool;
}  // namespace Framework

namespace Velorin {

class ButtonPoolGetter : public Engine::Component {
public:
    std::string poolName;
    std::string objectName;
    Engine::Handle<Framework::Button> button;  // null: the button on this object
    Engine::Handle<Framework::Pool> pool;      // found through the director on first use

    // Gives back every instance of objectName.
    void ReturnAll();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Framework::Pool* ResolvePool();
    void Button_Clicked();

    Engine::EventToken clicked_ = 0;
};

}  // namespace Velorin
