/*
 * Exercises small independent components one at a time, each in a world of its own: a spinner, a
 * frame-rate label, a sprite table, a scaler, line and trail layout, list stepping, a marker over
 * a world object and a pass-through for presses. Components that read their settings on waking are
 * built inactive and activated once configured. Random generators are seeded, so a run gives the
 * same numbers each time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <string>
#include <vector>

#include "engine/random.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/label.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/pointer_handlers.h"
#include "framework/fps_counter.h"
#include "framework/hud_flagpole.h"
#include "framework/line_builder.h"
#include "framework/linked_list_node_extensions.h"
#include "framework/push_event_futher.h"
#include "framework/spinner.h"
#include "framework/sprite_scaler.h"
#include "framework/sprites.h"
#include "framework/trails_align.h"
#include "ui_world.h"

namespace {

using Engine::Vector2;
using Engine::Vector3;

TEST(SpinnerTest, StartsAtARandomStepAndTurnsOneStepPerDeltaOfRealTime) {
    Engine::World world;
    world.time().timeScale = 0;
    world.random().Seed(7);
    // The start angle is drawn when the object wakes, so angleStep must be set before activation.
    auto* go = world.CreateObject("Spinner", nullptr, false);
    go->AddComponent<Framework::Spinner>()->angleStep = 30;
    go->SetActive(true);
    float start = go->transform().localAngle();
    EXPECT_LE(start, 0);
    EXPECT_GT(start, -360);
    // The start is a whole number of steps at or below zero, such as -90; fmod then leaves a zero,
    // whose sign does not matter to the comparison.
    EXPECT_FLOAT_EQ(std::fmod(start, 30.0f), 0);
    // Two frames make 0.04 s, too little for a step; the third makes 0.06 s and turns it once.
    // Three more reach 0.12 s and bring the second step.
    world.Step(0.02, 2);
    EXPECT_FLOAT_EQ(go->transform().localAngle(), start);
    world.Step(0.02);
    EXPECT_FLOAT_EQ(go->transform().localAngle(), start - 30);
    world.Step(0.02, 3);
    EXPECT_FLOAT_EQ(go->transform().localAngle(), start - 60);
}

TEST(FPSCounterTest, ShowsTheFrameRateOnceTheIntervalHasPassed) {
    Engine::World world;
    auto* go = world.CreateObject("FPS");
    auto* counter = go->AddComponent<Framework::FPSCounter>();
    counter->fps = go->AddComponent<Engine::Label>();
    world.Step(0.125, 4);
    EXPECT_EQ(counter->fps->text, "") << "0.5 s is not more than the interval";
    // The fifth frame brings the total to 0.625 s, and 5 / 0.625 = 8. The frame count then starts
    // again from zero.
    world.Step(0.125);
    EXPECT_EQ(counter->fps->text, "FPS:8");
    EXPECT_EQ(counter->frames, 0);
}

TEST(SpritesTest, AnswersSpritesByName) {
    Engine::World world;
    auto a = Engine::Sprite::Create("a", std::make_shared<Engine::Bitmap>(4, 4));
    auto* go = world.CreateObject("Icons", nullptr, false);
    auto* sprites = go->AddComponent<Framework::Sprites>();
    sprites->spritesConfigs = {{"Plasma", a}};
    go->SetActive(true);
    EXPECT_EQ(sprites->Get("Plasma"), a);
    // An unknown name gives null, so callers have to check the result.
    EXPECT_EQ(sprites->Get("Gem"), nullptr);
    EXPECT_EQ(sprites->GetConfigs().size(), 1u);
}

TEST(SpriteScalerTest, ScalesToARadiusOrToASizeInWorldUnits) {
    Engine::World world;
    auto* go = world.CreateObject("Planet");
    go->AddComponent<Engine::SpriteRenderer>()->sprite =
        Engine::Sprite::Create("p", std::make_shared<Engine::Bitmap>(200, 100), 100);  // 2 x 1 units
    auto* scaler = go->AddComponent<Framework::SpriteScaler>();
    scaler->Scale(1.5f);
    // A radius of 1.5 means a diameter of 3, and 3 over the sprite's height of 1 gives the scale;
    // its width of 2 would give 1.5. All three axes take it.
    EXPECT_EQ(go->transform().localScale(), (Vector3{3, 3, 3}));
    scaler->Scale(4, 3);
    // Here each side has its own factor: 4 / 2 = 2 across and 3 / 1 = 3 up, with z left at 1.
    EXPECT_EQ(go->transform().localScale(), (Vector3{2, 3, 1}));
}

TEST(LineAndTrailsTest, ALineGoesUpByStepAndTrailsSpreadAboutTheCentre) {
    Engine::World world;
    world.random().Seed(3);
    auto* go = world.CreateObject("Lightning");
    auto* line = go->AddComponent<Engine::LineRenderer>();
    go->AddComponent<Framework::LineBuilder>()->Build();
    ASSERT_EQ(line->positionCount(), 10);
    EXPECT_EQ(line->GetPosition(0), (Vector3{0, 0, 0}));
    // One sideways move is enough, since a single random offset may be zero.
    bool drifted = false;
    for (int k = 1; k < 10; ++k) {
        EXPECT_FLOAT_EQ(line->GetPosition(k).y, k * 0.5f);
        float dx = line->GetPosition(k).x - line->GetPosition(k - 1).x;
        EXPECT_LE(std::fabs(dx), 5);
        drifted = drifted || dx != 0;
    }
    EXPECT_TRUE(drifted);

    auto* trails = world.CreateObject("Trails")->AddComponent<Framework::TrailsAlign>();
    // The children start at the same place, so the spread can come only from Align. With three of
    // them and a delta of 0.5, the offsets are -0.5, 0 and 0.5 about the centre.
    for (int i = 0; i < 3; ++i) world.CreateObject("Trail", &trails->transform())->transform().SetLocalPosition({9, 1, 2});
    trails->delta = 0.5f;
    trails->Align();
    std::vector<float> xs;
    for (auto* child : trails->transform().children()) xs.push_back(child->localPosition().x);
    EXPECT_EQ(xs, (std::vector<float>{-0.5f, 0, 0.5f}));
    EXPECT_EQ(trails->transform().GetChild(0)->localPosition().y, 1) << "only x changes";
}

TEST(LinkedListNodeExtensionsTest, StepsCyclically) {
    using namespace Framework::LinkedListNodeExtensions;
    // The list is passed along with the iterator, because a std::list iterator cannot tell by
    // itself that it stands at an end. The results are real elements and never end(), so they can
    // be dereferenced.
    std::list<int> list{1, 2, 3};
    auto first = list.begin(), last = std::prev(list.end());
    EXPECT_EQ(*NextOrFirst(list, first), 2);
    EXPECT_EQ(*NextOrFirst(list, last), 1);
    EXPECT_EQ(*PreviousOrLast(list, first), 3);
    EXPECT_EQ(*PreviousOrLast(list, last), 2);
}

TEST(HUDFlagpoleTest, KeepsAnElementOverItsWorldObject) {
    Testing::UiWorld ui;
    auto* cam = ui.world.CreateObject("Camera")->AddComponent<Engine::Camera>();
    cam->transform().SetPosition({0, 0, -10});
    auto* target = ui.world.CreateObject("Planet");
    auto* pole = target->AddComponent<Framework::HUDFlagpole>();
    pole->SetWorldCamera(cam);
    auto* hud = Engine::Ui::CreateRect("Marker", ui.canvas, {0.5f, 0.5f}, {0, 0}, {20, 20});
    pole->AddHUD(hud);
    const Engine::Screen& screen = ui.world.screen();
    // No frame is drawn in this test, so the canvas is laid out by hand before the marker is
    // placed.
    ui.canvas->GetComponent<Engine::Canvas>()->Refresh({screen.width, screen.height});
    // The target moves after the marker was added, so the marker has to follow it. At a distance
    // of 10 from the camera, one unit sideways shows as FocalLength / 10 pixels from the screen
    // centre (200, 150).
    target->transform().SetPosition({1, 0, 0});
    pole->LateUpdateManual();
    hud->ApplyChain();
    Vector3 p = hud->transform().position();
    EXPECT_NEAR(p.x, 200 + cam->FocalLength() / 10, 1e-3);
    EXPECT_NEAR(p.y, 150, 1e-3);
    // This canvas has no scaler, so a pixel equals a canvas unit and the same offset appears in
    // the anchored position.
    EXPECT_NEAR(hud->anchoredPosition().x, cam->FocalLength() / 10, 1e-3) << "the move became its anchored position";
}

struct DownUp : Engine::Component, Engine::PointerDownHandler, Engine::PointerUpHandler {
    // The log belongs to the test and must be set before the first event, since the handlers use
    // it without a check.
    std::vector<std::string>* log = nullptr;
    void OnPointerDown(Engine::PointerEventData&) override { log->push_back(gameObject().name() + " down"); }
    void OnPointerUp(Engine::PointerEventData&) override { log->push_back(gameObject().name() + " up"); }
};

TEST(PushEventFutherTest, PassesPressAndReleaseToWhatLiesBelow) {
    Testing::UiWorld ui;
    std::vector<std::string> log;
    auto* below = ui.Box("Below", {200, 150}, {200, 200});
    below->gameObject().AddComponent<DownUp>()->log = &log;
    below->gameObject().SetActive(true);
    // Made after Below and smaller, it lies on top at the tapped point, so the tap reaches it
    // first. Exactly two entries in the log show that each event is passed on once.
    auto* above = ui.Box("Above", {200, 150}, {100, 100});
    above->gameObject().AddComponent<Framework::PushEventFuther>();
    above->gameObject().SetActive(true);
    ui.Frames();
    ui.script.Tap(0, {200, 150});
    ui.Frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"Below down", "Below up"}));
}

}  // namespace
