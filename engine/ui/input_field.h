#pragma once
// A one-line text entry: a press focuses it; typed text is appended (up to characterLimit code points),
// Backspace removes the last one, Return ends the edit, and so does pressing elsewhere. The label shows
// the text with a blinking caret, or the placeholder while the text is empty and unfocused.
#include <string>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/handle.h"
#include "engine/ui/pointer_handlers.h"

namespace Engine {

class Label;

// It takes the press too, so that a pressable parent (a popup's form) does not take the click from it.
class InputField : public Component, public PointerDownHandler, public PointerClickHandler {
public:
    Handle<Label> textComponent;
    Handle<GameObject> placeholder;
    int characterLimit = 0;  // 0: no limit
    bool readOnly = false;

    Event<const std::string&> ValueChanged;
    Event<const std::string&> EndEdit;

    const std::string& text() const { return text_; }
    // Sets the text (cut to the limit) and raises ValueChanged if it changed.
    void SetText(std::string text);
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerDown(PointerEventData&) override {}
    void OnPointerClick(PointerEventData& e) override;

protected:
    void Update() override;
    void OnDisable() override;

private:
    void Refresh();
    std::string text_;
    bool focused_ = false;
    double caretTime_ = 0;
};

}  // namespace Engine
