/*
 * Puts a UFO, its navigation agent and a rocket into a world with real physics, and checks
 * shooting, aiming, balance reading, braking, collision events and particle effects. The fixture
 * leaves the UFO inactive so that a test can alter the balance or add objects first. Tests then
 * place the rocket, step frames and read what the UFO's events recorded. Restart() carries the
 * balance values into the UFO and its agent, so a changed balance is followed by another
 * Restart().
 */
#include <gtest/gtest.h>

#include <locale>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/navigation/nav_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "game/data/balance_data.h"
#include "game/run/core.h"
#include "game/world/bullet.h"
#include "game/world/particle.h"
#include "game/world/ufo.h"
#include "game/world/meteor.h"
#include "game/world/ufo_picture_holder.h"

using namespace Velorin;
using Engine::PhysicsLayer;
using Engine::Vector2;
using Engine::Vector3;

namespace {

constexpr double kFrame = 1.0 / 60;

// Stands in for whatever shows the UFO's picture. No test hands it to the UFO, so it gets a sprite
// only if the UFO finds it in the world by itself.
struct Badge : Engine::Component, UfoPictureHolder {
    std::shared_ptr<Engine::Sprite> shown;
    void SetSprite(const std::shared_ptr<Engine::Sprite>& sprite) override { shown = sprite; }
};

// A comma for the decimal point, as some languages write numbers.
struct CommaDecimals : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

class UfoTest : public ::testing::Test {
protected:
    UfoTest() {
        world.time().fixedDeltaTime = static_cast<float>(kFrame);
        auto data = std::make_shared<Data::BalanceData>();
        Data::UfoData ufoData;
        ufoData.speed = 6;
        ufoData.stopingDistance = 3;
        ufoData.acceleration = 8;
        ufoData.stopingAcceleration = 30;
        // Both ends of the interval are 0.5, so shots come exactly half a second apart, and a lead
        // of 0 aims at where the rocket is now. The range is 10.
        ufoData.shoot = Data::UfoShootData{"0.5,0.5", "0,0", 10};
        data->ufo = ufoData;
        // Held as const from here on. A test that needs other numbers copies the record and gives
        // the copy to the UFO.
        balance = data;

        core = world.CreateObject("Core")->AddComponent<Core>();
        rocket = world.CreateObject("Rocket");
        core->rocketTask = std::make_shared<Core::RocketTask>();
        core->rocketTask->rocket = rocket;

        Engine::GameObject* agentGo = world.CreateObject("UfoAgent");
        agent = agentGo->AddComponent<Engine::NavAgent>();
        // Inactive, so that the collider, picture, particle systems, sprites and references are
        // all set before the UFO first wakes.
        Engine::GameObject* ufoGo = world.CreateObject("Ufo", nullptr, false);
        ufoGo->AddComponent<Engine::CircleCollider>(1.0f)->SetLayer(PhysicsLayer::Ufo);
        Engine::GameObject* picture = world.CreateObject("Picture", &ufoGo->transform());
        picture->AddComponent<Engine::SpriteRenderer>();
        Engine::GameObject* trail = world.CreateObject("Trail", &ufoGo->transform());
        ufo = ufoGo->AddComponent<Ufo>();
        ufo->trailPs = trail->AddComponent<Engine::ParticleSystem>();
        ufo->smokePs = world.CreateObject("Smoke", &ufoGo->transform())->AddComponent<Engine::ParticleSystem>();
        for (const char* name : {"Green", "Grey", "Gold"}) {
            auto s = std::make_shared<Engine::Sprite>();
            s->name = name;
            ufo->sprites.push_back(s);
        }
        ufo->core = core;
        ufo->ufoAgent = agent;
        ufo->balanceData = balance;
        ufo->Shoot += [this](Vector3 d) { shots.push_back(d); };
    }

