#pragma once
// Handles to engine objects: an index plus a generation, so a handle to a destroyed object reads as null
// instead of dangling. Main thread only.
#include <cstddef>
#include <cstdint>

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
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& o) const { return index_ == o.index_ && generation_ == o.generation_; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    uint32_t index_ = 0;
    uint32_t generation_ = 0;  // 0 never names a live object
};

}  // namespace Engine
