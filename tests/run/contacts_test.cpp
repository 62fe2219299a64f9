// What contacts cost and bring: health and its limits, god mode, damage scaled by size, mine blasts,
// counters that stop at 9999, plasma and the bunches that come when the map runs out.
#include <cfloat>
#include <functional>

#include "core_fixture.h"
#include "game/world/meteor.h"
#include "game/world/mine_explosion_effect.h"
#include "game/world/plasma_bunch.h"

namespace {

using namespace RunTest;
using Velorin::Core;

// Calls the run's contact handlers directly instead of steering bodies into each other, so a test
// decides exactly what touches the rocket and when. Results are read from the rocket's task, from
// the subscribed events and from the effects taken out of the pool.
class ContactsTest : public CoreFixture {
protected:
    void SetUp() override {
        // Set before Start, so that the run already begins with it.
        core->initialSpeed = 0;
        Start();
        // Subscribed after Start, so whatever the start itself announces stays out of the lists;
        // one test counts on exactly two health changes.
        core->HealthChanged.Subscribe([this](float p, float c, float m) { health.push_back({p, c, m}); });
        core->CriticalDamage.Subscribe([this] { ++critical; });
    }
    template <class T>
    T* Thing(const std::string& name, Engine::Vector2 at) {
        // Created inactive, placed and given its component, and only then switched on, so the
        // component becomes active where it belongs and not at the origin.
        Engine::GameObject* go = world.CreateObject(name, nullptr, false);
        go->transform().SetPosition(Engine::Vector3(at));
        T* t = go->AddComponent<T>();
        go->SetActive(true);
        return t;
    }
    // The instance of the family taken last from the run pool.
    Engine::GameObject* Last(const std::string& family) {
        // Walks the whole list and keeps overwriting, so the result is the last busy instance in
        // list order, or null when none is busy. A family the pool does not know makes at() throw.
        Engine::GameObject* found = nullptr;
        for (const auto* i : pool->familyByName.at(family).list)
            if (i->IsBusy()) found = i->go.Get();
        return found;
    }
    struct Change {
        float previous, current, maximum;
    };
    std::vector<Change> health;
    int critical = 0;
};

TEST_F(ContactsTest, AsteroidAndCometDamageScalesWithTheirSizeUpToTheSizeOfFullDamage) {
    // Damage grows linearly with size and is capped at the full amount: an asteroid of 0.9 does 20
    // · 0.9 / 1.8 = 10, one of 3 still 20, and a comet of 1 does 30 · 1 / 2 = 15. Size 0 costs
    // nothing.
    struct Case {
        float size;
        float damage;  // asteroid 20 at 1.8, comet 30 at 2
        bool comet;
    } cases[] = {{0.9f, 10, false}, {1.8f, 20, false}, {3, 20, false}, {0, 0, false},
                 {1, 15, true},     {2, 30, true},     {4, 30, true}};
    for (const Case& c : cases) {
        // Far more than can be missing; health stops at its maximum, so each case starts from a
        // full 100.
        core->IncHealth(1000);
        const float before = Task().health;
        if (c.comet) {
            auto* comet = Thing<Velorin::Meteor>("Comet", {3, 3});
            comet->kind = Velorin::MeteorKind::Comet;
            comet->size = c.size;
            core->Rocket_CometCollided(comet, {});
        } else {
            auto* asteroid = Thing<Velorin::AsteroidParticle>("Asteroid", {3, 3});
            asteroid->SetSize(c.size);
            core->Rocket_AsteroidCollided(asteroid, {});
            // Explosions of earlier cases may still be busy, hence the last one is looked up. Its
            // scale is the share of full damage: 10 of 20 gives 0.5.
            Engine::GameObject* boom = Last("AsteroidExplosion");
            ASSERT_NE(boom, nullptr);
            EXPECT_FLOAT_EQ(boom->transform().localScale().x, c.damage / 20) << "the explosion has the same scale";
            EXPECT_EQ(boom->transform().position(), Engine::Vector3(3, 3, 0)) << "at the asteroid";
        }
        EXPECT_NEAR(before - Task().health, c.damage, 1e-4f) << (c.comet ? "comet " : "asteroid ") << c.size;
    }
    // The four asteroid cases, the one of size 0 included; the comets do not count.
    EXPECT_EQ(Task().crushedAsteroids, 4);
}

TEST_F(ContactsTest, CriticalDamageIsRaisedWhenWhatIsLeftIsAtOrBelowTheFractionButAboveNothing) {
    // With a maximum of 100 the limit lies at 20: exactly 20 left raises the event, 21 does not,
    // and 0 does not either because the run is then lost, not critical.
    struct Case {
        float left;
        bool critical;
    } cases[] = {{15, true}, {20, true}, {21, false}, {0, false}, {0.5f, true}};
    for (const Case& c : cases) {
        core->IncHealth(1000);
        // Cleared after the heal, so only the damage below is counted.
        critical = 0;
        core->DecHealth(100 - c.left);
        EXPECT_FLOAT_EQ(Task().health, c.left);
        EXPECT_EQ(critical, c.critical ? 1 : 0) << "left " << c.left;
    }
}

TEST_F(ContactsTest, HealthStaysWithinNothingAndItsMaximum) {
    core->DecHealth(30);
    // 70 + 500 is cut to 100, and the event reports the value after the cut, not the sum.
    core->IncHealth(500);
    EXPECT_FLOAT_EQ(Task().health, 100);
    ASSERT_EQ(health.size(), 2u);
    EXPECT_FLOAT_EQ(health[1].previous, 70);
    EXPECT_FLOAT_EQ(health[1].current, 100);
    EXPECT_FLOAT_EQ(health[1].maximum, 100);
    // The largest float there is: health has to stop at 0 and not turn negative.
    core->DecHealth(FLT_MAX);
    EXPECT_FLOAT_EQ(Task().health, 0);
}

TEST_F(ContactsTest, GodModeIgnoresEveryDamageFatalOnesIncludedButNotHeals) {
    // Hurt first, so that the heal further down has room to show: 50 stays 50 through three kinds
    // of damage, then rises to 70.
    core->DecHealth(50);
    core->ToggleGodMode();
    core->DecHealth(30);
    core->Rocket_Crashed(planet, {});
    core->Rocket_MeteorCollided(nullptr, {});
    EXPECT_FLOAT_EQ(Task().health, 50);
    core->IncHealth(20);
    EXPECT_FLOAT_EQ(Task().health, 70);
    // Twice the second that the real crash below needs to reach Defeat, so a death that was merely
    // delayed would show.
    Seconds(2);
    EXPECT_EQ(core->GetState(), Core::State::Go);
    EXPECT_EQ(Busy("RocketExplosion"), 0) << "no death";

    core->ToggleGodMode();
    core->Rocket_Crashed(planet, {});
    EXPECT_FLOAT_EQ(Task().health, 0);
    Seconds(1);
    EXPECT_EQ(core->GetState(), Core::State::Defeat);
}

TEST_F(ContactsTest, AMineBlastHurtsLessFartherFromItsCentreAndNotAtAllUnderAShield) {
    // Damage falls in a straight line to nothing at the reach: 40 · (1 - 1/4) = 30 at one unit, 20
    // at two. At six units the same formula would give -20, a heal, so it must stop at 0.
    struct Case {
        float distance;  // blast damage 40, reach 4
        float damage;
    } cases[] = {{0, 40}, {1, 30}, {2, 20}, {4, 0}, {6, 0}};
    for (const Case& c : cases) {
        core->IncHealth(1000);
        auto* blast = pool->Get<Velorin::MineExplosionEffect>("MineExplosion");
        ASSERT_NE(blast, nullptr);
        blast->transform().SetPosition(RocketAt() + Engine::Vector3(c.distance, 0, 0));
        core->Rocket_MineExplosionCollided(blast, {});
        EXPECT_NEAR(100 - Task().health, c.damage, 1e-4f) << "at " << c.distance;
        pool->Return(blast);
    }
    // Taking the shield from the pool is enough to have it up; nothing else is set on the rocket.
    // Without it the two distances below would cost 40 and 20.
    pool->Get("UltaShield");
    for (float distance : {0.0f, 2.0f}) {
        auto* blast = pool->Get<Velorin::MineExplosionEffect>("MineExplosion");
        blast->transform().SetPosition(RocketAt() + Engine::Vector3(distance, 0, 0));
        // The list must grow in this pass, so the annihilation effect left by the previous blast
        // cannot pass for this one's.
        const size_t before = taken.size();
        core->Rocket_MineExplosionCollided(blast, {});
        EXPECT_FLOAT_EQ(Task().health, 100);
        ASSERT_GT(taken.size(), before);
        EXPECT_EQ(taken.back(), "UltaShieldAnnihilation");
        pool->Return(blast);
    }
}

TEST_F(ContactsTest, AMineThatTheRocketMeetsBlowsUpAndItsBlastReachesTheRocketThroughThePhysics) {
    // Made far from the rocket and moved beside it only when its kind, damage and size are set.
    // Its own damage is 5 · 2 = 10, which leaves 90.
    auto* mine = Thing<Velorin::Meteor>("Mine", {30, 30});
    mine->kind = Velorin::MeteorKind::Mine;
    mine->unitDamage = 5;
    mine->size = 2;
    mine->transform().SetPosition(RocketAt() + Engine::Vector3(1, 0, 0));
    core->Rocket_MineCollided(mine, {});
    EXPECT_FLOAT_EQ(Task().health, 90) << "the mine's own damage";
    ASSERT_EQ(Busy("MineExplosion"), 1);
    // The blast is not reported by hand here; these frames let the physics find the overlap and
    // call the handler.
    Frames(2);
    // The blast's trigger meets the skin at one unit from its centre: 40 · (1 - 1/4).
    EXPECT_NEAR(Task().health, 60, 1e-3f);
}

TEST_F(ContactsTest, CountersAndTheScoreStopAt9999AndStillAnnounceTheContact) {
    std::vector<std::array<int, 3>> scores, crushed;
    core->ScoreChanged.Subscribe([&](int d, int v, int l) { scores.push_back({d, v, l}); });
    core->CrushedAsteroidsChanged.Subscribe([&](int d, int v, int l) { crushed.push_back({d, v, l}); });
    // Well above the score, so that collecting plasma does not count as emptying the map and bring
    // new bunches into the test.
    core->maxScore = 20000;
    // 9998 + 5 is cut to 9999. The event still carries the particle's full 5, not the 1 that was
    // gained, and it comes again for the second particle although the score no longer moves.
    Task().score = 9998;
    Task().crushedAsteroids = 9999;
    auto* particle = plasma->particles.front();
    auto* plasmaParticle = dynamic_cast<Velorin::PlasmaParticle*>(particle);
    ASSERT_NE(plasmaParticle, nullptr);
    plasmaParticle->score = 5;
    core->Rocket_PlasmaEarned(plasmaParticle);
    core->Rocket_PlasmaEarned(plasmaParticle);
    auto* asteroid = Thing<Velorin::AsteroidParticle>("Asteroid", {});
    core->Rocket_AsteroidCollided(asteroid, {});
    EXPECT_EQ(Task().score, 9999);
    EXPECT_EQ(scores, (std::vector<std::array<int, 3>>{{5, 9999, 9999}, {5, 9999, 9999}}));
    EXPECT_EQ(crushed, (std::vector<std::array<int, 3>>{{1, 9999, 9999}}));
}

TEST_F(ContactsTest, CollectingTheLastPlasmaBringsNewBunchesAndRaisesTheMaximumAtOnce) {
    ASSERT_EQ(core->maxScore, 10);
    std::vector<Framework::Poolable*> got;
    core->PlasmaBunchGot.Subscribe([&](Framework::Poolable* b) { got.push_back(b); });
    auto* particle = dynamic_cast<Velorin::PlasmaParticle*>(plasma->particles.front());
    // One short of the maximum, so a single particle empties the map. The three new bunches then
    // raise the maximum to 10 + 3 · 20 = 70.
    Task().score = 9;
    core->Rocket_PlasmaEarned(particle);
    EXPECT_EQ(Task().score, 10);
    EXPECT_EQ(core->maxScore, 70) << "three bunches of twenty";
    EXPECT_EQ(got.size(), 3u);
    EXPECT_EQ(core->plasmaBunches.size(), 3u);
    EXPECT_EQ(Task().bunchGenIndex, 1);
    // Compares each pair once: 0 with 1, 0 with 2, and 1 with 2.
    for (size_t i = 0; i < got.size(); ++i)
        for (size_t j = i + 1; j < got.size(); ++j)
            EXPECT_GT(Engine::Vector3::Distance(got[i]->transform().position(), got[j]->transform().position()), 3.0f)
                << "the bunches lie apart";
    // Reaching the old maximum must not end the run, so its clock has to keep moving.
    const float time = Task().time;
    Frames(10);
    EXPECT_GT(Task().time, time) << "the run time goes on";

    pool->Return(got[0]);
    EXPECT_EQ(core->plasmaBunches.size(), 2u) << "a bunch gone back leaves the list";
}

TEST_F(ContactsTest, APlasmaEffectIsShownForEachPlasmaAsTheRemoteFlagSays) {
    auto* particle = dynamic_cast<Velorin::PlasmaParticle*>(plasma->particles.front());
    // The flag is read at each contact: switching it between two calls with the same particle
    // changes the effect.
    core->plasma_earned_wave_enabled = false;
    core->Rocket_PlasmaEarned(particle);
    EXPECT_EQ(taken.back(), "PlasmaEarnedWithoutWave");
    core->plasma_earned_wave_enabled = true;
    core->Rocket_PlasmaEarned(particle);
    EXPECT_EQ(taken.back(), "PlasmaEarned");
}

TEST_F(ContactsTest, APlanetCrashKillsWithThePlanetsOwnEffectWhenItHasOne) {
    planet->explosionEffect = "RocketExplosion";
    core->Rocket_Crashed(planet, {});
    EXPECT_FLOAT_EQ(Task().health, 0);
    EXPECT_TRUE(log.Contains("[Analytics] Death cause=planetCrash"));
    // The planet's effect appears a moment after the health is gone, so it is looked for only
    // after these frames.
    Frames(2);
    EXPECT_EQ(Busy("RocketExplosion"), 1);
}

TEST_F(ContactsTest, HealsComeFromSyringesAndMedKits) {
    core->DecHealth(50);
    // A syringe heals a fixed 12, whatever object is passed: 50 becomes 62. The kit heals by its
    // own values, 10 · 1.5 = 15, which makes 77.
    core->Rocket_SyringeEarned(nullptr);
    EXPECT_FLOAT_EQ(Task().health, 62);
    auto* kit = Thing<Velorin::Meteor>("MedKit", {});
    kit->kind = Velorin::MeteorKind::MedKit;
    kit->unitDamage = 10;
    kit->size = 1.5f;
    core->Rocket_MedKitCollided(kit, {});
    EXPECT_FLOAT_EQ(Task().health, 77);
    EXPECT_TRUE(log.Contains("[Analytics] Get_MedKit"));
}

}  // namespace

