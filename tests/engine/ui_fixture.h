#pragma once
// A world with one screen canvas (1 canvas unit = 1 pixel on a 400 x 300 screen), the UI's event system
// and a scripted input source.
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input_source.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"

namespace UiTest {

// Writes every pointer event it gets as "name.Event#pointer".
struct Recorder : Engine::Component,
                  Engine::PointerDownHandler,
                  Engine::PointerUpHandler,
                  Engine::PointerClickHandler,
                  Engine::PointerEnterHandler,
                  Engine::PointerExitHandler {
    std::vector<std::string>* log = nullptr;
    void Note(const char* what, const Engine::PointerEventData& e) {
        if (log) log->push_back(gameObject().name() + "." + what + "#" + std::to_string(e.pointerId));
    }
    void OnPointerDown(Engine::PointerEventData& e) override { Note("Down", e); }
    void OnPointerUp(Engine::PointerEventData& e) override { Note("Up", e); }
    void OnPointerClick(Engine::PointerEventData& e) override { Note("Click", e); }
    void OnPointerEnter(Engine::PointerEventData& e) override { Note("Enter", e); }
    void OnPointerExit(Engine::PointerEventData& e) override { Note("Exit", e); }
};

class UiWorld {
public:
    UiWorld() : input(world), events(world) {
        world.screen().width = 400;
        world.screen().height = 300;
        GameObject* go = world.CreateObject("Canvas");
        canvas = go->AddComponent<Engine::RectTransform>();
        go->AddComponent<Engine::Canvas>();
        input.AddSource(&script);
        world.AddSystem(&input);
        world.AddSystem(&events);
    }
    using GameObject = Engine::GameObject;

    // A white image with a recorder, placed by its centre: pixels from the bottom-left corner of the
    // screen, or from the parent's centre.
    Engine::RectTransform* Box(const std::string& name, Engine::Vector2 center, Engine::Vector2 size,
                               Engine::RectTransform* parent = nullptr) {
        Engine::RectTransform* rt =
            Engine::Ui::CreateRect(name, parent ? parent : canvas, {0, 0}, center, size);
        if (parent) {
            rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            rt->SetAnchoredPosition(center);
        }
        Engine::Ui::AddImage(*rt, nullptr);
        rt->gameObject().AddComponent<Recorder>()->log = &log;
        return rt;
    }
    void Frames(int n = 1) { world.Step(1.0 / 60, n); }

    Engine::World world;
    Engine::InputSystem input;
    Engine::ScriptedInputSource script;
    Engine::EventSystem events;
    Engine::RectTransform* canvas = nullptr;
    std::vector<std::string> log;
};

}  // namespace UiTest
