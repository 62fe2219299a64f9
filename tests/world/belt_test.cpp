/*
 * Checks how particle belts are created, turned and laid out around a body. Helpers build a planet
 * with a belt, and switching the body on creates the belt from the fields set so far. Turning is
 * then compared with the orbital speed the body itself reports for that radius. Layout tests
 * change a field and call the matching ValueChanged method, since the change is applied by that
 * call. The last test covers the comparer that orders directions around a circle.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/log.h"
#include "game/world/clockwise_vector2_comparer.h"
#include "tests/world/world_fixture.h"

using namespace Velorin;
using namespace WorldTest;
using Engine::Vector2;
using Engine::Vector3;

namespace {

class BeltTest : public WorldFixture {
protected:
    // A body at the origin with one belt of four particles at radius 3, created.
    PlasmaBelt* Belt(bool clockwise = false, float coef = 1) {
        body = MakeBody(world, "Planet", {}, 1);
        PlasmaBelt* belt = MakeBelt<PlasmaBelt>(world, body->transform(), 4, 3);
        belt->clockwise = clockwise;
        belt->coef = coef;
        belt->rotate = true;
        // The body is switched on last, so the belt is created with the fields above in place; its
        // orbital speed takes its sign from clockwise.
        body->gameObject().SetActive(true);
        return belt;
    }
    Entity* body = nullptr;
};

// A template of one plasma particle.
Engine::Template ParticleTemplate() {
    return {"Plasma", true, [](Engine::GameObject& go) {
                go.AddComponent<Engine::SpriteRenderer>();
                go.AddComponent<Engine::CircleCollider>(0.1f);
                go.AddComponent<PlasmaParticle>();
            }};
}

// Angle of a direction counted counter-clockwise from straight up, in [0, 360).
float FromTopCounterClockwise(Vector2 v) {
    // Swapping the arguments and negating x puts zero at the top and makes left positive: (-1, 0)
    // gives 90, while (1, 0) gives -90 and becomes 270.
    float a = std::atan2(-v.x, v.y) * Engine::kRad2Deg;
    return a < 0 ? a + 360 : a;
}

TEST_F(BeltTest, TurnsByTheOrbitTimesTheCoefficientEachFrame) {
    struct Case {
        const char* name;
        bool clockwise;
        float coef;
    };
    for (Case c : {Case{"counter-clockwise", false, 1}, Case{"clockwise", true, 1},
                   Case{"half speed", false, 0.5f}, Case{"coefficient 0", false, 0}}) {
        SCOPED_TRACE(c.name);
        PlasmaBelt* belt = Belt(c.clockwise, c.coef);
        float omega = body->GetOrbitalRadialVelocityAt({3, 0, 0}, c.clockwise);
        EXPECT_FLOAT_EQ(belt->orbitalRadialVelocity, omega);
        EXPECT_EQ(omega < 0, c.clockwise);
        // Thirty frames are half a second. The orbital speed is in radians per second, so the
        // expected angle is half of it, times the coefficient, in degrees.
        Frames(30);
        EXPECT_NEAR(belt->transform().localAngle(), 0.5f * omega * c.coef * 57.29578f, 1e-3f);
        // The planet goes at the end of the frame, so one more frame runs before the next case
        // builds its own.
        world.Destroy(&body->gameObject());
        Frames();
    }
}

TEST_F(BeltTest, SpinningParticlesTurnTheWayTheBeltDoesAndAForbiddenBeltKeepsStill) {
    for (bool clockwise : {false, true}) {
        SCOPED_TRACE(clockwise);
        body = MakeBody(world, "Planet", {}, 1);
        // The belt itself is made inactive too, because the spin settings below must be in place
        // before it is created.
        PlasmaBelt* belt = MakeBelt<PlasmaBelt>(world, body->transform(), 3, 3, "Belt", false);
        belt->clockwise = clockwise;
        belt->rotate = true;
        belt->coef = 1;
        belt->rotateParticle = true;
        // Equal ends of the range fix each particle's spin at 90 degrees per second, so the 60
        // frames below turn it by 90 either way. The angles are local, which leaves the belt's own
        // turn out.
        belt->angleSpeed = {90, 90};
        belt->gameObject().SetActive(true);
        body->gameObject().SetActive(true);
        std::vector<float> before;
        for (Particle* p : belt->particles) before.push_back(p->transform().localAngle());
        Frames(60);
        float sign = clockwise ? -1 : 1;
        EXPECT_EQ(belt->transform().localAngle() < 0, clockwise);
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_NEAR(belt->particles[i]->transform().localAngle() - before[i], sign * 90, 1e-2f);

        // Forbidding rotation must stop the belt and its particles alike, though rotate and
        // rotateParticle both stay on.
        belt->rotationForbidden = true;
        float beltAngle = belt->transform().localAngle();
        float particleAngle = belt->particles[0]->transform().localAngle();
        Frames(30);
        EXPECT_EQ(belt->transform().localAngle(), beltAngle);
        EXPECT_EQ(belt->particles[0]->transform().localAngle(), particleAngle);
        world.Destroy(&body->gameObject());
        Frames();
    }
}

TEST_F(BeltTest, AlwaysUpParticlesKeepAWorldRotationOfZero) {
    PlasmaBelt* belt = Belt();
    belt->alwaysUp = true;
    Frames(20);
    // Had the belt not turned, the particles would be upright anyway and the next check would
    // prove nothing.
    EXPECT_NE(belt->transform().localAngle(), 0);
    for (Particle* p : belt->particles) EXPECT_NEAR(p->transform().angle(), 0, 1e-4f);
}

TEST_F(BeltTest, CreationCentresTheBeltAndReadsTheParticleDirections) {
    body = MakeBody(world, "Planet", {5, 5}, 1);
    PlasmaBelt* belt = MakeBelt<PlasmaBelt>(world, body->transform(), 4, 2, "Belt", false);
    // A belt placed off centre must be pulled back to its body's centre on creation.
    belt->transform().SetLocalPosition({1, 1, 0});
    belt->unitVolume = 7;
    belt->gameObject().SetActive(true);
    body->gameObject().SetActive(true);
    EXPECT_EQ(belt->transform().localPosition(), Vector3());
    EXPECT_EQ(belt->entity.Get(), body);
    ASSERT_EQ(belt->angles.size(), 4u);
    // The directions come from where the particles stand: the second of four, a quarter turn
    // round, points straight up.
    EXPECT_NEAR(belt->angles[1].x, 0, 1e-6f);
    EXPECT_NEAR(belt->angles[1].y, 1, 1e-6f);
    EXPECT_EQ(belt->particles[2]->unitVolume, 7);
    // A particle's volume is its size times the unit volume, which it takes over from the belt.
    EXPECT_FLOAT_EQ(belt->particles[2]->GetVolume(), belt->particles[2]->GetSize() * 7);
}

TEST_F(BeltTest, RestartShowsHiddenParticlesAndTurnsTheBeltBack) {
    PlasmaBelt* belt = Belt();
    Frames(10);
    belt->particles[1]->gameObject().SetActive(false);
    belt->Restart();
    EXPECT_TRUE(belt->particles[1]->gameObject().activeSelf());
    EXPECT_EQ(belt->transform().localAngle(), 0);
}

TEST_F(BeltTest, CountPercentsRegeneratesTruncatedCountOfNumberedParticlesOnTheRing) {
    Engine::Template particle = ParticleTemplate();
    body = MakeBody(world, "Planet", {}, 1);
    PlasmaBelt* belt = MakeBelt<PlasmaBelt>(world, body->transform(), 3, 2);
    body->gameObject().SetActive(true);
    belt->particlePrefab = &particle;
    belt->count = 25;
    // Half of 25 is 12.5, cut down to 12 and not rounded up.
    belt->countPercents = 0.5f;
    belt->size = {0.2f, 0.4f};
    belt->CountPercentsValueChanged();
    EXPECT_EQ(belt->Count(), 12);
    ASSERT_EQ(belt->particles.size(), 12u);
    ASSERT_EQ(belt->angles.size(), 12u);
    for (size_t i = 0; i < 12; ++i) {
        Particle* p = belt->particles[i];
        EXPECT_EQ(p->gameObject().name(), std::to_string(i + 1));
        EXPECT_NEAR(p->transform().localPosition().xy().Magnitude(), 2, 1e-5f);
        EXPECT_GE(p->GetSize(), 0.2f);
        EXPECT_LE(p->GetSize(), 0.4f);
    }
    Frames();  // the old three are gone at the end of the frame
    EXPECT_EQ(belt->transform().childCount(), 12u);

    // A new radius moves the existing particles outwards and must also renew the orbital speed,
    // which depends on the distance from the body.
    belt->SetRadius(4);
    EXPECT_NEAR(belt->particles[5]->transform().localPosition().xy().Magnitude(), 4, 1e-5f);
    EXPECT_FLOAT_EQ(belt->orbitalRadialVelocity, body->GetOrbitalRadialVelocityAt({4, 0, 0}, false));
}

TEST_F(BeltTest, LayoutOperationsSpreadResizeAndRevolumeTheParticles) {
    PlasmaBelt* belt = Belt();
    // A tenth of the radius 3 either way: particles may lie between 2.7 and 3.3.
    belt->radiusDispersion = 0.1f;
    belt->RadiusDispersionValueChanged();
    bool spread = false;
    for (Particle* p : belt->particles) {
        float d = p->transform().localPosition().xy().Magnitude();
        EXPECT_GE(d, 3 * 0.9f - 1e-5f);
        EXPECT_LE(d, 3 * 1.1f + 1e-5f);
        spread = spread || std::fabs(d - 3) > 1e-3f;
    }
    // The limits alone would also hold if all particles had stayed on the ring, so at least one
    // has to be clearly off it.
    EXPECT_TRUE(spread);
    // With both ends of the range equal the size is certain, and so is the volume: 0.5 * 4 = 2.
    belt->size = {0.5f, 0.5f};
    belt->SizeValueChanged();
    belt->unitVolume = 4;
    belt->UnitVolumeChanged();
    for (Particle* p : belt->particles) {
        EXPECT_EQ(p->GetSize(), 0.5f);
        EXPECT_FLOAT_EQ(p->GetVolume(), 2);
    }

    Engine::LogCapture log;
    // Without a template nothing can be generated, yet the old particles still go: the belt ends
    // up empty and logs why.
    belt->particlePrefab = nullptr;
    belt->CountValueChanged();
    EXPECT_TRUE(log.Contains("[ParticleBelt \"Belt\"] No particle template"));
    EXPECT_TRUE(belt->particles.empty());
}

TEST_F(BeltTest, RegeneratedAnglesRunCounterClockwiseFromTheTop) {
    PlasmaBelt* belt = Belt();
    for (int n : {4, 7, 24}) {
        SCOPED_TRACE(n);
        // The list is filled with one and the same particle. Only its length differs between
        // rounds, so distinct directions must come from the index and not from where particles
        // stand.
        belt->particles.resize(1);
        while (static_cast<int>(belt->particles.size()) < n) belt->particles.push_back(belt->particles[0]);
        belt->RegenerateAngles();
        ASSERT_EQ(belt->angles.size(), static_cast<size_t>(n));
        std::vector<float> fromTop;
        for (Vector2 a : belt->angles) {
            EXPECT_NEAR(a.Magnitude(), 1, 1e-5f);
            fromTop.push_back(FromTopCounterClockwise(a));
        }
        // Strict growth also rules out equal directions and a list that passes the top again
        // before its end.
        for (size_t i = 1; i < fromTop.size(); ++i) EXPECT_LT(fromTop[i - 1], fromTop[i]) << i;
    }
}

TEST(ClockwiseVector2ComparerTest, RightHalfTopDownThenLeftHalfBottomUp) {
    struct Case {
        Vector2 p, q;
        int want;
    };
    // A result of -1 puts p first. Points with x = 0 belong to the right half, so (0, 1) comes
    // before (-0.1, 1). On the right the higher point is first, on the left the lower one, and
    // equal points give 0.
    for (Case c : {Case{{0, 1}, {-0.1f, 1}, -1}, Case{{-1, 0}, {1, 0}, 1}, Case{{1, 0.5f}, {1, -0.5f}, -1},
                   Case{{0.5f, -1}, {0.6f, 1}, 1}, Case{{-1, -0.5f}, {-1, 0.5f}, -1},
                   Case{{-0.3f, 1}, {-1, 0}, 1}, Case{{0, -1}, {0, -1}, 0}}) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y << " vs " << c.q.x << "," << c.q.y);
        EXPECT_EQ(ClockwiseVector2Comparer::Compare(c.p, c.q), c.want);
    }
}

}  // namespace
