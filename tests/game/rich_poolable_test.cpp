/*
 * Checks how pooled objects and stage controllers get hold of the director, the balance and its
 * data, and the player. The fixture builds a director with one scene and a pool holding a probe; a
 * test adds the balance itself, and must do so before the first Get, since injection happens once
 * at that point. A controller is instead given the director through Init and then told to inject.
 */
#include "game/rich_poolable.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "framework/director.h"
#include "framework/pool.h"
#include "game/progress/balance.h"
#include "game/rich_notified.h"

namespace {

using Framework::Director;

// Runs the real injection first and then counts it, so that a repeated injection would show.
struct Probe : Velorin::RichPoolable {
    int injections = 0;
    void InjectDependencies() override {
        RichPoolable::InjectDependencies();
        ++injections;
    }
};

struct Controller : Velorin::RichNotified {};

// A director whose "System" scene holds a Balance (its shipped tree is missing here, so it is empty),
// and a pool of probes.
class RichBasesTest : public ::testing::Test {
protected:
    RichBasesTest() {
        director = world.CreateObject("Director")->AddComponent<Director>();
        director->scenes.emplace_back("System", std::make_unique<Director::Scene>());
        auto* poolGo = world.CreateObject("Pool", nullptr, false);
        pool = poolGo->AddComponent<Framework::Pool>();
        pool->objectsConfigs.push_back({"Probe", &probe, 1, false, "Self", false});
        // The pool is created inactive and switched on only after its configuration is in place.
        poolGo->SetActive(true);
    }
    void AddBalance() {
        Engine::GameObject* go = world.CreateObject("Balance");
        balance = go->AddComponent<Velorin::Balance>();
        // Relies on "System" being the last scene in the list.
        director->scenes.back().second->SetObject("Balance", go);
    }

    Engine::World world;
    Engine::LogCapture log;  // the missing shipped balance is reported
    Engine::Template probe{"Probe", true, [](Engine::GameObject& go) { go.AddComponent<Probe>(); }};
    Director* director = nullptr;
    Framework::Pool* pool = nullptr;
    Velorin::Balance* balance = nullptr;
};

TEST_F(RichBasesTest, ReferencesAreTakenOnceAtTheFirstGetAfterTheGotEvent) {
    AddBalance();
    auto* p = pool->familyByName.at("Probe").list.front()->go->GetComponent<Probe>();
    EXPECT_EQ(p->director, director) << "the director is taken at creation";
    EXPECT_FALSE(p->dependenciesInjected);
    EXPECT_EQ(p->balance, nullptr);
    // Starts as true, so the check below also fails when the event does not fire.
    bool injectedAtGot = true;
    p->Got.Subscribe([&](Framework::Poolable*) { injectedAtGot = p->dependenciesInjected; });

    pool->Get("Probe");
    EXPECT_FALSE(injectedAtGot);
    EXPECT_TRUE(p->dependenciesInjected);
    EXPECT_EQ(p->balance, balance);
    EXPECT_EQ(p->balanceData, balance->GetData());
    EXPECT_EQ(p->player, nullptr) << "no player controller yet";
    EXPECT_EQ(p->ownPlayerData, nullptr);
    EXPECT_EQ(p->playerCache, nullptr);
    EXPECT_EQ(p->playerProfile, nullptr);

    pool->Return(p);
    pool->Get("Probe");
    // A second trip through the pool keeps the references from the first.
    EXPECT_EQ(p->injections, 1);
}

TEST_F(RichBasesTest, WithoutTheObjectsEveryReferenceIsNone) {
    auto* p = pool->Get<Probe>("Probe");
    // The flag says that injection ran, not that it found anything; HasReferences tells the
    // difference.
    EXPECT_TRUE(p->dependenciesInjected);
    EXPECT_EQ(p->balance, nullptr);
    EXPECT_EQ(p->balanceData, nullptr);
    EXPECT_FALSE(p->HasReferences());
}

TEST_F(RichBasesTest, AStageControllerTakesTheSameReferencesAndSaysWhatIsMissing) {
    AddBalance();
    auto* controller = world.CreateObject("Hud")->AddComponent<Controller>();
    controller->Init(director);
    // Drops what the set-up logged, so the checks below see only the injection's own messages.
    log.Clear();
    controller->InjectDependencies();
    EXPECT_EQ(controller->balance, balance);
    EXPECT_EQ(controller->balanceData, balance->GetData());
    EXPECT_TRUE(log.ContainsError("[Hud] No \"Player\""));
    EXPECT_FALSE(log.Contains("No \"Balance\""));
}

}  // namespace
