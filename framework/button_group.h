#pragma once
// A radio group over the buttons that are its direct children: one selected at a time, optionally a
// page shown per button.
//
// Lifecycle:
//   1. Awake      registers the children's buttons (listening to their SystemClicked) and the pages
//   2. Start      selects the first button when selectOnStart and nothing is selected
//   3. Update     follows children added or removed since the last frame; re-weights a Tight layout on
//                 the same object by the buttons' live scales, so a growing button pushes its neighbours
//   4. OnDestroy  stops listening to the buttons
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/handle.h"

namespace Framework {

class Button;
class Tight;

class ButtonGroup : public Engine::Component {
public:
    // Components of a page that want to hear it shown or hidden.
    class ISelectablePage {
    public:
        virtual ~ISelectablePage() = default;
        virtual void OnSelect() = 0;
    };
    class IDeselectablePage {
    public:
        virtual ~IDeselectablePage() = default;
        virtual void OnDeselect() = 0;
    };

    Engine::Event<int32_t> SelectionChanged, SelectionRepeated;

    // Template data.
    bool selectOnStart = false;
    bool canToggle = false;  // clicking the selected button deselects it
    bool setAsLastSibling = false;
    bool selectByClick = true;
    bool hasPages = false;
    std::function<void()> onSelect;
    Engine::Handle<Engine::GameObject> pagesRoot;  // its children are the pages, in button order
    Tight* tight = nullptr;                  // found on the same object at creation
    std::vector<float> initialWeights, weights;

    int32_t SelectedIndex() const { return selectedIndex_; }
    const std::vector<Engine::Handle<Button>>& Buttons() const { return buttons_; }
    const std::vector<Engine::Handle<Engine::GameObject>>& Pages() const { return pages_; }

    // Out of range: an error line and nothing else.
    void Select(int32_t index);
    // changeState: the button shows "Selected" at once (a click lets the button choose its resting state).
    void Select(Button* button, bool changeState);
    // Nothing selected afterwards; no event.
    void Unselect();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void RegisterButtons();
    void RegisterPages();
    void Listen(Button& button);
    void FollowChildren();
    void Reweigh();
    void Deselect(Button& button);
    int32_t IndexOf(const Button* button) const;
    Engine::GameObject* PageAt(int32_t index) const;

    int32_t selectedIndex_ = -1;
    std::vector<Engine::Handle<Button>> buttons_;
    std::vector<Engine::Handle<Engine::GameObject>> pages_;
    bool buttonsRegistered_ = false;
    bool pagesRegistered_ = false;
};

}  // namespace Framework
