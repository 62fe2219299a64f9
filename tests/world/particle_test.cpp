/*
 * Checks what particles do when colliders of various physics layers touch them. A test places a
 * particle and a circle apart, moves one onto the other and steps the world, so the contact arises
 * in the physics and reaches the particle as a trigger. The particle then either deactivates its
 * object, which also ends the contact, or stays in touch. The number of open contacts tells a
 * particle that ignored the touch from one that was never reached.
 */
#include <gtest/gtest.h>

#include "engine/log.h"
#include "tests/world/world_fixture.h"

using namespace Velorin;
using namespace WorldTest;
using Engine::PhysicsLayer;

namespace {

class ParticleTest : public WorldFixture {};

TEST_F(ParticleTest, ParticlesSitOnTheLayersTheRocketExpects) {
    auto* plasma = MakeParticle<PlasmaParticle>(world, "Plasma", {}, nullptr);
    auto* asteroid = MakeParticle<AsteroidParticle>(world, "Asteroid", {}, nullptr);
    auto* syringe = MakeParticle<SyringeParticle>(world, "Syringe", {}, nullptr);
    EXPECT_EQ(plasma->circleCollider->layer(), PhysicsLayer::Plasma);
    EXPECT_EQ(asteroid->circleCollider->layer(), PhysicsLayer::Asteroid);
    EXPECT_EQ(syringe->circleCollider->layer(), PhysicsLayer::Syringe);
    EXPECT_EQ(plasma->Score(), 1);

    // The size is a diameter: 0.6 gives the collider a radius of 0.3 and the sprite a width of
    // 0.6. The volume grows in step with it, 0.6 * 20 = 12.
    plasma->SetSize(0.6f);
    EXPECT_FLOAT_EQ(plasma->circleCollider->radius(), 0.3f);
    EXPECT_FLOAT_EQ(plasma->spriteRenderer->size.x, 0.6f);
    EXPECT_FLOAT_EQ(plasma->GetVolume(), 0.6f * 20);
}

// Each particle meets one collider of the layer through the physics, moved onto it.
TEST_F(ParticleTest, HidesOnTouchingTheLayersItReactsTo) {
    struct Case {
        const char* name;
        bool asteroid;
        PhysicsLayer other;
        bool hides;
    };
    for (Case c : {Case{"plasma, rocket", false, PhysicsLayer::Rocket, true},
                   Case{"asteroid, rocket", true, PhysicsLayer::Rocket, true},
                   Case{"asteroid, shield", true, PhysicsLayer::Shield, true},
                   Case{"asteroid, mine explosion", true, PhysicsLayer::MineExplosion, true},
                   Case{"asteroid, bullet", true, PhysicsLayer::Bullet, true},
                   Case{"asteroid, ufo bullet", true, PhysicsLayer::UfoBullet, true},
                   Case{"asteroid, meteor", true, PhysicsLayer::Meteor, false},
                   Case{"asteroid, kit", true, PhysicsLayer::Kit, false},
                   Case{"asteroid, ufo", true, PhysicsLayer::Ufo, false}}) {
        SCOPED_TRACE(c.name);
        // The two branches have unrelated pointer types, so one is cast to the base to give the
        // conditional a common type.
        Particle* p = c.asteroid
                          ? static_cast<Particle*>(MakeParticle<AsteroidParticle>(world, "P", {}, nullptr))
                          : MakeParticle<PlasmaParticle>(world, "P", {}, nullptr);
        Engine::GameObject* other = Circle(world, "Other", {5, 0}, 0.5f, c.other);
        Frames();
        EXPECT_TRUE(p->gameObject().activeSelf());
        // The circle starts 5 away, and the first frame shows the particle active without contact.
        // At 0.3 the two overlap, and the next frame brings the touch.
        other->transform().SetLocalPosition({0.3f, 0, 0});
        Frames();
        EXPECT_EQ(!p->gameObject().activeSelf(), c.hides);
        EXPECT_EQ(physics.contactCount(), c.hides ? 0 : 1);  // the others meet it and stay
        // Both objects go, and a frame passes, before the next case uses the same spot.
        world.Destroy(&p->gameObject());
        world.Destroy(other);
        Frames();
    }
}

// Counts the plasma a rocket collider touches.
struct PlasmaCounter : Engine::Component {
    // Points to a count owned by the test, so that both rocket colliders add to the same number.
    int* touched = nullptr;
    void OnTriggerEnter(Engine::Collider& other) override {
        if (other.layer() == PhysicsLayer::Plasma) ++*touched;
    }
};

// Both circles have radius 1 and stand on the origin, so the particle moved to 0.2 enters both in
// one step. The first touch hides it, and the second collider must then get no event, or the
// plasma would count twice.
TEST_F(ParticleTest, APlasmaParticleIsTakenOnceWhenTwoRocketCollidersReachItInOneStep) {
    int touched = 0;
    for (const char* name : {"Skin", "Collector"})
        Circle(world, name, {0, 0}, 1, PhysicsLayer::Rocket)->AddComponent<PlasmaCounter>()->touched =
            &touched;
    auto* plasma = MakeParticle<PlasmaParticle>(world, "Plasma", {8, 0}, nullptr);
    Frames();
    plasma->transform().SetLocalPosition({0.2f, 0, 0});
    Frames();
    EXPECT_FALSE(plasma->gameObject().activeSelf());
    EXPECT_EQ(touched, 1);
    EXPECT_EQ(physics.contactCount(), 0);
}

TEST_F(ParticleTest, AnUnknownLayerNameIsReportedAndHidesOnNothing) {
    Engine::LogCapture log;
    // Made inactive so that layerName is already set when the object wakes.
    Engine::GameObject* go = world.CreateObject("Odd", nullptr, false);
    go->AddComponent<Engine::CircleCollider>(0.3f)->SetLayer(PhysicsLayer::Meteor);
    auto* fuel = go->AddComponent<FuelParticle>();
    fuel->layerName = "Rockett";
    go->SetActive(true);
    EXPECT_TRUE(log.Contains("[Particle \"Odd\"] No physics layer \"Rockett\""));
    Circle(world, "Rocket", {0.2f, 0}, 0.5f, PhysicsLayer::Rocket);
    Frames(2);
    EXPECT_TRUE(go->activeSelf());
    // The rocket overlaps the particle, 0.2 apart with radii of 0.3 and 0.5. The open contact
    // shows that they met and that the particle ignored it.
    EXPECT_EQ(physics.contactCount(), 1);
}

}  // namespace
