/*
 * Drives the action camera through whole frames and checks its height, position and shakes against
 * the rocket's speed and the target's place. The tests set the camera's public fields or the
 * task's velocity, let Frames or Seconds run, then read the transform through the fixture's small
 * helpers. Much of the checking is about which clock a movement follows: several tests change the
 * time scale or stop the director to tell game time from real time. Because the camera smooths its
 * moves, a test lets it settle before measuring.
 */
#include "game/world/action_camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "framework/director.h"
#include "run_fixture.h"

namespace {

using namespace Velorin;
using Engine::Vector2;
using Engine::Vector3;

class ActionCameraTest : public WorldTest::RunFixture {
protected:
    ActionCameraTest() {
        targetGo = world.CreateObject("CameraTarget");
        camera->target = targetGo;
        listener = world.CreateObject("AudioListener");
        camera->audioListener = listener;
        // Short follow times let the waits of two or three seconds in the tests count as settled:
        // 3 s is thirty times 0.1 s.
        camera->zFollowTime = camera->startFollowTime = 0.1f;
        Frames();  // at its height over the target: the first approach is over
    }
    Engine::Camera& View() const { return *camera->Camera(); }
    float Z() const { return camera->transform().position().z; }
    Vector2 XY() const { return camera->transform().position().xy(); }
    // The rocket speed at which the wanted height is z.
    float SpeedFor(float z) const {
        // At height z the view's half height is -z * tan(halfFov), and its half diagonal is sqrt(a
        // * a + 1) times that. Dividing by the crossing time gives the speed. With a 90 degree
        // field, aspect 1 and z = -10 the half diagonal is about 14.1 units. The minus sign is
        // needed because the camera sits at negative z.
        float halfFov = View().fieldOfView * 0.5f * Engine::kDeg2Rad;
        float a = View().aspect();
        return -z * std::tan(halfFov) * std::sqrt(a * a + 1) / camera->halfDiagCrossingTime;
    }
    // The current shake: where the camera is against where it would be unshaken.
    Vector3 Shown() const { return camera->transform().position() - camera->cameraPosition; }

