/*
 * Default hooks that store the pool and raise the events; OnReturn then empties all three, so
 * overrides that skip the base keep old subscribers.
 */
#include "framework/poolable.h"

#include "framework/pool.h"

namespace Framework {

void Poolable::OnRegister(Pool* p) { pool = p; }
void Poolable::OnProduce(Pool* p) { pool = p; }
void Poolable::OnGet() { Got.Invoke(this); }
void Poolable::OnReturning() { Returning.Invoke(this); }

void Poolable::OnReturn() {
    Returned.Invoke(this);
    Got.Clear();
    Returning.Clear();
    Returned.Clear();
}

void Poolable::Return() {
    if (Pool* p = pool.Get()) p->Return(this);
}

}  // namespace Framework
