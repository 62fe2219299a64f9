#pragma once
// The base of the game's pooled screens and list entries (popups, items): the shared references, taken
// at the first get.
#include "game/depended_poolable.h"
#include "game/rich_references.h"

namespace Velorin {

class RichPoolable : public DependedPoolable, public RichReferences {
public:
    void InjectDependencies() override;
};

}  // namespace Velorin
