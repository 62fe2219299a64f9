#pragma once
// A world with one screen canvas (1 canvas unit = 1 pixel on a 400 x 300 screen), the UI's event system
// and scripted input; frames step by a chosen real time, whatever the time scale.
#include <string>

#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input_source.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "engine/world.h"

namespace Testing {

class UiWorld {
public:
    UiWorld() : events(world) {
        Engine::Screen::width = 400;
        Engine::Screen::height = 300;
        Engine::Input::Reset();
        Engine::GameObject* go = world.CreateObject("Canvas");
        canvas = go->AddComponent<Engine::RectTransform>();
        go->AddComponent<Engine::Canvas>();
        input.AddSource(&script);
        world.AddSystem(&input);
        world.AddSystem(&events);
    }
    ~UiWorld() {
        world.RemoveSystem(&events);
        world.RemoveSystem(&input);
        Engine::Input::Reset();
    }

    // An inactive rectangle with a white image, centred at screen pixels (or at an offset from the
    // parent's centre); activate it once its components are added.
    Engine::RectTransform* Box(const std::string& name, Engine::Vector2 center, Engine::Vector2 size,
                               Engine::RectTransform* parent = nullptr) {
        Engine::RectTransform* rt = Engine::Ui::CreateRect(name, parent ? parent : canvas,
                                                           parent ? Engine::Vector2{0.5f, 0.5f} : Engine::Vector2{0, 0},
                                                           center, size);
        rt->gameObject().SetActive(false);
        Engine::Ui::AddImage(*rt, nullptr);
        return rt;
    }
    void Frames(int n = 1, double dt = 1.0 / 60) { world.Step(dt, n); }
    // Runs frames of dt until seconds of real time have passed.
    void Seconds(double seconds, double dt = 0.01) { Frames(static_cast<int>(seconds / dt + 0.5), dt); }

    Engine::World world;
    Engine::InputSystem input;
    Engine::ScriptedInputSource script;
    Engine::EventSystem events;
    Engine::RectTransform* canvas = nullptr;
};

}  // namespace Testing
