#pragma once
// Handles to engine objects: an index plus a generation, so a handle to a destroyed object reads as null
// instead of dangling.
//
// How one object holds another (engine, framework, game and content alike):
//   - a raw pointer or reference only to something inside the holder's own subtree (its own object, its
//     components, its descendants and theirs: they go with the holder or before it, and the holder is
//     told), and to services that outlive the holder (its world, a system, a service registered on the
//     world by an owner that outlives every object);
//   - a Handle everywhere else: siblings, ancestors, other trees, pooled instances, anything found by
//     name. It reads as null once the object is gone, so check it where it is used.
//
// One table serves every world of the process. A handle of one world can never name an object of
// another (slots are shared and a slot's generation only grows), so worlds side by side need nothing of
// their own. The table is not locked: every object of every world is made, destroyed and resolved on the
// main thread (asserted where objects are made and destroyed).
#include <cstddef>
#include <cstdint>

#include "engine/assert.h"

namespace Engine {

// Base of everything a handle can name (objects and components).
class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    uint32_t HandleIndex() const { return index_; }
    uint32_t HandleGeneration() const { return generation_; }

protected:
    Object();
    virtual ~Object();
    // Makes every handle to this object read null from now on (destruction has completed).
    void ReleaseHandle();

private:
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

namespace Detail {
Object* ResolveHandle(uint32_t index, uint32_t generation);
}

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) {
        if (object) {
            index_ = object->HandleIndex();
            generation_ = object->HandleGeneration();
        }
    }
    T* Get() const { return static_cast<T*>(Detail::ResolveHandle(index_, generation_)); }
    // Only on a live handle (test it first).
    T* operator->() const { return Live(); }
    T& operator*() const { return *Live(); }
    // Whether the object is alive; needs no complete T, so headers may test handles to declared types.
    explicit operator bool() const { return Detail::ResolveHandle(index_, generation_) != nullptr; }
    bool operator==(const Handle& o) const { return index_ == o.index_ && generation_ == o.generation_; }
    bool operator==(std::nullptr_t) const { return !*this; }

private:
    T* Live() const {
        T* object = Get();
        VELORIN_ASSERT(object, "[Handle] Used after its object was destroyed (or never set)");
        return object;
    }
    uint32_t index_ = 0;
    uint32_t generation_ = 0;  // 0 never names a live object
};

}  // namespace Engine
