/*
 * Exercises Entity as a source of gravity and orbits, and as the owner of a disc, a ring and
 * belts. Most tests set fields on a body from MakeBody and then activate it, because activation is
 * when the body collects its parts and applies its radii to them. Later setter calls must reach
 * the same parts, and Restart must bring body and belts back to their starting placement. The
 * rounding test needs none of this and works on a bare Entity.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/log.h"

#include "tests/world/world_fixture.h"

using namespace Velorin;
using namespace WorldTest;
using Engine::Vector3;

namespace {

class EntityTest : public WorldFixture {};

TEST_F(EntityTest, TheFieldReadsTheCurveAt0OnTheSurfaceAnd1CurveScaleAbove) {
    Entity* e = MakeBody(world, "Planet", {10, 0}, 2);
    e->maxGravity = 8;
    e->curveScale = 4;
    // Distinct values at the curve's keys, which it returns exactly.
    e->gravityCurve = Engine::AnimationCurve({{-1, 0}, {0, 0.25f}, {0.5f, 0.5f}, {1, 0.75f}, {2, 1}});
    e->gameObject().SetActive(true);
    struct Case {
        float distance, curveValue;
    };
    // The curve is read at (distance - bodyRadius) / curveScale. With radius 2 and scale 4,
    // distance 2 gives 0, distance 6 gives 1 and distance 4 gives 0.5. The curve value is then
    // multiplied by maxGravity, so the surface pull is 8 x 0.25 = 2.
    for (Case c : {Case{2, 0.25f}, Case{6, 0.75f}, Case{4, 0.5f}}) {
        SCOPED_TRACE(c.distance);
        Vector3 p(10 - c.distance, 0, 0);
        EXPECT_FLOAT_EQ(e->GetOriginDistance(p), c.distance);
        Vector3 g = e->GetGravityAt(p);
        EXPECT_FLOAT_EQ(g.x, 8 * c.curveValue);  // towards the centre, +x from this side
        EXPECT_FLOAT_EQ(g.y, 0);
    }
    // The point lies below the centre, so the unit direction towards the body is straight up.
    EXPECT_FLOAT_EQ(e->GetDirection({10, -3, 0}).y, 1);
}

TEST_F(EntityTest, AnOrbitTurnsTheWayItsAngularSpeedSays) {
    Entity* e = MakeBody(world, "Planet", {1, 2}, 1);
    e->gameObject().SetActive(true);
    // The points lie to the right of, below and to the upper left of the centre, so a sign that is
    // right on only one side shows up.
    for (Vector3 p : {Vector3(4, 2, 0), Vector3(1, -1.5f, 0), Vector3(-2, 5, 0)}) {
        SCOPED_TRACE(p.x);
        float ccw = e->GetOrbitalRadialVelocityAt(p, false);
        float cw = e->GetOrbitalRadialVelocityAt(p, true);
        EXPECT_GT(ccw, 0);
        EXPECT_FLOAT_EQ(cw, -ccw);
        float d = e->GetOriginDistance(p);
        // On a circular orbit gravity supplies the centripetal acceleration, ω² · d = g, hence ω =
        // sqrt(g / d).
        EXPECT_NEAR(ccw, std::sqrt(e->GetGravityAt(p).Magnitude() / d), 1e-5f);
        // The velocity is tangent, of speed ω·d, and crosses the radius the same way ω turns.
        Engine::Vector2 radial = (p - e->transform().position()).xy();
        for (bool clockwise : {false, true}) {
            Engine::Vector2 v = e->GetOrbitalVelocityAt(p, clockwise).xy();
            EXPECT_NEAR(Engine::Vector2::Dot(radial, v), 0, 1e-4f);
            EXPECT_NEAR(v.Magnitude(), ccw * d, 1e-4f);
            // A positive cross product of radius and velocity means a counter-clockwise turn,
            // which goes with a positive ω.
            EXPECT_EQ(Engine::Vector2::Cross(radial, v) > 0, !clockwise);
        }
    }
    // At the centre d is 0 and g / d has no meaning, so the result must be a plain 0 and not
    // infinity or NaN.
    EXPECT_EQ(e->GetOrbitalRadialVelocityAt(e->transform().position(), false), 0);
}

TEST_F(EntityTest, OnlyAPositiveOwnSpinTurnsTheBody) {
    for (float spin : {-30.0f, 0.0f, 30.0f}) {
        SCOPED_TRACE(spin);
        Entity* e = MakeBody(world, "Planet", {});
        e->selfRadialVelocity = spin;
        e->gameObject().SetActive(true);
        Frames(60);
        // A spin of 30 over sixty frames adds 0.5 a frame and ends at 30. A negative spin is
        // ignored, it does not turn the body backwards.
        EXPECT_NEAR(e->transform().localAngle(), spin > 0 ? 30 : 0, 1e-3f);
        world.Destroy(&e->gameObject());
    }
}

TEST_F(EntityTest, RecalculationsRoundHalfToEven) {
    struct Case {
        const char* name;
        // A pointer to member lets one table drive all four recalculations. Each case also checks
        // that the field serving as input is left as it was.
        void (Entity::*op)();
        float bodyRadius, maxGravity, density;
        float wantMaxGravity, wantDensity;
    };
    // Gravity is density times radius (linear) or radius squared (quad), and density is the
    // inverse division. Quad gravity is rounded to a whole number, the other results to one
    // decimal. The ties 2.5, 3.5, 0.25 and 0.75 are exact in binary, so they really test the
    // half-to-even rule: 2.5 goes down to 2, while 3.5 goes up to 4.
    for (Case c : {
             Case{"quad 1.5 x 0.52 -> 1.17 -> 1", &Entity::RecalcMaxGravityQuad, 1.5f, 10, 0.52f, 1, 0.52f},
             Case{"linear 1.5 x 0.52 -> 0.78 -> 0.8", &Entity::RecalcMaxGravityLinear, 1.5f, 10, 0.52f, 0.8f,
                  0.52f},
             Case{"quad 2.5 -> 2", &Entity::RecalcMaxGravityQuad, 1, 10, 2.5f, 2, 2.5f},
             Case{"quad 3.5 -> 4", &Entity::RecalcMaxGravityQuad, 1, 10, 3.5f, 4, 3.5f},
             Case{"linear 0.25 -> 0.2", &Entity::RecalcMaxGravityLinear, 0.5f, 10, 0.5f, 0.2f, 0.5f},
             Case{"linear 0.75 -> 0.8", &Entity::RecalcMaxGravityLinear, 1.5f, 10, 0.5f, 0.8f, 0.5f},
             Case{"density linear 10 / 4 -> 2.5", &Entity::RecalcDensityLinear, 4, 10, 0, 10, 2.5f},
             Case{"density quad 10 / 16 -> 0.625 -> 0.6", &Entity::RecalcDensityQuad, 4, 10, 0, 10, 0.6f},
         }) {
        SCOPED_TRACE(c.name);
        Entity e;  // design-time operations need no scene
        e.bodyRadius = c.bodyRadius;
        e.maxGravity = c.maxGravity;
        e.density = c.density;
        (e.*c.op)();
        EXPECT_FLOAT_EQ(e.maxGravity, c.wantMaxGravity);
        EXPECT_FLOAT_EQ(e.density, c.wantDensity);
    }
}

TEST_F(EntityTest, CreationFindsDiscRingAndDirectChildBeltsOnly) {
    Entity* e = MakeBody(world, "Planet", {}, 1.5f);
    e->proximityRadius = 4;
    auto* direct = MakeBelt<PlasmaBelt>(world, e->transform(), 4, 2, "Direct");
    auto* asteroids = MakeBelt<AsteroidBelt, AsteroidParticle>(world, e->transform(), 3, 3, "Asteroids");
    // The holder puts one level between the body and the last belt, which is enough to keep that
    // belt out of PlasmaBelts.
    Engine::GameObject* holder = world.CreateObject("Holder", &e->transform());
    auto* grandchild = MakeBelt<PlasmaBelt>(world, holder->transform(), 2, 5, "Grandchild");
    e->gameObject().SetActive(true);

    ASSERT_EQ(e->PlasmaBelts.size(), 1u);
    EXPECT_EQ(e->PlasmaBelts[0], direct);
    ASSERT_EQ(e->AsteroidBelts.size(), 1u);
    EXPECT_EQ(e->AsteroidBelts[0], asteroids);
    EXPECT_TRUE(e->FuelBelts.empty());
    EXPECT_EQ(&e->BodyCollider()->gameObject(), world.Find("Planet/Body"));
    EXPECT_FLOAT_EQ(e->BodyCollider()->radius(), 1.5f);
    EXPECT_FLOAT_EQ(e->proximityCollider->radius(), 4);
    // A sprite is sized by diameter: 2 x 1.5 = 3 for the disc and 2 x 4 = 8 for the ring.
    EXPECT_FLOAT_EQ(e->BodySpriteRenderer()->size.x, 3);
    EXPECT_FLOAT_EQ(e->proximitySpriteRenderer->size.y, 8);

    // The grandchild belt is not restarted by the body.
    for (ParticleBelt* b : {static_cast<ParticleBelt*>(direct), static_cast<ParticleBelt*>(grandchild)}) {
        // A hidden particle and a turned belt are the two things a belt restart has to undo. Both
        // belts are disturbed alike, so the difference afterwards comes from the body's choice of
        // belts.
        b->particles[0]->gameObject().SetActive(false);
        b->transform().SetLocalAngle(45);
    }
    e->Restart();
    EXPECT_TRUE(direct->particles[0]->gameObject().activeSelf());
    EXPECT_EQ(direct->transform().localAngle(), 0);
    EXPECT_FALSE(grandchild->particles[0]->gameObject().activeSelf());
    EXPECT_EQ(grandchild->transform().localAngle(), 45);
}

TEST_F(EntityTest, WithoutABodyTheViewIsLeftAlone) {
    Entity* e = MakeBody(world, "Field", {}, 2);
    // The flag must be cleared before activation, since the parts are collected then. The disc
    // below keeps its radius of 0.5 and does not take the body's 2.
    e->hasBody = false;
    e->gameObject().SetActive(true);
    EXPECT_EQ(e->BodyCollider(), nullptr);
    EXPECT_EQ(e->BodySpriteRenderer(), nullptr);
    EXPECT_FLOAT_EQ(world.Find("Field/Body")->GetComponent<Engine::CircleCollider>()->radius(), 0.5f);
}

TEST_F(EntityTest, ABodyWithoutItsDiscAndRingSaysSoAndGoesOn) {
    // The capture has to be open before AddComponent: the object is already active, so the
    // complaint is logged during that call.
    Engine::LogCapture log;
    Engine::GameObject* go = world.CreateObject("Bare");
    Entity* e = go->AddComponent<Entity>();
    EXPECT_TRUE(log.Contains(
        "[Entity \"Bare\"] A body needs two circle colliders and two sprite renderers below it"));
    // With the parts missing, later calls must cope with null colliders and renderers.
    e->SetBodyRadius(3);
    e->Restart();
    EXPECT_EQ(e->BodyCollider(), nullptr);
}

TEST_F(EntityTest, ARadiusChangeResizesTheDiscAndRecomputesTheBeltSpeeds) {
    Entity* e = MakeBody(world, "Planet", {}, 1);
    auto* belt = MakeBelt<PlasmaBelt>(world, e->transform(), 4, 3);
    e->gameObject().SetActive(true);
    float before = belt->orbitalRadialVelocity;
    EXPECT_FLOAT_EQ(before, e->GetOrbitalRadialVelocityAt({3, 0, 0}, false));
    // Gravity depends on the height above the surface. For the belt at distance 3, growing the
    // radius from 1 to 2 lowers that height from 2 to 1, so its orbital speed has to be computed
    // anew.
    e->SetBodyRadius(2);
    EXPECT_FLOAT_EQ(e->BodyCollider()->radius(), 2);
    EXPECT_FLOAT_EQ(belt->orbitalRadialVelocity, e->GetOrbitalRadialVelocityAt({3, 0, 0}, false));
    EXPECT_NE(belt->orbitalRadialVelocity, before);

    // Reversing the direction recomputes the speed as well, because the sign of the angular speed
    // carries the direction.
    e->SetClockwise(true);
    EXPECT_TRUE(belt->GetClockwise());
    EXPECT_FLOAT_EQ(belt->orbitalRadialVelocity, e->GetOrbitalRadialVelocityAt({3, 0, 0}, true));
    e->SetCoef(0.25f);
    EXPECT_EQ(belt->coef, 0.25f);
}

TEST_F(EntityTest, RestartReturnsToTheRememberedPlacementNotTheSceneOne) {
    Entity* e = MakeBody(world, "Planet", {1, 1});
    e->gameObject().SetActive(true);
    e->Restart();  // nothing remembered yet: stays put
    EXPECT_EQ(e->transform().localPosition(), Vector3(1, 1, 0));

    e->transform().SetLocalPosition({7, -2, 0});  // the layout moved it
    e->transform().SetLocalAngle(20);
    // The snapshot is taken after the move, so Restart must restore (7, -2) and 20 degrees, not
    // the (1, 1) the body was created at.
    e->RememberInitState();
    e->transform().SetLocalPosition({0, 0, 0});
    e->transform().SetLocalAngle(90);
    e->Restart();
    EXPECT_EQ(e->transform().localPosition(), Vector3(7, -2, 0));
    EXPECT_EQ(e->transform().localAngle(), 20);
}

}  // namespace
