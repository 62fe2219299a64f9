/*
 * Checks the perspective camera against geometry worked out by hand: projection to pixels, the way
 * back from a pixel to a plane, roll, visibility of bounds, and the choice of the main camera. The
 * tests share one camera with a 60 degree vertical field of view and a portrait output, and take
 * the edges of its view from HalfHeight and HalfWidth.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/engine.h"
#include "engine/render/camera.h"

using namespace Engine;

namespace {

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* go = world.CreateObject("Camera");
        // Away from the origin in x and y, so a projection that forgot the camera's own place
        // would miss the expected pixels.
        go->transform().SetPosition({1, 2, -10});
        camera = go->AddComponent<Camera>();
        camera->fieldOfView = 60;
        camera->SetPixelSize({540, 960});
    }
    // Half the visible height of the plane z = 0 (the camera is 10 units away).
    float HalfHeight() const { return 10 * std::tan(30 * kDeg2Rad); }
    // The field of view is vertical, so the width follows from the aspect: about 5.774 * 0.5625 =
    // 3.248 units.
    float HalfWidth() const { return HalfHeight() * 540.0f / 960.0f; }

    World world;
    Camera* camera = nullptr;
};

TEST_F(CameraTest, ProjectsWithFocalLengthOverDistance) {
    Vector3 center = camera->WorldToScreenPoint({1, 2, 0});
    EXPECT_NEAR(center.x, 270, 1e-3);
    EXPECT_NEAR(center.y, 480, 1e-3);
    EXPECT_NEAR(center.z, 10, 1e-5);
    // The top edge of the view at z = 0 lands on the top row; twice as far, a point moves half as much.
    EXPECT_NEAR(camera->WorldToScreenPoint({1, 2 + HalfHeight(), 0}).y, 960, 1e-2);
    // At z = 10 the point is 20 units away, so its offset from the centre halves: 480 + 480 / 2 =
    // 720.
    EXPECT_NEAR(camera->WorldToScreenPoint({1, 2 + HalfHeight(), 10}).y, 720, 1e-2);
    EXPECT_NEAR(camera->WorldToScreenPoint({1 + HalfWidth(), 2, 0}).x, 540, 1e-2);
}

TEST_F(CameraTest, ScreenPointToPlaneInvertsTheProjection) {
    // The last point lies on another plane, so the depth passed in has to count.
    for (Vector3 p : {Vector3{1, 2, 0}, Vector3{-3.5f, 4, 0}, Vector3{2, -1, 5}}) {
        Vector3 s = camera->WorldToScreenPoint(p);
        auto back = camera->ScreenPointToPlane(s.xy(), p.z);
        ASSERT_TRUE(back);
        EXPECT_NEAR(back->x, p.x, 1e-4);
        EXPECT_NEAR(back->y, p.y, 1e-4);
        EXPECT_NEAR(back->z, p.z, 1e-4);
    }
    EXPECT_FALSE(camera->ScreenPointToPlane({10, 10}, -20)) << "a plane behind the camera";
}

TEST_F(CameraTest, RollRotatesTheView) {
    camera->transform().SetAngle(90);
    // Rolled a quarter turn counter-clockwise, the world's +x points down the screen.
    Vector3 s = camera->WorldToScreenPoint({2, 2, 0});
    // The point is one unit along +x from the view's axis: after the roll it keeps the centre
    // column and drops below the middle row, 480.
    EXPECT_NEAR(s.x, 270, 1e-2);
    EXPECT_LT(s.y, 480);
}

TEST_F(CameraTest, VisibilityOfBoundsAtTheEdges) {
    // The right edge of the view at z = 0, about 4.248.
    float edge = 1 + HalfWidth();
    struct Case {
        const char* what;
        Bounds bounds;
        bool visible;
    };
    // Bounds are a centre and half extents, so a box of half width 0.5 centred 0.51 past the edge
    // misses the view by 0.01, and one at 0.49 reaches in by 0.01. At z = 10 the view is twice as
    // wide, about 6.495 to each side of x = 1, which takes in a box at edge + 2.
    const Case cases[] = {
        {"centred", {{1, 2, 0}, {0.5f, 0.5f, 0}}, true},
        {"just outside to the right", {{edge + 0.51f, 2, 0}, {0.5f, 0.5f, 0}}, false},
        {"partly inside to the right", {{edge + 0.49f, 2, 0}, {0.5f, 0.5f, 0}}, true},
        {"just outside above", {{1, 2 + HalfHeight() + 0.6f, 0}, {0.5f, 0.5f, 0}}, false},
        {"partly inside above", {{1, 2 + HalfHeight() + 0.4f, 0}, {0.5f, 0.5f, 0}}, true},
        {"outside at z = 0 but inside the wider view far away", {{edge + 2, 2, 10}, {0.5f, 0.5f, 0}}, true},
        {"behind the camera", {{1, 2, -20}, {0.5f, 0.5f, 0}}, false},
        {"beyond the far plane", {{1, 2, 2000}, {0.5f, 0.5f, 0}}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(camera->IsVisible(c.bounds), c.visible) << c.what;
}

TEST_F(CameraTest, MainPrefersTheTaggedCamera) {
    GameObject* other = world.CreateObject("Other");
    auto* tagged = other->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(world), camera) << "without a tag: the first camera";
    other->tag = "MainCamera";
    EXPECT_EQ(Camera::Main(world), tagged);
    // An inactive camera does not count even when tagged, so the choice falls back to the first
    // one.
    other->SetActive(false);
    EXPECT_EQ(Camera::Main(world), camera);
}

}  // namespace