    Engine::GameObject* targetGo = nullptr;
    Engine::GameObject* listener = nullptr;
};

TEST_F(ActionCameraTest, TheWantedHeightShowsHalfTheDiagonalTheRocketCoversInTheCrossingTime) {
    EXPECT_EQ(camera->CalculateWantedZ(0), 0);
    float z = camera->CalculateWantedZ(10);
    ASSERT_LT(z, 0);
    // With the camera straight over the origin, the point of the plane seen at the screen corner
    // lies exactly half a diagonal away, so its distance can be compared with speed times crossing
    // time.
    camera->transform().SetPosition({0, 0, z});
    Vector3 corner = *View().ScreenPointToPlane({0, 0});
    EXPECT_NEAR(corner.xy().Magnitude(), 10 * camera->halfDiagCrossingTime, 1e-3);
}

TEST_F(ActionCameraTest, TheHeightSettlesOnTheWantedOneQuantizedAndClamped) {
    struct Case {
        const char* name;
        float zStep;
        float rawZ;  // the wanted height of the rocket's speed
        float settled;
    };
    camera->nearestZ = -10;
    camera->mapZ = -40;
    // Heights are negative, so farther means smaller. The wanted height is held between nearestZ
    // and mapZ: 0 becomes -10 and -90 becomes -40. With a step of 2 it is rounded outwards, so
    // -13.2 and -13.9 both settle at -14, while -14.1 already goes to -16. The cases share one
    // camera and each starts from the height the last one left.
    for (Case c : {Case{"at rest: the nearest height", 0, 0, -10},
                   Case{"continuous", 0, -17.5f, -17.5f},
                   Case{"beyond the map height", 0, -90, -40},
                   Case{"a step farther as soon as it moves", 2, -10.5f, -12},
                   Case{"within a step", 2, -13.2f, -14},
                   Case{"the same step", 2, -13.9f, -14},
                   Case{"the next step", 2, -14.1f, -16}}) {
        SCOPED_TRACE(c.name);
        camera->zStep = c.zStep;
        task->velocity = {0, SpeedFor(c.rawZ), 0};
        Seconds(3);
        EXPECT_NEAR(Z(), c.settled, 1e-3);
    }
}

TEST_F(ActionCameraTest, AShakeComesFromBlastsWithinTheShakeDistanceOnly) {
    targetGo->transform().SetPosition({4, 4, 0});
    Seconds(3);
    for (auto [distance, shakes] : {std::pair{1.5f, true}, std::pair{3.0f, false}}) {
        SCOPED_TRACE(distance);
        // The blast lies off the plane at z 7. Measured in three dimensions it would be about 7.2
        // and 7.6 units from the target instead of 1.5 and 3.
        camera->TryShake({4 + distance, 4, 7}, 2);
        EXPECT_EQ(camera->shakingOffsets.size(), shakes ? 1u : 0u);
        Seconds(1);
        EXPECT_TRUE(camera->shakingOffsets.empty());
    }
}

TEST_F(ActionCameraTest, OverlappingShakesAddUpAndTheShorterEndsFirst) {
    camera->shakes = {{0.2f, 1}, {0.5f, 1}};
    // A constant curve keeps the shakes at full strength, so an offset does not shrink towards
    // zero before its time is up.
    camera->shakeCurve = Engine::AnimationCurve::Constant(0, 1, 1);
    camera->Shake(0);
    camera->Shake(1);
    bool bothSeen = false;
    // Ten frames are about 0.17 s, still inside the shorter shake of 0.2 s, so both offsets must
    // be present in each of them.
    for (int frame = 0; frame < 10; ++frame) {
        Frames();
        ASSERT_EQ(camera->shakingOffsets.size(), 2u);
        Vector3 sum, first = camera->shakingOffsets.begin()->second;
        for (auto& [token, offset] : camera->shakingOffsets) sum += offset;
        EXPECT_LT(Vector3::Distance(Shown(), sum), 1e-4);
        EXPECT_LE(first.Magnitude(), 1 + 1e-5);
        // The sum would also match if the second shake gave no offset at all; one frame where the
        // camera differs from the first offset alone rules that out.
        bothSeen = bothSeen || Vector3::Distance(Shown(), first) > 1e-3;
        EXPECT_EQ(listener->transform().position(), Vector3(camera->cameraPosition.xy(), 0)) << "unshaken";
    }
    EXPECT_TRUE(bothSeen);
    // About 0.32 s have now passed: the 0.2 s shake is over and the 0.5 s one still runs. The next
    // 0.3 s take it past its end too.
    Seconds(0.15);
    ASSERT_EQ(camera->shakingOffsets.size(), 1u) << "the first is over";
    EXPECT_LT(Vector3::Distance(Shown(), camera->shakingOffsets.begin()->second), 1e-4);
    Seconds(0.3);
    EXPECT_TRUE(camera->shakingOffsets.empty());
    EXPECT_EQ(Shown(), Vector3());
}

TEST_F(ActionCameraTest, APauseFreezesAShakeUntilTheGameGoesOn) {
    auto* director = world.CreateObject("Director")->AddComponent<Framework::Director>();
    camera->shakes = {{0.5f, 1}};
    camera->shakeCurve = Engine::AnimationCurve::Constant(0, 1, 1);
    camera->Shake(0);
    Seconds(0.2);
    director->Stop();
    Frames();
    Vector3 held = Shown();
    ASSERT_GT(held.Magnitude(), 0);
    // Two seconds of frames are four times the length of the shake, so it would be long over if it
    // went on counting while stopped.
    for (int i = 0; i < 120; ++i) {
        Frames();
        EXPECT_EQ(Shown(), held);
    }
    director->Play();
    // The shake has now run for about 0.4 s of its 0.5 s, not counting the pause; the following
    // 0.2 s finish it.
    Seconds(0.2);
    EXPECT_EQ(camera->shakingOffsets.size(), 1u) << "it goes on where it stopped";
    EXPECT_NE(Shown(), held);
    Seconds(0.2);
    EXPECT_TRUE(camera->shakingOffsets.empty());
}

TEST_F(ActionCameraTest, ReturningFromTheMapHoldsTheHeightThenDescendsOnRealTime) {
    std::vector<float> descended;
    for (float timeScale : {1.0f, 0.5f}) {
        SCOPED_TRACE(timeScale);
        targetGo->transform().SetPosition({0, 0, 0});
        Seconds(2);
        // The scale changes after the camera has settled, so both rounds start the return from the
        // same state.
        world.time().timeScale = timeScale;
        targetGo->transform().SetPosition({3, 0, 0});
        camera->Restart();
        camera->SetMapZ();
        camera->SetReturningBack();
        int frozen = 0;
        // The hold is counted in game time: about 36 frames at scale 1 and 72 at 0.5. The limit of
        // 200 turns a hold that does not end into a failed check instead of an endless loop.
        while (camera->freeze && frozen < 200) {
            Frames();
            ++frozen;
            if (camera->freeze) EXPECT_EQ(Z(), camera->mapZ);
        }
        EXPECT_NEAR(frozen, 0.6 / timeScale * 60, 1.5) << "0.6 s of game time";
        EXPECT_TRUE(camera->mapReturningBack);
        // Frames keep their real length at any time scale, so equal heights after the same 0.3 s
        // show that the descent ignores the scale.
        Seconds(0.3);
        EXPECT_GT(Z(), camera->mapZ);
        descended.push_back(Z());
        // The end of the return is waited for in game time, so the wait doubles at half scale.
        Seconds(2 * camera->mapPosFollowTime / timeScale);
        EXPECT_FALSE(camera->mapReturningBack);
    }
    EXPECT_NEAR(descended[0], descended[1], 1e-3) << "the same descent at any time scale";
}

TEST_F(ActionCameraTest, SwitchingMapModeDuringTheReturnStopsIt) {
    for (bool mapMode : {false, true}) {
        SCOPED_TRACE(mapMode);
        camera->SetMapMode(false);
        camera->SetMapZ();
        camera->SetReturningBack();
        // Half of the 0.6 s hold, so the return is still under way when the mode is switched.
        Seconds(0.3);
        ASSERT_TRUE(camera->freeze);
        camera->SetMapMode(mapMode);
        EXPECT_FALSE(camera->returningBack.IsRunning());
        EXPECT_FALSE(camera->freeze);
        EXPECT_FALSE(camera->mapReturningBack);
        Frames();
        if (!mapMode) EXPECT_NE(Z(), camera->mapZ) << "the height moves again";
        Seconds(1);
        EXPECT_NEAR(Z(), mapMode ? camera->mapZ : camera->nearestZ, 0.05);
    }
}

TEST_F(ActionCameraTest, MapModeAndHelpModeRunOnRealTime) {
    targetGo->transform().SetPosition({3, 2, 0});
    Seconds(3);
    // From here on game time stands still, and whatever moves does so on real time. The camera was
    // brought over the target at (3, 2) first, so reaching the map's centre takes a real move.
    world.time().timeScale = 0;
    camera->SetMapMode(true);
    Seconds(3);
    EXPECT_NEAR(Z(), camera->mapZ, 0.05) << "out to the map though the game stands still";
    EXPECT_LT(XY().Magnitude(), 0.05) << "over the map's centre";

    camera->SetMapMode(false);
    Seconds(1);
    EXPECT_LT(XY().Magnitude(), 0.05) << "no game time: the position waits";
    camera->SetHelpMode(true);
    Seconds(3);
    EXPECT_LT(Vector2::Distance(XY(), {3, 2}), 0.05) << "help mode follows on real time";
}

TEST_F(ActionCameraTest, CustomizeModeSavesTheSmoothingStateAndAPopNeedsAPush) {
    camera->posVelocity = {1, 2};
    camera->PushVelocity();
    EXPECT_TRUE(camera->customizeMode);
    EXPECT_EQ(camera->posVelocity, Vector2());
    // Values written between push and pop must be thrown away: the pop has to bring back (1, 2),
    // not keep (5, 5).
    camera->posVelocity = {5, 5};
    camera->PopVelocity();
    EXPECT_FALSE(camera->customizeMode);
    EXPECT_EQ(camera->posVelocity, Vector2(1, 2));

    Engine::AssertCapture asserts;
    // Nothing is saved any more, so this pop must report itself and leave the velocity untouched.
    camera->PopVelocity();
    EXPECT_TRUE(asserts.Contains("PopVelocity without a PushVelocity"));
    EXPECT_EQ(camera->posVelocity, Vector2(1, 2));
}

TEST_F(ActionCameraTest, TheWheelMovesTheDevelopmentZoomAndSaysSo) {
    using Engine::InputEvent;
    auto wheel = [&](float y, bool shift) {
        std::vector<InputEvent> events{InputEvent(InputEvent::Kind::Scroll, 0, true, {0, y})};
        if (shift) {
            events.emplace_back(InputEvent::Kind::KeyDown);
            events.back().key = Engine::KeyCode::LeftShift;
        }
        world.input().BeginFrame(events);
        Frames();
        // Clears the scroll and the held shift, so that neither reaches the frames that follow.
        world.input().Reset();
    };
    // Here the speed points along x, where other tests use y; the wanted height depends on its
    // length.
    task->velocity = {SpeedFor(-20), 0, 0};
    wheel(-3, false);
    EXPECT_FLOAT_EQ(camera->debugZOffset, -1);
    EXPECT_TRUE(log.Contains("[ActionCamera] debug z offset = -1"));
    // With shift, a scroll of -1 adds -2 to the offset, taking it from -1 to -3. The settled
    // height is then -20 - 3 = -23.
    wheel(-1, true);
    EXPECT_FLOAT_EQ(camera->debugZOffset, -3);
    EXPECT_TRUE(log.Contains("[ActionCamera] debug z offset = -3"));
    Seconds(3);
    EXPECT_NEAR(Z(), -23, 1e-3);
}

TEST_F(ActionCameraTest, PlacesItselfOverTheTargetAndMeasuresAndPointsOnThePlane) {
    targetGo->transform().SetPosition({2, -1, 0});
    // Placement is immediate: no frame runs between the call and the check, here or after Restart
    // below.
    camera->OnEnabledInStage();
    EXPECT_EQ(camera->transform().position(), Vector3(2, -1, camera->startZ));
    targetGo->transform().SetPosition({5, 5, 0});
    camera->SetNearestZ();
    camera->Restart();
    EXPECT_EQ(camera->transform().position(), Vector3(5, 5, camera->nearestZ));

    world.input().BeginFrame({Engine::InputEvent(Engine::InputEvent::Kind::MouseMove, 0, true, {100, 700})});
    Vector3 point = camera->GetWorldPointUnderMouse();
    EXPECT_EQ(point.z, 0);
    Vector3 back = View().WorldToScreenPoint(point);
    EXPECT_NEAR(back.x, 100, 1e-2);
    EXPECT_NEAR(back.y, 700, 1e-2);

    auto* sprite = world.CreateObject("Sprite")->AddComponent<Engine::SpriteRenderer>();
    sprite->size = {1, 2};
    sprite->transform().SetPosition({5, 5, 0});
    // The sprite is 2 units high and lies on the plane, -nearestZ away from the camera. Focal
    // length over distance turns units into pixels, and the pixel height turns those into a share
    // of the screen.
    float projected = 2 * View().FocalLength() / -camera->nearestZ / static_cast<float>(View().pixelHeight());
    EXPECT_NEAR(camera->GetScreenRelativeSize(*sprite), projected, projected * 0.12f) << "a fair approximation";
}

}  // namespace
