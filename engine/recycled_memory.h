#pragma once
// Blocks of memory kept for reuse by size, for objects made and dropped at a high rate (routine frames
// and their tasks): after the first few, taking one costs no allocation. Each thread keeps its own
// blocks; a block may be given back on any thread.
#include <cstddef>

namespace Engine::RecycledMemory {

// At least size bytes, aligned for any type.
void* Allocate(std::size_t size);
// A block from Allocate with the same size.
void Release(void* block, std::size_t size) noexcept;

// For std::allocate_shared and containers.
template <class T>
struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <class U>
    Allocator(const Allocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { Release(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const Allocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace Engine::RecycledMemory
