// The small parts of the ultas' visuals and blasts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/physics/collider.h"
#include "engine/render/line_renderer.h"
#include "game/run/circle.h"
#include "game/run/collidable_with_layers.h"
#include "game/run/rotator.h"
#include "game/run/stopable_ulta_effect.h"
#include "tests/world/ulta_fixture.h"

using namespace Velorin;
using namespace UltaTest;
using Engine::PhysicsLayer;
using Engine::Vector3;

namespace {

class UltaPartsTest : public UltaFixture {};

TEST_F(UltaPartsTest, ACircleLaysItsPointsAroundItsOriginAtTheRadius) {
    Engine::GameObject* go = world.CreateObject("Ring", nullptr, false);
    // The offset shows that the points are local: none of the expected values contains the 5.
    go->transform().SetLocalPosition({5, 5, 0});
    auto* line = go->AddComponent<Engine::LineRenderer>();
    auto* circle = go->AddComponent<Circle>();
    circle->segments = 4;
    circle->radius = 2;
    // Activated after segments and radius are set, so the points are laid with these values
    // without a call to Build. Four segments put them 90 degrees apart, counter-clockwise from +x.
    go->SetActive(true);
    ASSERT_EQ(line->positionCount(), 4);
    const Vector3 expected[] = {{2, 0, 0}, {0, 2, 0}, {-2, 0, 0}, {0, -2, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(line->GetPosition(i).x, expected[i].x, 1e-5f);
        EXPECT_NEAR(line->GetPosition(i).y, expected[i].y, 1e-5f);
    }
    EXPECT_TRUE(line->loop);
    EXPECT_FALSE(line->useWorldSpace);
    circle->segments = 10;
    circle->Build();
    EXPECT_EQ(line->positionCount(), 10);
    Engine::AssertCapture asserts;
    // Two segments are refused with an assertion, and the line keeps its earlier 10 points.
    circle->segments = 2;
    circle->Build();
    EXPECT_TRUE(asserts.Contains("at least 3 segments"));
    EXPECT_EQ(line->positionCount(), 10);
}

TEST_F(UltaPartsTest, ARotatorTurnsWithGameTime) {
    auto* rotator = world.CreateObject("Decoration")->AddComponent<Rotator>();
    rotator->angleSpeed = 90;
    Seconds(1);
    // One frame turns it by 90 / 60 = 1.5 degrees, so the tolerance of 1.6 forgives a single frame
    // more or less.
    EXPECT_NEAR(rotator->transform().localAngle(), 90, 1.6f);
    director->Stop();  // paused
    Seconds(1);
    // Had it kept turning, the angle would be near 180 by now.
    EXPECT_NEAR(rotator->transform().localAngle(), 90, 1.6f);
}

TEST_F(UltaPartsTest, ABlastReportsEachObjectOnItsLayersOnce) {
    // At x = 20 it is far from the rocket and its field, so nothing there joins in.
    Engine::GameObject* blast = Thing("Blast", {20, 0}, PhysicsLayer::Shield, 1);
    auto* collidable = blast->AddComponent<CollidableWithLayers>();
    collidable->layers = {PhysicsLayer::Meteor};
    std::vector<std::string> heard;
    collidable->Collided += [&](Engine::GameObject* go) { heard.push_back(go->name()); };
    Engine::GameObject* twice = Thing("Twice", {20, 0.5f}, PhysicsLayer::Meteor);
    twice->AddComponent<Engine::CircleCollider>(0.2f)->SetLayer(PhysicsLayer::Meteor);  // a second collider
    // It overlaps the blast as well, but its layer isn't in the list, so it must not be heard.
    Thing("Kit", {20, -0.5f}, PhysicsLayer::Kit);
    Frames(2);
    EXPECT_EQ(heard, std::vector<std::string>{"Twice"});
    // Leaving and coming back makes a fresh contact, which still must not produce a second report.
    twice->transform().SetPosition({40, 0, 0});
    Frames(2);
    twice->transform().SetPosition({20, 0.5f, 0});
    Frames(2);
    EXPECT_EQ(heard.size(), 1u);
    // Switched off and on, it forgets its listeners and what it reported.
    blast->SetActive(false);
    blast->SetActive(true);
    EXPECT_EQ(collidable->Collided.Count(), 0u);
}

TEST_F(UltaPartsTest, TheCannonsLookFreezesUnfoldedAndStartsOverWhenTakenAgain) {
    auto* cannon = pool->Get<StopableUltaEffect>("UltaBullet");
    ASSERT_NE(cannon, nullptr);
    Engine::Animator* animator = cannon->animator.Get();
    // 0.4 s lies past the stop at 0.2 s but before the clip's end at 0.5 s, so a zero speed here
    // comes from the event.
    Seconds(0.4);  // its clip calls StopEvent at 0.2 s
    EXPECT_EQ(animator->speed, 0);
    float frozen = animator->GetCurrentAnimatorStateInfo().normalizedTime;
    Seconds(1);
    // Exact equality is fair, since at speed 0 the time must not move at all.
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, frozen);
    pool->Return(cannon);
    cannon = pool->Get<StopableUltaEffect>("UltaBullet");
    // The animator pointer from the first take still serves, because the family has a single
    // instance and it was returned before being taken again.
    EXPECT_EQ(animator->speed, 1);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0);
}

}  // namespace
