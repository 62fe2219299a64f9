/*
 * Holds a field's text and focus and mirrors both into the label and placeholder through Refresh.
 * A click takes focus; Return, Escape, disabling or another selected object ends it and raises
 * EndEdit. While focused, Update edits a copy of the text and passes it to SetText, which applies
 * the limit and reports changes.
 */
#include "engine/ui/input_field.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/label.h"
#include "engine/ui/rich_text.h"
#include "engine/world.h"

namespace Engine {
namespace {

// Counts code points, not bytes, so a character is not split; a limit of 0 or less means none.
std::string CutTo(std::string_view text, int limit) {
    if (limit <= 0) return std::string(text);
    size_t i = 0;
    for (int n = 0; n < limit && i < text.size(); ++n) NextCodepoint(text, i);
    return std::string(text.substr(0, i));
}

// Steps back over UTF-8 continuation bytes, so a two-byte letter goes whole.
void DropLastCodepoint(std::string& s) {
    if (s.empty()) return;
    size_t i = s.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    s.erase(i);
}

}  // namespace

void InputField::SetText(std::string t) {
    t = CutTo(t, characterLimit);
    // Compared after the cut, so typing at the limit raises no event.
    if (t == text_) return;
    text_ = std::move(t);
    Refresh();
    ValueChanged.Invoke(text_);
}

void InputField::ActivateInputField() {
    if (readOnly || focused_) return;
    focused_ = true;
    caretTime_ = world().time().unscaledTime;
    // Update drops focus when another object is selected, so the field must select itself.
    if (EventSystem* es = EventSystem::Of(world())) es->SetSelectedGameObject(&gameObject());
    Refresh();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before EndEdit, so a handler that deactivates the field again does not repeat the
    // event.
    focused_ = false;
    Refresh();
    EndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) {
    if (CanvasGroup::AllowsInteraction(gameObject())) ActivateInputField();
}

void InputField::OnDisable() { DeactivateInputField(); }

void InputField::Update() {
    if (!focused_) return;
    EventSystem* es = EventSystem::Of(world());
    if (es && es->selectedGameObject() != &gameObject()) {
        DeactivateInputField();
        return;
    }
    if (world().input().GetKeyDown(KeyCode::Return) || world().input().GetKeyDown(KeyCode::Escape)) {
        DeactivateInputField();
        return;
    }
    std::string next = text_;
    if (world().input().GetKeyDown(KeyCode::Backspace)) DropLastCodepoint(next);
    for (char c : world().input().inputString())
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) next += c;
    SetText(next);
    // SetText returns early on unchanged text, and the caret must still blink.
    Refresh();
}

void InputField::Refresh() {
    if (placeholder) placeholder->SetActive(text_.empty() && !focused_);
    if (!textComponent) return;
    // Shown literally: what the player types is never markup.
    textComponent->richText = false;
    // On for the first half of each second since activation: 2.3 s shows it, 2.7 s does not.
    bool caret = focused_ && std::fmod(world().time().unscaledTime - caretTime_, 1.0) < 0.5;
    textComponent->text = text_ + (caret ? "|" : "");
}

}  // namespace Engine
