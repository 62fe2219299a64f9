/*
 * Steps a world that holds one emitter and compares the number of living particles and the playing
 * flags with simple arithmetic. The fixture gives 20 births a second and a life of one second, so
 * the count grows as rate times time for the first second and then levels out at 20. Tests change
 * the emitter's fields, advance the world through Seconds or Step, then read the result.
 */
#include <gtest/gtest.h>

#include "tests/support/test_support.h"

#include "engine/engine.h"
#include "engine/render/particle_system.h"

using namespace Engine;

namespace {

class Particles : public ::testing::Test {
protected:
    void SetUp() override {
        ps = world.CreateObject("Sparks")->AddComponent<ParticleSystem>();
        ps->rateOverTime = 20;
        ps->startLifetime = 1;
        ps->randomSeed = 3;
    }
    // At 20 births a second a step of 0.05 s is worth one particle, which is why the counts are
    // compared with a tolerance of 1.
    void Seconds(double s) { Testing::StepSeconds(world, s, 0.05); }
    World world;
    ParticleSystem* ps = nullptr;
};

TEST_F(Particles, SteadyCountIsRateTimesLifetime) {
    Seconds(0.5);
    EXPECT_NEAR(ps->particleCount(), 10, 1);
    Seconds(2);
    EXPECT_NEAR(ps->particleCount(), 20, 1) << "as many are born as die";
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_TRUE(ps->isEmitting());
}

TEST_F(Particles, StopLetsTheLivingOnesDieOut) {
    Seconds(2);
    ps->Stop();
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_GT(ps->particleCount(), 15);
    EXPECT_TRUE(ps->isPlaying()) << "still playing while particles live";
    Seconds(0.5);
    // Those born in the last half second before Stop are left: 20 * 0.5 = 10.
    EXPECT_NEAR(ps->particleCount(), 10, 1);
    // This makes 1.1 s since Stop, longer than the one second even the youngest can live.
    Seconds(0.6);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    ps->Play();
    Seconds(0.5);
    EXPECT_NEAR(ps->particleCount(), 10, 1);
    ps->Stop(ParticleSystem::StopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(Particles, ScaledAndUnscaledTime) {
    world.time().timeScale = 0;
    Seconds(1);
    EXPECT_EQ(ps->particleCount(), 0) << "game time stands still";
    ps->useUnscaledTime = true;
    Seconds(0.5);
    EXPECT_NEAR(ps->particleCount(), 10, 1);
}

TEST_F(Particles, EmitClearAndTheCap) {
    ps->playOnAwake = false;
    ps->maxParticles = 25;
    // The step gives the emitter its chance to start by itself, so the counts below come from Emit
    // alone.
    world.Step(0.05);
    EXPECT_FALSE(ps->isPlaying());
    ps->Emit(10);
    EXPECT_EQ(ps->particleCount(), 10);
    ps->Emit(100);
    EXPECT_EQ(ps->particleCount(), 25);
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(Particles, OneShotCycleEndsEmission) {
    ps->looping = false;
    ps->duration = 0.5f;
    Seconds(2);
    // Births end at 0.5 s and the last particle dies near 1.5 s, before the 2 s are over.
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(Particles, WorldSpaceParticlesStayWhereTheyWereBorn) {
    ps->simulationSpace = ParticleSystem::SimulationSpace::World;
    ps->startSpeed = 0;
    ps->playOnAwake = false;
    world.Step(0.05);
    ps->Emit(5);
    // The emitter moves after the birth, and with no start speed the particles have no other
    // reason to leave x = 0.
    ps->transform().SetPosition({10, 0, 0});
    Bounds world_ = ps->bounds();
    EXPECT_NEAR(world_.center.x, 0, 0.5f);
    ps->Clear();
    ps->simulationSpace = ParticleSystem::SimulationSpace::Local;
    ps->Emit(5);
    ps->transform().SetPosition({20, 0, 0});
    EXPECT_NEAR(ps->bounds().center.x, 20, 0.5f) << "local particles move with the emitter";
}

}  // namespace

// A burst played again while its last particles still fly bursts again (a widget hit twice quickly).
TEST_F(Particles, ABurstPlayedAgainWhileItsParticlesLiveBurstsAgain) {
    ps->looping = false;
    ps->duration = 0.2f;
    ps->rateOverTime = 50;
    ps->startLifetime = 2;
    Seconds(0.5);
    const int first = ps->particleCount();
    EXPECT_NEAR(first, 10, 1);
    EXPECT_FALSE(ps->isEmitting());
    ps->Play();
    Seconds(0.5);
    // One cycle bears 50 * 0.2 = 10 particles, and their life of 2 s outlasts both half seconds,
    // so the second burst adds to the first.
    EXPECT_NEAR(ps->particleCount(), 2 * first, 1);
}
