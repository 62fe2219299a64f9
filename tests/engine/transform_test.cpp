#include <gtest/gtest.h>

#include "engine/engine.h"

using namespace Engine;

namespace {
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}
}  // namespace

TEST(TransformTest, WorldPlacementComposesThroughParents) {
    World world;
    Transform& p = world.CreateObject("P")->transform();
    Transform& c = world.CreateObject("C", &p)->transform();
    p.SetLocalPosition({10, 0, 1});
    p.SetLocalAngle(90);
    p.SetLocalScale({2, 2, 1});
    c.SetLocalPosition({1, 0, 0});
    ExpectNear(c.position(), {10, 2, 1});
    EXPECT_NEAR(c.angle(), 90, 1e-4);
    c.SetPosition({0, 0, 0});
    ExpectNear(c.position(), {0, 0, 0});
    ExpectNear(p.InverseTransformPoint(p.TransformPoint({3, 4, 5})), {3, 4, 5});
}

TEST(TransformTest, ReparentKeepsLocalOrWorldPlacementAndSiblingOrder) {
    World world;
    Transform& a = world.CreateObject("A")->transform();
    Transform& b = world.CreateObject("B")->transform();
    a.SetLocalPosition({5, 5, 0});
    Transform& x = world.CreateObject("X")->transform();
    Transform& y = world.CreateObject("Y")->transform();
    x.SetLocalPosition({1, 0, 0});
    x.SetParent(&a);
    ExpectNear(x.position(), {6, 5, 0});
    y.SetLocalPosition({1, 0, 0});
    y.SetParent(&a, true);
    ExpectNear(y.position(), {1, 0, 0});
    EXPECT_EQ(y.GetSiblingIndex(), 1);
    y.SetAsFirstSibling();
    EXPECT_EQ(a.GetChild(0), &y);
    EXPECT_EQ(a.Find("X"), &x);
    Transform& deep = world.CreateObject("Deep", &x)->transform();
    EXPECT_EQ(a.Find("X/Deep"), &deep);
    EXPECT_EQ(a.Find("X/Missing"), nullptr);
    EXPECT_EQ(world.Find("A/X/Deep"), &deep.gameObject());
    LogCapture capture;
    AssertCapture misuse;
    a.SetParent(&deep);
    EXPECT_EQ(a.parent(), nullptr) << "a cycle is refused";
    EXPECT_TRUE(capture.ContainsError("under itself"));
    EXPECT_TRUE(misuse.Contains("under itself")) << "a programmer error";
    (void)b;
}

TEST(TransformTest, ReparentUnderAnInactiveParentDeactivates) {
    World world;
    GameObject* off = world.CreateObject("Off", nullptr, false);
    GameObject* on = world.CreateObject("On");
    on->transform().SetParent(&off->transform());
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(on->activeInHierarchy());
}
