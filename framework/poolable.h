#pragma once
// The base of pooled parts: told when their instance is registered, produced, got and given back.
#include "engine/component.h"
#include "engine/event.h"
#include "engine/handle.h"

namespace Framework {

class Pool;

class Poolable : public Engine::Component {
public:
    Engine::Event<Poolable*> Got;
    Engine::Event<Poolable*> Returning;
    // Cleared after it is raised: a subscription made after a get lasts for that one use.
    Engine::Event<Poolable*> Returned;
    Engine::Handle<Pool> pool;  // the pool that registered or produced it

    virtual void OnRegister(Pool* p);
    virtual void OnProduce(Pool* p);
    virtual void OnGet();
    virtual void OnReturning();
    virtual void OnReturn();
    // Gives this instance back to its pool (nothing without one).
    virtual void Return();
};

}  // namespace Framework
