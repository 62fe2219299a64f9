#pragma once
// The base of popups that show a list: the list is emptied when the popup is taken and filled (Fill) once
// it has slid in.
#include "engine/handle.h"
#include "game/popup.h"

namespace Framework {
class Items;
}

namespace Velorin {

class ItemsPopup : public Popup {
public:
    Engine::Handle<Framework::Items> items;  // in the popup's tree

    virtual void Fill() {}

    void OnGet() override;
    void OnReturn() override;
};

}  // namespace Velorin
