/*
 * Checks that a released block is handed out again, and that a shared object and fifty short
 * routines are created and ended correctly.
 */
#include "engine/recycled_memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine/engine.h"

using namespace Engine;

TEST(RecycledMemoryTest, AReleasedBlockServesTheNextRequestOfItsSize) {
    void* a = RecycledMemory::Allocate(40);
    std::memset(a, 0xAB, 40);
    RecycledMemory::Release(a, 40);
    EXPECT_EQ(RecycledMemory::Allocate(33), a) << "same size class";
    void* other = RecycledMemory::Allocate(200);
    EXPECT_NE(other, a);
    void* big = RecycledMemory::Allocate(1 << 20);  // beyond the kept sizes: straight from the system
    std::memset(big, 0, 1 << 20);
    RecycledMemory::Release(big, 1 << 20);
    RecycledMemory::Release(other, 200);
    // The block was last requested as 33 bytes; 33 and 40 share a size class.
    RecycledMemory::Release(a, 33);
}

TEST(RecycledMemoryTest, SharedObjectsMadeWithItComeAndGo) {
    std::weak_ptr<int> weak;
    {
        auto p = std::allocate_shared<int>(RecycledMemory::Allocator<int>(), 7);
        weak = p;
        EXPECT_EQ(*p, 7);
    }
    // allocate_shared puts the int and its counters in one block, so weak holds that block until
    // the test ends although the int is gone.
    EXPECT_TRUE(weak.expired());
}

TEST(RecycledMemoryTest, RoutinesStartedAgainAndAgainRunAsBefore) {
    struct Counter : Component {
        int ended = 0;
        Routine Once() {
            co_await NextFrame{};
            ++ended;
        }
    };
    World world;
    auto* c = world.CreateObject("C")->AddComponent<Counter>();
    for (int i = 0; i < 50; ++i) {
        // Starting runs Once up to its wait and the step ends it, so these routines never overlap.
        c->StartRoutine(c->Once());
        world.Step(1.0 / 60);
    }
    EXPECT_EQ(c->ended, 50);
    EXPECT_EQ(c->RunningRoutines(), 0);
}
