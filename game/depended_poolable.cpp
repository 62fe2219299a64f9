/*
 * Guards the one-time injection with a flag that the base InjectDependencies raises, so an
 * override that skips the base would inject again on the next get.
 */
#include "game/depended_poolable.h"

#include "framework/director.h"

namespace Velorin {

void DependedPoolable::Awake() { director = Framework::Director::Of(world()); }

void DependedPoolable::OnGet() {
    Poolable::OnGet();
    if (!dependenciesInjected) InjectDependencies();
}

void DependedPoolable::InjectDependencies() { dependenciesInjected = true; }

}  // namespace Velorin
