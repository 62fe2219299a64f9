#pragma once
// The base of the game's stage controllers that need the shared references; they are taken when the
// director injects dependencies. Both "Balance" and "Player" are expected: a missing one is an error line.
#include "framework/director.h"
#include "game/rich_references.h"

namespace Velorin {

class RichNotified : public Framework::Director::Notified, public RichReferences {
public:
    void InjectDependencies() override;
};

}  // namespace Velorin
