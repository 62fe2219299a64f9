#include "engine/recycled_memory.h"

#include <new>

namespace Engine::RecycledMemory {
namespace {

constexpr std::size_t kGranule = alignof(std::max_align_t);
constexpr std::size_t kClasses = 128;  // blocks up to 128 granules (2 KiB) are kept

struct FreeBlock {
    FreeBlock* next;
};

// A free list per size class; the blocks go back to the system when the thread ends.
struct Lists {
    FreeBlock* heads[kClasses] = {};
    ~Lists() {
        for (FreeBlock*& head : heads)
            while (head) {
                FreeBlock* next = head->next;
                ::operator delete(head);
                head = next;
            }
    }
};

thread_local Lists t_lists;

std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule; }

}  // namespace

void* Allocate(std::size_t size) {
    std::size_t c = ClassOf(size ? size : 1);
    if (c > kClasses) return ::operator new(size);
    FreeBlock*& head = t_lists.heads[c - 1];
    if (FreeBlock* block = head) {
        head = block->next;
        return block;
    }
    return ::operator new(c * kGranule);
}

void Release(void* block, std::size_t size) noexcept {
    if (!block) return;
    std::size_t c = ClassOf(size ? size : 1);
    if (c > kClasses) {
        ::operator delete(block);
        return;
    }
    auto* b = static_cast<FreeBlock*>(block);
    FreeBlock*& head = t_lists.heads[c - 1];
    b->next = head;
    head = b;
}

}  // namespace Engine::RecycledMemory
