/*
 * Keeps the process-wide table that turns a handle's index and generation back into an object
 * pointer. An Object takes a slot when constructed and returns it on release, which also advances
 * the slot's generation. Slots are reused, so the generation is what tells an old handle from one
 * to the slot's new object.
 */
#include "engine/handle.h"

#include <thread>
#include <vector>

#include "engine/assert.h"

namespace Engine {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

struct Table {
    std::vector<Slot> slots{Slot{}};  // slot 0 is never used
    std::vector<uint32_t> free;
    std::thread::id owner = std::this_thread::get_id();  // the thread that made the first object
};

Table& table() {
    // Built on first use, so an object constructed during static initialisation finds it ready.
    static Table t;
    return t;
}

}  // namespace

Object::Object() {
    Table& t = table();
    VELORIN_ASSERT(t.owner == std::this_thread::get_id(), "[Handle] Objects are made on the main thread");
    if (!t.free.empty()) {
        index_ = t.free.back();
        t.free.pop_back();
    } else {
        index_ = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    Slot& s = t.slots[index_];
    s.object = this;
    generation_ = s.generation;
}

Object::~Object() { ReleaseHandle(); }

void Object::ReleaseHandle() {
    // Index 0 marks a handle already released, so the destructor does not free the slot a second
    // time after an earlier call.
    if (index_ == 0) return;
    Table& t = table();
    VELORIN_ASSERT(t.owner == std::this_thread::get_id(), "[Handle] Objects go on the main thread");
    Slot& s = t.slots[index_];
    s.object = nullptr;
    ++s.generation;
    // On wrap-around 0 is skipped, as empty handles carry it.
    if (s.generation == 0) s.generation = 1;
    t.free.push_back(index_);
    index_ = 0;
}

namespace Detail {
Object* ResolveHandle(uint32_t index, uint32_t generation) {
    if (index == 0) return nullptr;
    Table& t = table();
    if (index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[index];
    // An object in slot 5 with generation 1 leaves generation 2 behind when released, so the old
    // handle (5, 1) gives null even after the slot is refilled.
    return s.generation == generation ? s.object : nullptr;
}
}  // namespace Detail

}  // namespace Engine
