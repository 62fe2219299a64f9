/*
 * Runs a list whose selection lives in a button group and is translated to list entries. FillList
 * resets the state, fills the items and starts Select_Routine, which a frame later selects and
 * centres the current entry and then marks the list ready. The group's SelectionChanged sets
 * selected_ for taps and for the routine alike.
 */
#include "game/screens/choice_popup.h"

#include "framework/button.h"
#include "framework/button_group.h"
#include "framework/items.h"
#include "framework/scroll_roller.h"
#include "game/screens/choice_item.h"

namespace Velorin {

void ChoicePopup::Awake() {
    Popup::Awake();
    if (buttonGroup)
        buttonGroup->SelectionChanged.Subscribe(
            [this](int32_t index) {
                selected_ = EntryOfButton(index);
                if (!selecting_ && selected_ >= 0) OnChoice(selected_);
            },
            this);
}

void ChoicePopup::OnDestroy() {
    if (buttonGroup) buttonGroup->SelectionChanged.UnsubscribeOwner(this);
}

// The group's index need not match the order of the items, so the entry is found by comparing
// buttons. Its one caller is the group's own event, so buttonGroup is not null here.
int ChoicePopup::EntryOfButton(int groupIndex) const {
    const auto& buttons = buttonGroup->Buttons();
    if (!items || groupIndex < 0 || groupIndex >= static_cast<int>(buttons.size())) return -1;
    for (int i = 0; i < items->Count(); ++i)
        if (auto* item = dynamic_cast<ChoiceItem*>(items->GetAt(i)); item && item->button == buttons[groupIndex]) return i;
    return -1;
}

std::string ChoicePopup::SelectedValue() const {
    auto* item = items ? dynamic_cast<ChoiceItem*>(items->GetAt(SelectedIndex())) : nullptr;
    return item ? item->value : std::string();
}

void ChoicePopup::FillList(int count, std::function<void(int, ChoiceItem&)> fill, int selected) {
    listReady_ = false;
    selected_ = -1;
    if (buttonGroup) buttonGroup->Unselect();
    if (!items) return;
    // At once: a long list that waved in entry by entry would keep the player waiting.
    items->Wave(
        count,
        [fill](int i, Framework::Poolable* item) {
            if (auto* choice = dynamic_cast<ChoiceItem*>(item); choice && fill) fill(i, *choice);
        },
        {}, true);
    // A second FillList within the frame replaces the pending selection, so an old index is not
    // applied to the new list.
    StopRoutine(select_);
    select_ = StartRoutine(Select_Routine(selected));
}

Engine::Routine ChoicePopup::Select_Routine(int selected) {
    co_await Engine::NextFrame{};
    auto* item = items ? dynamic_cast<ChoiceItem*>(items->GetAt(selected)) : nullptr;
    if (buttonGroup && item && item->button) {
        // Marks a SelectionChanged raised inside Select, which updates selected_ but must not
        // reach OnChoice.
        selecting_ = true;
        buttonGroup->Select(item->button.Get(), true);
        selecting_ = false;
    }
    if (scrollRoller && selected >= 0) scrollRoller->RollFor(selected, Framework::ScrollRoller::RollType::Center, true);
    listReady_ = true;
}

}  // namespace Velorin
