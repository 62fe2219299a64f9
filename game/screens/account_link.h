#pragma once
// What the settings screen needs of the account's Google link: whether the account is linked, the label
// of its button, the button's action and the three events of one operation (Started, then exactly one of
// Completed or Failed). The link itself is a component of the settings screen's own tree.
#include "engine/event.h"

namespace Velorin {

class AccountLink {
public:
    virtual ~AccountLink() = default;

    virtual bool LinkedWithGoogle() const = 0;
    // Sets the button's label: "Unsync" when linked, "Sync" otherwise.
    virtual void Refresh() = 0;
    // Unlinks a linked account, links one that is not.
    virtual void OnClickButtonSync() = 0;

    Engine::Event<> Started;
    Engine::Event<> Completed;
    Engine::Event<> Failed;
};

}  // namespace Velorin
