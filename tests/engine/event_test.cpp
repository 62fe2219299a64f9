/*
 * Pins down what Event does when its handler list changes during a raise, when a raise starts
 * another, and when handlers are dropped by token or by owner.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/event.h"

using Engine::Event;
using Engine::EventToken;

TEST(EventTest, HandlersThatUnsubscribeWhileCalledAreSafe) {
    Event<int> e;
    std::vector<std::string> calls;
    // Captured by reference, because each token is assigned after the first lambda is made; by the
    // time of Invoke both hold their real values.
    EventToken self = 0, victim = 0;
    self = e.Subscribe([&](int v) {
        calls.push_back("self " + std::to_string(v));
        e.Unsubscribe(self);
        e.Unsubscribe(victim);
    });
    victim = e.Subscribe([&](int) { calls.push_back("victim"); });
    e.Subscribe([&](int v) { calls.push_back("last " + std::to_string(v)); });
    e.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"self 1", "last 1"}));
    e.Invoke(2);
    EXPECT_EQ(calls.back(), "last 2");
    EXPECT_EQ(e.Count(), 1u);
}

TEST(EventTest, SubscriptionsDuringARaiseWaitForTheNextAndReentranceWorks) {
    Event<> e;
    int added = 0;
    // Each raise adds one more counter: the first adds one that has not run yet, the second runs
    // it and adds another, so added ends at 1.
    e.Subscribe([&] { e.Subscribe([&] { ++added; }); });
    e.Invoke();
    EXPECT_EQ(added, 0) << "handlers added during a raise are not part of it";
    e.Invoke();
    EXPECT_EQ(added, 1);

    Event<> nested;
    int depth = 0, maxDepth = 0, calls = 0;
    nested.Subscribe([&] {
        ++calls;
        ++depth;
        maxDepth = std::max(maxDepth, depth);
        if (depth < 3) nested.Invoke();
        --depth;
    });
    nested.Invoke();
    EXPECT_EQ(maxDepth, 3);
    EXPECT_EQ(calls, 3);
    nested.Clear();
    nested.Invoke();
    EXPECT_TRUE(nested.Empty());
}

TEST(EventTest, OwnerDropsAllOfItsHandlers) {
    Event<> e;
    int a = 0, b = 0;
    // Left unset because their addresses alone serve as the owner keys.
    int ownerA, ownerB;
    e.Subscribe([&] { ++a; }, &ownerA);
    e.Subscribe([&] { ++a; }, &ownerA);
    e.Subscribe([&] { ++b; }, &ownerB);
    e.UnsubscribeOwner(&ownerA);
    e.Invoke();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
}
