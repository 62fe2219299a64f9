/*
 * Checks how transforms combine local placement, parents and active state into world placement.
 * Small cases with known numbers come first: composition, re-parenting, lookup by path and the
 * refusal of cycles. A long random run then compares the placement a Transform reports with one
 * recomputed from local values alone, so a stale result anywhere in the tree shows.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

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
    // The parent scales (1, 0) to (2, 0), turns it by 90 degrees to (0, 2) and shifts it by (10,
    // 0), giving (10, 2); z is 1 + 0.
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
    // By default the local placement stays, so the world position becomes (5, 5) + (1, 0) = (6,
    // 5).
    x.SetParent(&a);
    ExpectNear(x.position(), {6, 5, 0});
    y.SetLocalPosition({1, 0, 0});
    // With true the world position stays and the local one is recalculated.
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
    // Deep is A's grandchild, so this would close a loop. The refusal both logs an error and
    // raises an assertion, and each is captured separately.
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
    // The object's own flag is untouched; only the state derived from its ancestors changes.
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(on->activeInHierarchy());
}

namespace {
// World placement worked out afresh from the local placements, in double precision.
struct Placement {
    // A 2 x 3 matrix with rows (a, b, tx) and (c, d, ty), starting as the identity, plus the
    // summed angle.
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0, angle = 0;
};
// Recurses up to the root and keeps nothing between calls, so it cannot share a stale value with
// the code under test.
Placement Reference(const Transform& t) {
    double r = t.localAngle() * 3.14159265358979323846 / 180, cs = std::cos(r), sn = std::sin(r);
    Vector3 p = t.localPosition(), s = t.localScale();
    // Scale is applied first, then rotation, then the shift.
    Placement l{cs * s.x, -sn * s.y, sn * s.x, cs * s.y, p.x, p.y, t.localAngle()};
    if (!t.parent()) return l;
    Placement m = Reference(*t.parent());
    // Parent matrix times local matrix; the parent also transforms the child's shift before adding
    // its own.
    return {m.a * l.a + m.b * l.c, m.a * l.b + m.b * l.d, m.c * l.a + m.d * l.c, m.c * l.b + m.d * l.d,
            m.a * l.tx + m.b * l.ty + m.tx, m.c * l.tx + m.d * l.ty + m.ty, m.angle + l.angle};
}
}  // namespace

// The world placement is kept between changes: every way of moving a node or one of its ancestors must
// reach it and everything below it.
TEST(TransformTest, KeptWorldPlacementFollowsEveryChangeOfANodeOrItsAncestors) {
    World world;
    std::vector<Transform*> nodes;
    for (int i = 0; i < 7; ++i) nodes.push_back(&world.CreateObject("N" + std::to_string(i))->transform());
    Random random;
    // A fixed seed makes a failing step repeat on the next run.
    random.Seed(11);
    auto check = [&](int step) {
        for (Transform* t : nodes) {
            Placement want = Reference(*t);
            Vector3 got = t->position(), unitX = t->TransformPoint({1, 0, 0});
            ASSERT_NEAR(got.x, want.tx, 1e-3) << "step " << step << " " << t->gameObject().name();
            ASSERT_NEAR(got.y, want.ty, 1e-3) << "step " << step << " " << t->gameObject().name();
            // The point (1, 0) maps to (a + tx, c + ty), which brings rotation and scale into the
            // comparison as well.
            ASSERT_NEAR(unitX.x, want.a + want.tx, 1e-3) << "step " << step;
            ASSERT_NEAR(unitX.y, want.c + want.ty, 1e-3) << "step " << step;
            ASSERT_NEAR(t->angle(), want.angle, 1e-3) << "step " << step;
        }
    };
    for (int step = 0; step < 400; ++step) {
        Transform& t = *nodes[random.Range(0, static_cast<int>(nodes.size()))];
        Transform& other = *nodes[random.Range(0, static_cast<int>(nodes.size()))];
        Vector3 v{random.Range(-5.0f, 5.0f), random.Range(-5.0f, 5.0f), random.Range(-1.0f, 1.0f)};
        switch (random.Range(0, 8)) {
            case 0: t.SetLocalPosition(v); break;
            case 1: t.SetLocalAngle(v.x * 30); break;
            // Scales stay between 0.5 and 1.5, so none is zero or negative: world positions can be
            // converted back to local ones, and angles simply add up.
            case 2: t.SetLocalScale({0.5f + std::fabs(v.x) * 0.2f, 0.5f + std::fabs(v.y) * 0.2f, 1}); break;
            case 3: t.SetPosition(v); break;
            case 4: t.SetAngle(v.y * 30); break;
            case 5:
                // A parent from below t would form a cycle, which is refused with an error, so
                // such draws are skipped.
                if (!other.IsChildOf(t)) t.SetParent(&other, random.Range(0, 2) == 1);
                break;
            case 6: t.SetParent(nullptr, random.Range(0, 2) == 1); break;
            case 7: t.gameObject().SetActive(!t.gameObject().activeSelf()); break;
        }
        check(step);
        // A failed ASSERT inside the lambda leaves only the lambda, so the loop has to stop
        // itself.
        if (HasFatalFailure()) return;
    }
}
