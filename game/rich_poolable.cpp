#include "game/rich_poolable.h"

namespace Velorin {

void RichPoolable::InjectDependencies() {
    DependedPoolable::InjectDependencies();
    TakeReferences(director);
}

}  // namespace Velorin
