/*
 * Checks how a list fills itself from a pool in waves, both at once and one item at a time, and
 * how it gives items back. The fixture puts a ribbon and a pool on one content object and wires
 * them into the list. Rows, the ItemPreparing event and the callbacks from Each and Completed all
 * append to one log, so a test can compare the order of calls as a single sequence.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/ui/rect_transform.h"
#include "framework/items.h"
#include "framework/pool.h"
#include "framework/ribbon.h"

namespace {

using Framework::Items;
using Framework::Poolable;

// Rows are built by a template callback that cannot see the fixture, so they reach its log through
// this pointer; it is null when no fixture is alive.
std::vector<std::string>* g_log = nullptr;

struct Row : Poolable, Items::Entry {
    bool even = false;
    void Wave() override {
        if (g_log) g_log->push_back("wave " + gameObject().name());
    }
    void SetEven(bool value) override { even = value; }
};

class ItemsTest : public ::testing::Test {
protected:
    ItemsTest() {
        g_log = &log;
        auto* root = Engine::RectTransform::Create(world, "Root", nullptr);
        // Created inactive, so the pool has its family configured before SetActive(true) below
        // wakes it.
        content = Engine::RectTransform::Create(world, "Content", root, false);
        ribbon = content->gameObject().AddComponent<Framework::Ribbon>();
        pool = content->gameObject().AddComponent<Framework::Pool>();
        pool->objectsConfigs.push_back({"Row", &row, 2, false, "Self", false});
        content->gameObject().SetActive(true);
        items = world.CreateObject("Items")->AddComponent<Items>();
        items->fitable = ribbon;
        items->pool = pool;
        items->itemName = "Row";
        items->ItemPreparing.Subscribe([this](int i, Poolable*) { log.push_back("preparing " + std::to_string(i)); });
    }
    // Runs before the members are destroyed. log is declared after world and so goes first; a Row
    // that outlives it finds null here instead of a dead vector.
    ~ItemsTest() override { g_log = nullptr; }

    Items::EachFn Each() {
        return [this](int i, Poolable* item) { log.push_back("each " + std::to_string(i)); };
    }
    std::function<void()> Completed() {
        return [this] { log.push_back("completed"); };
    }
    int Busy() const {
        int n = 0;
        for (int i = 0; i < items->Count(); ++i) n += items->GetAt(i)->gameObject().activeSelf() ? 1 : 0;
        return n;
    }

    Engine::World world;
    Engine::Template row{"Row", true, [](Engine::GameObject& go) {
                             go.AddComponent<Engine::RectTransform>()->SetSizeDelta({100, 40});
                             go.AddComponent<Row>();
                         }};
    Engine::RectTransform* content;
    Framework::Ribbon* ribbon;
    Framework::Pool* pool;
    Items* items;
    std::vector<std::string> log;
};

TEST_F(ItemsTest, AnInstantWaveFillsTheListInOrderAndProducesWhatThePoolLacks) {
    items->Wave(3, Each(), Completed(), true);
    EXPECT_EQ(pool->GetProducedCount("Row"), 3) << "one more than the family had";
    EXPECT_EQ(log, (std::vector<std::string>{"preparing 0", "each 0", "preparing 1", "each 1", "preparing 2", "each 2",
                                             "completed"}))
        << "no waves when instant";
    EXPECT_EQ(Busy(), 3);
    std::vector<bool> even;
    // The flag alternates by position: index 1 is even, 0 and 2 are not, as if rows were counted
    // from one.
    for (int i = 0; i < 3; ++i) even.push_back(static_cast<Row*>(items->GetAt(i))->even);
    EXPECT_EQ(even, (std::vector<bool>{false, true, false}));
    EXPECT_FLOAT_EQ(content->rect().height, 10 + 3 * 40 + 2 * 8 + 10);
    EXPECT_EQ(items->GetAt(3), nullptr);
}

TEST_F(ItemsTest, ALongerWaveReusesItsItemsAndAnEmptyOneGivesThemAllBack) {
    items->Wave(3, {}, {}, true);
    std::vector<Poolable*> first{items->GetAt(0), items->GetAt(1), items->GetAt(2)};
    log.clear();
    items->Wave(5, {}, {}, true);
    EXPECT_EQ(items->Count(), 5);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(items->GetAt(i), first[i]);
    EXPECT_EQ(log, (std::vector<std::string>{"preparing 3", "preparing 4"})) << "only new instances are prepared";
    EXPECT_EQ(pool->GetProducedCount("Row"), 5);

    log.clear();
    items->Wave(0, Each(), Completed(), false);
    EXPECT_EQ(items->Count(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"completed"}));
    EXPECT_FALSE(pool->IsGot("Row"));
    // Only the two indents of 10 are left.
    EXPECT_FLOAT_EQ(content->rect().height, 20) << "fitted with no active child";
}

TEST_F(ItemsTest, AWaveBringsOneItemPerDeltaOfRealTimeAndANewWaveStopsIt) {
    // Scaled time stands still, so the items below can only arrive if the wave counts unscaled
    // time.
    world.time().timeScale = 0;
    items->waveTimeDelta = 0.1f;
    items->Wave(3, Each(), Completed());
    // The first item comes inside the call to Wave, before any step.
    EXPECT_EQ(log, (std::vector<std::string>{"wave Row", "preparing 0", "each 0"}));
    // Two steps make 0.08, still short of the 0.1 delta; the third reaches 0.12 and brings the
    // second item.
    world.Step(0.04, 2);
    EXPECT_EQ(items->Count(), 1);
    world.Step(0.04);
    EXPECT_EQ(items->Count(), 2);
    EXPECT_EQ(log.back(), "each 1");

    items->Wave(1, Each(), Completed(), true);
    // 0.4 in total, enough for the two items the first wave still had to bring had it not been
    // stopped.
    world.Step(0.04, 10);
    EXPECT_EQ(items->Count(), 1) << "the first wave did not go on";
    EXPECT_EQ(Busy(), 1);
    // The completion comes from the instant wave; the interrupted one never reports its own.
    EXPECT_EQ(std::count(log.begin(), log.end(), "completed"), 1);
}

TEST_F(ItemsTest, DestroyingTheListRefusesEveryPreparedItem) {
    items->Wave(2, {}, {}, true);
    // Shrinking to one item leaves one row in use and one back in the pool, and both must be
    // refused below.
    items->Wave(1, {}, {}, true);
    std::vector<Poolable*> refused;
    items->ItemRefusing.Subscribe([&](Poolable* p) { refused.push_back(p); });
    world.Destroy(&items->gameObject());
    world.Step(1.0 / 60);
    EXPECT_EQ(refused.size(), 2u) << "also the one given back";
}

}  // namespace
