/*
 * Runs the base class's injection, then takes the references from director.
 */
#include "game/rich_poolable.h"

#include "framework/director.h"

namespace Velorin {

void RichPoolable::InjectDependencies() {
    DependedPoolable::InjectDependencies();
    TakeReferences(director.Get());
}

}  // namespace Velorin