namespace {

// What ended a run is what took its last health; what came after changes nothing.
TEST_F(ContactsTest, TheRunsEndIsPutDownToWhatTookTheLastHealth) {
    struct Case {
        const char* name;
        std::function<void(Core&)> fatal;
        const char* cause;
    } cases[] = {
        {"a planet", [this](Core& c) { c.Rocket_Crashed(planet, {}); }, "crash"},
        {"ramming the UFO", [](Core& c) { c.Rocket_CrashedUfo(); }, "ufo"},
        {"UFO bullets", [](Core& c) { for (int i = 0; i < 20; ++i) c.Rocket_UfoBullet(nullptr); }, "ufo"},
        {"meteors", [](Core& c) { for (int i = 0; i < 10; ++i) c.Rocket_MeteorCollided(nullptr, {}); }, "health"},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh run and, after a few frames, a new task with no cause yet. The
        // task is held in a local, so it can still be read once the run has ended.
        core->Restart(false);
        Frames(3);
        auto task = core->GetRocketTask();
        ASSERT_TRUE(task && task->cause.empty()) << c.name;
        // One meteor hurts without ending the run, so the cause must stay empty until the last
        // health goes. The repeated hits in the table are enough to take it all, and those landing
        // after that must not change the cause.
        core->Rocket_MeteorCollided(nullptr, {});
        EXPECT_TRUE(task->cause.empty()) << c.name << ": hurt, not ended";
        c.fatal(*core);
        core->Rocket_Crashed(planet, {});  // the wreck falls on on the planet
        EXPECT_EQ(task->cause, c.cause) << c.name;
    }
}

TEST_F(ContactsTest, KitsPickedUpAreCounted) {
    // The three kinds share one counter, and it is raised even when no kit object is passed.
    core->Rocket_ShieldKitCollided(nullptr, {});
    core->Rocket_MedKitCollided(nullptr, {});
    core->Rocket_ForsageKitCollided(nullptr, {});
    EXPECT_EQ(Task().kitsTaken, 3);
}

}  // namespace
