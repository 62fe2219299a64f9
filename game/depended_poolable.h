#pragma once
// A pooled part that takes its references late: the director at creation, the rest in
// InjectDependencies on its first get (overrides call the base first, then take theirs).
#include "framework/poolable.h"

namespace Framework {
class Director;
}

namespace Velorin {

class DependedPoolable : public Framework::Poolable {
public:
    Engine::Handle<Framework::Director> director;
    bool dependenciesInjected = false;

    // Raises Got, then injects the dependencies the first time.
    void OnGet() override;
    virtual void InjectDependencies();

protected:
    void Awake() override;
};

}  // namespace Velorin
