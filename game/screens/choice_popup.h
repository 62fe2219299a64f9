#pragma once
// The base of the popups that choose one entry of a list (avatars, languages, countries): the list is
// filled from its pool, the current entry selected and centred a frame later (once the list's button
// group knows its new buttons), and a tap on an entry selects it and tells the popup.
#include <functional>
#include <string>

#include "engine/routine.h"
#include "game/popup.h"

namespace Framework {
class ButtonGroup;
class Items;
class ScrollRoller;
}  // namespace Framework

namespace Velorin {

class ChoiceItem;

class ChoicePopup : public Popup {
public:
    // Template data: parts of the popup's own tree. The group is on the list's layout, whose children are
    // the items; the roller on its scroll view.
    Framework::Items* items = nullptr;
    Framework::ButtonGroup* buttonGroup = nullptr;
    Framework::ScrollRoller* scrollRoller = nullptr;

    // The entry selected, or -1; its value, or empty.
    int SelectedIndex() const { return selected_; }
    std::string SelectedValue() const;
    // Whether the list has been filled and its current entry selected.
    bool IsListReady() const { return listReady_; }

protected:
    void Awake() override;
    void OnDestroy() override;
    // Fills count entries (each by fill), then selects and centres the entry at selected (-1: none).
    void FillList(int count, std::function<void(int index, ChoiceItem& item)> fill, int selected);
    // A tap chose the entry (not called for the selection of FillList).
    virtual void OnChoice(int index) {}

private:
    Engine::Routine Select_Routine(int selected);
    // The entry whose button is the group's button at that index, or -1.
    int EntryOfButton(int groupIndex) const;
    int selected_ = -1;
    bool listReady_ = false;
    bool selecting_ = false;
    Engine::RoutineHandle select_;
};

}  // namespace Velorin