    void Frames(int n = 1) { world.Step(kFrame, n); }
    void RocketAt(Vector2 p) { rocket->transform().SetPosition(Vector3(p)); }

    Engine::World world;
    Engine::Physics physics{world};
    std::shared_ptr<const Data::BalanceData> balance;
    Core* core;
    Engine::GameObject* rocket;
    Engine::NavAgent* agent;
    Ufo* ufo;
    std::vector<Vector3> shots;
};

TEST_F(UfoTest, ShootsTheFrameTheRocketComesWithinRangeAndStopsTheFrameItIsFarther) {
    Badge* badge = world.CreateObject("Badge")->AddComponent<Badge>();
    ufo->gameObject().SetActive(true);
    ufo->Restart();
    // A hundredth beyond the range of 10, and held for half a second, a whole shot interval, so a
    // shot let through at this distance would show.
    RocketAt({10.01f, 0});
    Frames(30);
    EXPECT_TRUE(shots.empty());
    EXPECT_FALSE(ufo->IsShooting());

    // Exactly at the range counts as within it.
    RocketAt({10, 0});
    Frames();
    ASSERT_EQ(shots.size(), 1u) << "at once";
    EXPECT_EQ(shots[0], Vector3(1, 0, 0));
    // 24 frames are 0.4 s, too soon for the next shot. The 6 that follow complete the half second.
    Frames(24);
    EXPECT_EQ(shots.size(), 1u) << "half a second between shots";
    Frames(6);
    EXPECT_EQ(shots.size(), 2u);

    // Leaves range a quarter of a second after the last shot, with the next one still pending. The
    // 60 frames below outlast what was left of its wait.
    Frames(15);
    RocketAt({10.01f, 0});
    Frames();
    EXPECT_FALSE(ufo->IsShooting());
    Frames(60);
    EXPECT_EQ(shots.size(), 2u) << "the pending shot is cancelled";
    // Nine units straight down gives (0, -1, 0), so the direction handed to the handlers has
    // length 1 whatever the distance.
    RocketAt({0, -9});
    Frames();
    ASSERT_EQ(shots.size(), 3u) << "back in range: at once again";
    EXPECT_EQ(shots[2], Vector3(0, -1, 0));
    EXPECT_EQ(badge->shown, ufo->spriteRenderer->sprite) << "the badge wears the UFO's picture";
    EXPECT_NE(badge->shown, nullptr);

    ufo->gameObject().SetActive(false);
    Frames(60);
    EXPECT_EQ(shots.size(), 3u) << "an inactive UFO does not shoot";
}

TEST_F(UfoTest, AimsAtWhereTheRocketWillBeAfterTheLeadTime) {
    auto data = std::make_shared<Data::BalanceData>(*balance);
    ufo->balanceData = data;
    ufo->gameObject().SetActive(true);
    core->rocketTask->velocity = {0, 10, 0};
    // The rocket is at (5, 0) and moves up at 10 a second. With no lead the aim is (1, 0). With a
    // lead of 1 s the target is (5, 10), which normalised is about (0.447, 0.894).
    for (auto [lead, expected] : {std::pair{"0,0", Vector2{1, 0}}, std::pair{"1,1", Vector2{5, 10}.Normalized()}}) {
        SCOPED_TRACE(lead);
        data->ufo->shoot->vangaTime = lead;
        ufo->Restart();
        shots.clear();
        RocketAt({5, 0});
        Frames();
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_NEAR(shots[0].x, expected.x, 1e-6f);
        EXPECT_NEAR(shots[0].y, expected.y, 1e-6f);
        // Goes out of range for a frame so that shooting stops. The next case then gets its first
        // shot at once instead of waiting out an interval.
        RocketAt({50, 0});
        Frames();
    }
}

TEST_F(UfoTest, RestartReadsTheBalanceWithDotDecimalsWhateverTheLocale) {
    auto data = std::make_shared<Data::BalanceData>(*balance);
    // The space after the comma is deliberate: it has to be accepted.
    data->ufo->shoot->timeInterval = "0.25, 1.75";
    data->ufo->shoot->vangaTime = "0.5,1";
    ufo->balanceData = data;
    // The locale takes ownership of the new facet, so nothing here deletes it. Under this locale,
    // stream parsing of 0.25 would stop at the dot.
    std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    ufo->Restart();
    // Put back before the checks, so that the comma does not reach the rest of the test or the
    // tests that run after it.
    std::locale::global(previous);
    EXPECT_EQ(ufo->shootIntervalMin, 0.25f);
    EXPECT_EQ(ufo->shootIntervalMax, 1.75f);
    EXPECT_EQ(ufo->vangaTimeMin, 0.5f);
    EXPECT_EQ(ufo->vangaTimeMax, 1);
    EXPECT_EQ(agent->speed(), 6);
    EXPECT_EQ(agent->stoppingDistance(), 3);

    Engine::LogCapture log;
    // Covers a wrong separator, too few and too many numbers, a negative, letters, and infinity
    // and NaN, which some parsers accept as numbers. Each round has to log once, hence the count
    // of 8.
    for (const char* bad : {"1;2", "1,", "1,2,3", "-1,2", "a,b", "", "inf,1", "1,nan"}) {
        data->ufo->shoot->timeInterval = bad;
        ufo->Restart();
    }
    EXPECT_EQ(log.Count("[Ufo] UfoShootData.timeInterval"), 8);
    EXPECT_TRUE(log.ContainsError("[Ufo] UfoShootData.timeInterval \"1;2\" is not two numbers of at least 0 \"min,max\": "
                                  "0.25,1.75 is kept"));
    // Had any of the bad texts been taken even in part, such as the 1 and 2 of "1,2,3", the values
    // from the good text would be gone.
    EXPECT_EQ(ufo->shootIntervalMin, 0.25f);
    EXPECT_EQ(ufo->shootIntervalMax, 1.75f);
}

TEST_F(UfoTest, BrakesHarderWithinTheStoppingDistance) {
    ufo->gameObject().SetActive(true);
    ufo->Restart();
    // 2.9 is inside the stopping distance of 3 and gets the braking value of 30. Exactly 3 counts
    // as outside, and going back there shows that the normal 8 is restored.
    RocketAt({2.9f, 0});
    Frames();
    EXPECT_EQ(agent->acceleration(), 30);
    RocketAt({3, 0});
    Frames();
    EXPECT_EQ(agent->acceleration(), 8);
}

TEST_F(UfoTest, ReportsWhatTouchesItByLayerAndIgnoresMines) {
    ufo->gameObject().SetActive(true);
    RocketAt({100, 0});  // out of range, out of contact
    std::vector<std::string> heard;
    Vector3 lastDirection;
    // Makes a handler that takes any arguments, so one helper fits events with different
    // signatures. The text is copied into the handler, as the parameter is gone by the time the
    // event fires; the list is shared by reference.
    auto note = [&](std::string what) { return [&heard, what](auto&&...) { heard.push_back(what); }; };
    ufo->Crashed += note("Crashed");
    ufo->AsteroidCollided += [&](Particle* p, Vector3 d) {
        // A missing particle gives a different text, so the comparison below fails instead of a
        // null pointer passing unnoticed.
        heard.push_back(p ? "Asteroid" : "Asteroid without particle");
        lastDirection = d;
    };
    ufo->MeteorCollided += note("Meteor");
    ufo->CometCollided += [&](Meteor* m, Vector3 d) {
        heard.push_back(m && m->Kind() == MeteorKind::Comet ? "Comet" : "?");
        lastDirection = d;
    };
    ufo->LightningCollided += note("Lightning");
    ufo->RocketBullet += note("RocketBullet");
    ufo->Shield += note("Shield");

    // A null in heard means that the touch has to raise none of the events listened to, as for the
    // mine and the kit.
    struct Case {
        const char* name;
        PhysicsLayer layer;
        MeteorKind kind;  // for the meteor layer
        const char* heard;
    };
    const Case cases[] = {
        {"rocket", PhysicsLayer::Rocket, {}, "Crashed"},
        {"asteroid", PhysicsLayer::Asteroid, {}, "Asteroid"},
        {"meteor", PhysicsLayer::Meteor, MeteorKind::Meteor, "Meteor"},
        {"comet", PhysicsLayer::Meteor, MeteorKind::Comet, "Comet"},
        {"lightning", PhysicsLayer::Meteor, MeteorKind::Lightning, "Lightning"},
        {"mine", PhysicsLayer::Meteor, MeteorKind::Mine, nullptr},
        {"bullet", PhysicsLayer::Bullet, {}, "RocketBullet"},
        {"shield", PhysicsLayer::Shield, {}, "Shield"},
        {"kit", PhysicsLayer::Kit, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        Engine::GameObject* other = world.CreateObject(c.name, nullptr, false);
        // The centres are 1.5 apart and both radii are 1, so the circles overlap from the first
        // frame.
        other->transform().SetPosition({0, -1.5f, 0});
        other->AddComponent<Engine::CircleCollider>(1.0f);
        if (c.layer == PhysicsLayer::Asteroid) other->AddComponent<AsteroidParticle>();
        if (c.layer == PhysicsLayer::Meteor) other->AddComponent<Meteor>()->kind = c.kind;
        if (c.layer == PhysicsLayer::Bullet) other->AddComponent<Bullet>();
        // The layer is set after the particle, meteor or bullet component is added and before the
        // object is switched on, so the first contact already has the layer of the case.
        other->GetComponent<Engine::CircleCollider>()->SetLayer(c.layer);
        other->SetActive(true);
        Frames();
        if (c.heard) EXPECT_EQ(heard, std::vector<std::string>{c.heard});
        else EXPECT_TRUE(heard.empty());
        // Removed and followed by a frame, so the next case starts with nothing touching the UFO.
        world.Destroy(other);
        Frames();
    }
    // The comet was the last to set it. From (0, -1.5) to the UFO at the origin is (0, 1.5), which
    // has the direction (0, 1, 0).
    EXPECT_EQ(lastDirection, Vector3(0, 1, 0)) << "from what touched it towards the UFO";
}

TEST_F(UfoTest, SmokeStopsEmittingAndComesBackAndTheTrailPlaysFromItsStart) {
    ufo->gameObject().SetActive(true);
    Engine::ParticleSystem* smoke = ufo->smokePs;
    // Starts from no particles and no emission, so whatever is counted later comes from ShowSmoke.
    smoke->Stop(Engine::ParticleSystem::StopBehavior::StopEmittingAndClear);
    ufo->ShowSmoke(true);
    Frames(30);
    EXPECT_TRUE(smoke->isEmitting());
    int alive = smoke->particleCount();
    EXPECT_GT(alive, 0);
    ufo->ShowSmoke(false);
    EXPECT_FALSE(smoke->isEmitting());
    // No frame runs between the two counts, so they must be equal; a stop that also cleared the
    // system would give 0.
    EXPECT_EQ(smoke->particleCount(), alive) << "live smoke fades";
    ufo->ShowSmoke(true);
    EXPECT_TRUE(smoke->isEmitting()) << "while the last smoke still fades";
    ufo->ShowSparcles(true);  // none in this template: nothing happens

    // Puts five old particles in the trail, so that a count of 0 after PlayTrail proves they were
    // cleared before it began to play again.
    ufo->trailPs->Emit(5);
    ufo->PlayTrail();
    EXPECT_EQ(ufo->trailPs->particleCount(), 0);
    EXPECT_TRUE(ufo->trailPs->isPlaying());
}

}  // namespace
