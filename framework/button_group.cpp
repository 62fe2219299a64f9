/*
 * Tracks which button of a row is selected and shows the page that belongs to it. A button's click
 * event leads into Select, which undoes the former selection, records the new index, shows the
 * page and then raises the event. Buttons and pages are matched by position in two lists filled
 * from child objects; the button list is checked against the children again each frame.
 */
#include "framework/button_group.h"

#include "engine/format.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "framework/button.h"
#include "framework/tight.h"

namespace Framework {

void ButtonGroup::Awake() {
    RegisterButtons();
    if (hasPages) RegisterPages();
    tight = GetComponent<Tight>();
    if (tight) initialWeights = tight->weights;
}

void ButtonGroup::Start() {
    if (selectOnStart && selectedIndex_ < 0 && !buttons_.empty())
        if (Button* first = buttons_.front().Get()) Select(first, true);
}

void ButtonGroup::Update() {
    FollowChildren();
    if (tight) Reweigh();
}

// Buttons that are gone and weights that are missing count as 1. A button at live scale 1.1 with
// an initial weight of 2 gets 2.2.
void ButtonGroup::Reweigh() {
    weights.resize(buttons_.size());
    for (size_t i = 0; i < buttons_.size(); ++i) {
        Button* b = buttons_[i].Get();
        float initial = i < initialWeights.size() ? initialWeights[i] : 1.0f;
        weights[i] = (b ? b->LiveScale() : 1.0f) * initial;
    }
    tight->Fit(weights);
}

// The subscribed callbacks capture this group, so a button that outlives it must no longer hold
// them.
void ButtonGroup::OnDestroy() {
    for (auto& b : buttons_)
        if (Button* button = b.Get()) button->SystemClicked.UnsubscribeOwner(this);
}

void ButtonGroup::RegisterButtons() {
    if (buttonsRegistered_) return;
    buttonsRegistered_ = true;
    for (Engine::Transform* child : transform().children())
        if (auto* button = child->gameObject().GetComponent<Button>()) Listen(*button);
}

void ButtonGroup::RegisterPages() {
    if (pagesRegistered_ || !pagesRoot) return;
    pagesRegistered_ = true;
    for (Engine::Transform* child : pagesRoot->transform().children())
        pages_.emplace_back(&child->gameObject());
}

void ButtonGroup::Listen(Button& button) {
    buttons_.emplace_back(&button);
    button.SystemClicked.Subscribe(
        [this](Button* clicked) {
            // No state is set here: the button raises this event on release and then picks its
            // resting state from the Selected flag that Select has just changed.
            if (selectByClick) Select(clicked, false);
        },
        this);
}

// Compares counts alone and trims or adds at the end of the list. While the counts match, a
// changed sibling order does not renumber the buttons.
void ButtonGroup::FollowChildren() {
    size_t children = transform().childCount();
    while (buttons_.size() > children) {
        if (Button* gone = buttons_.back().Get()) gone->SystemClicked.UnsubscribeOwner(this);
        buttons_.pop_back();
    }
    for (size_t i = buttons_.size(); i < children; ++i) {
        auto* button = transform().GetChild(i)->gameObject().GetComponent<Button>();
        if (!button) break;  // a child without a button ends the list
        Listen(*button);
    }
}

int32_t ButtonGroup::IndexOf(const Button* button) const {
    for (size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i].Get() == button) return static_cast<int32_t>(i);
    return -1;
}

Engine::GameObject* ButtonGroup::PageAt(int32_t index) const {
    return index >= 0 && index < static_cast<int32_t>(pages_.size()) ? pages_[index].Get() : nullptr;
}

void ButtonGroup::Deselect(Button& button) {
    button.Selected = false;
    button.SetState("Normal");
    if (!hasPages) return;
    if (Engine::GameObject* page = PageAt(IndexOf(&button))) {
        // The page goes inactive before its components hear of it; in Select it becomes active
        // before they do.
        page->SetActive(false);
        for (auto* p : page->GetComponents<IDeselectablePage>()) p->OnDeselect();
    }
}

void ButtonGroup::Select(Button* button, bool changeState) {
    if (!button) return;
    // Removing children can leave the index beyond the list, which then counts as no selection.
    Button* current = selectedIndex_ >= 0 && selectedIndex_ < static_cast<int32_t>(buttons_.size())
                          ? buttons_[selectedIndex_].Get()
                          : nullptr;
    if (current == button) {
        if (canToggle) {
            button->Selected = false;
            selectedIndex_ = -1;
        } else {
            SelectionRepeated.Invoke(selectedIndex_);
        }
        return;
    }
    if (current) {
        Deselect(*current);
    } else if (hasPages) {
        // With no former selection to undo, any page that is already active is hidden here.
        for (auto& p : pages_)
            if (Engine::GameObject* page = p.Get(); page && page->activeSelf()) page->SetActive(false);
    }
    int32_t index = IndexOf(button);
    button->Selected = true;
    if (changeState) button->SetState("Selected");
    selectedIndex_ = index;
    if (hasPages)
        if (Engine::GameObject* page = PageAt(index)) {
            page->SetActive(true);
            for (auto* p : page->GetComponents<ISelectablePage>()) p->OnSelect();
        }
    if (setAsLastSibling) button->transform().SetAsLastSibling();
    SelectionChanged.Invoke(index);
    if (onSelect) onSelect();
}

void ButtonGroup::Select(int32_t index) {
    // Lets this work before Awake too: the flags keep registration from running twice, and an
    // index chosen this early keeps Start from selecting the first button.
    RegisterButtons();
    if (hasPages) RegisterPages();
    if (index < 0 || index >= static_cast<int32_t>(buttons_.size())) {
        Engine::Log::Error(
            Engine::Format("[ButtonGroup] No button at index {0} in \"{1}\"", index, gameObject().name()));
        return;
    }
    Select(buttons_[index].Get(), true);
}

void ButtonGroup::Unselect() {
    if (selectedIndex_ >= 0 && selectedIndex_ < static_cast<int32_t>(buttons_.size()))
        if (Button* current = buttons_[selectedIndex_].Get()) Deselect(*current);
    selectedIndex_ = -1;
}

}  // namespace Framework
