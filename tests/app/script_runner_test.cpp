// Playing scripts through a world's input: what gets tapped, pressed and dragged, and when a step gives up.
#include "app/script_runner.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/pressable.h"
#include "framework/autopilot.h"
#include "framework/button.h"
#include "framework/director.h"
#include "framework/pool.h"
#include "tests/framework/ui_world.h"

namespace {

using Engine::Vector2;
using Strings = std::vector<std::string>;

// A 400 x 300 screen with the UI's event system and scripted input; the script plays at 60 frames a second.
struct ScriptRunnerTest : ::testing::Test {
    // A button centred at screen pixels, active, that counts its clicks in clicks[name].
    Framework::Button* AddButton(const std::string& name, Vector2 center, Vector2 size = {80, 40},
                                 Engine::RectTransform* parent = nullptr) {
        Engine::RectTransform* rt = ui.Box(name, center, size, parent);
        auto* button = rt->gameObject().AddComponent<Framework::Button>();
        // name is captured by value because the lambda outlives this call.
        button->Clicked.Subscribe([this, name](Framework::Button*) { clicks.push_back(name); });
        rt->gameObject().SetActive(true);
        return button;
    }
    void Load(const std::string& text, double timeout = 1) {
        std::string error;
        auto script = App::ParseScript(text, error);
        // A failed ASSERT only leaves Load, not the test, and runner then stays as it was, null
        // for a first script.
        ASSERT_TRUE(script) << error;
        // Each Load replaces the runner, so a test can play several scripts in one world; clicks,
        // shots and ui.log carry over.
        runner = std::make_unique<App::ScriptRunner>(std::move(*script), "test.txt", timeout);
    }
    // Frames until the script ends or fails, at most max; the number run.
    int Run(int max = 1200) {
        int frames = 0;
        while (frames < max) {
            // The end is looked for between BeforeFrame and Step, so a frame in which BeforeFrame
            // finds nothing left to do is not counted. A script still running after max frames, 20
            // seconds by default, leaves both finished() and failed() false, so tests check the
            // runner afterwards.
            runner->BeforeFrame(frame);
            if (runner->finished() || runner->failed()) break;
            ui.world.Step(1.0 / 60);
            runner->AfterFrame(frame, 1.0 / 60);
            ++frames;
        }
        return frames;
    }

    Testing::UiWorld ui;
    Strings clicks;
    int captures = 0;
    Strings shots;
    bool shotsWritten = true;
    // The callbacks read the fixture when they are called, so a test can set shotsWritten to false
    // between two scripts.
    App::ScriptRunner::Frame frame{ui.world, ui.script, [this] { ++captures; },
                                   [this](const std::string& path) {
                                       shots.push_back(path);
                                       return shotsWritten;
                                   },
                                   {}};  // popups opened by the pool's own Get
    // The last member, so it is destroyed before the frame and the world it was run with.
    std::unique_ptr<App::ScriptRunner> runner;
};

TEST_F(ScriptRunnerTest, TapPrefersTheButtonOfTheNameOverOtherObjectsSoCalled) {
    Engine::RectTransform* plain = ui.Box("Play", {80, 80}, {80, 40});
    plain->gameObject().SetActive(true);
    ui.world.CreateObject("Play");  // an object of the world, with no camera to see it
    AddButton("Play", {300, 200});
    Load("tap Play");
    int frames = Run();
    EXPECT_TRUE(runner->finished()) << runner->failure();
    // Three objects are named Play, but only the button adds to clicks, so the plain box cannot
    // pass for it.
    EXPECT_EQ(clicks, Strings{"Play"});
    // Only the button's box was touched: down and up at its centre, by the script's own finger.
    Strings expected{"Play.Enter#5", "Play.Down#5", "Play.Up#5", "Play.Click#5", "Play.Exit#5"};
    EXPECT_EQ(ui.log, expected);
    EXPECT_EQ(frames, 2) << "down in one frame, up in the next";
}

TEST_F(ScriptRunnerTest, TapWaitsUntilTheButtonIsThereUncoveredAndTakesTaps) {
    Framework::Button* go = AddButton("Go", {200, 150});
    go->gameObject().SetActive(false);
    Engine::RectTransform* cover = ui.Box("Cover", {200, 150}, {200, 100});
    // The three waits below add up to 60 frames, one second, which would use up the default
    // time-out; five seconds leave room. The trailing wait keeps the script busy after the tap.
    Load("tap Go\nwait 5", 5);
    // Unlike Run, this plays exactly n frames and does not stop when the script ends.
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            runner->BeforeFrame(frame);
            ui.world.Step(1.0 / 60);
            runner->AfterFrame(frame, 1.0 / 60);
        }
    };
    frames(20);
    go->gameObject().SetActive(true);
    cover->gameObject().SetActive(true);
    frames(20);
    EXPECT_TRUE(ui.log.empty()) << "covered: nothing was tapped, the cover neither";
    cover->gameObject().SetActive(false);
    // Set together with lifting the cover, so that one obstacle follows the other without a frame
    // in which the button could be tapped.
    go->SetInteractable(false);
    frames(20);
    EXPECT_TRUE(clicks.empty()) << "not while it takes no taps";
    go->SetInteractable(true);
    frames(3);
    EXPECT_EQ(clicks, Strings{"Go"});
    EXPECT_FALSE(runner->failed()) << runner->failure();
}

TEST_F(ScriptRunnerTest, ANameNothingHasFailsAfterTheTimeOutNamingTheLine) {
    Load("wait 0.5\ntap Nope\nwait 1");
    int frames = Run();
    ASSERT_TRUE(runner->failed());
    EXPECT_EQ(runner->failure(), "\"test.txt\" line 2: no active object or button named \"Nope\" after 1 s");
    // 30 frames for the wait and 60 for the default time-out of one second.
    EXPECT_NEAR(frames, 90, 1) << "half a second, then one of waiting";

    // What stands in the way is said.
    AddButton("Hidden", {200, 150});
    ui.Box("Cover", {200, 150}, {200, 100})->gameObject().SetActive(true);
    Load("tap Hidden");
    Run();
    EXPECT_EQ(runner->failure(),
              "\"test.txt\" line 1: no active object or button named \"Hidden\" (\"Hidden\" is covered by \"Cover\") after 1 s");
}

TEST_F(ScriptRunnerTest, TapTextTapsTheButtonWhoseOwnLabelShowsIt) {
    // A popup's form is itself a button around its tabs: the tab that shows the text is the one tapped.
    Framework::Button* form = AddButton("Form", {200, 150}, {400, 300});
    Engine::RectTransform* formRt = form->gameObject().GetComponent<Engine::RectTransform>();
    // The second label carries a tag and a line break, and the script's second step has spaces
    // inside its quotes: matching has to ignore them on either side.
    for (auto [name, x, text] : {std::tuple{"World", -100.0f, "World"}, {"Cups", 100.0f, "<b>Cups</b>\n"}}) {
        Framework::Button* tab = AddButton(name, {x, 0}, {120, 50}, formRt);
        auto* label = tab->gameObject().AddComponent<Engine::Label>();
        label->text = text;
        label->raycastTarget = false;
    }
    Load("tap-text Cups\ntap-text \" World \"");
    Run();
    EXPECT_TRUE(runner->finished()) << runner->failure();
    EXPECT_EQ(clicks, (Strings{"Cups", "World"}));

    // Longer than the label's text, so a match on a common beginning is not enough.
    Load("tap-text Cupsss");
    Run();
    EXPECT_EQ(runner->failure(), "\"test.txt\" line 1: no active button shows \"Cupsss\" after 1 s");
}

TEST_F(ScriptRunnerTest, AnObjectOfTheWorldIsTappedWhereTheCameraShowsIt) {
    Engine::GameObject* cam = ui.world.CreateObject("Camera");
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<Engine::Camera>();
    Engine::GameObject* rocket = ui.world.CreateObject("Rocket");
    rocket->transform().SetPosition({2, 1, 0});
    Load("tap Rocket");
    // One frame only: the finger is still down, so its position can be read from the input.
    runner->BeforeFrame(frame);
    ui.world.Step(1.0 / 60);
    ASSERT_EQ(ui.world.input().touchCount(), 1);
    // The expected point comes from the camera itself, so the test holds whatever its field of
    // view. The check against 200, half the screen's width, shows that the rocket's place really
    // moves the point.
    Engine::Vector3 seen = cam->GetComponent<Engine::Camera>()->WorldToScreenPoint({2, 1, 0});
    EXPECT_NEAR(ui.world.input().GetTouch(0).position.x, seen.x, 0.01f);
    EXPECT_NEAR(ui.world.input().GetTouch(0).position.y, seen.y, 0.01f);
    EXPECT_GT(seen.x, 200) << "right of the middle";

    rocket->transform().SetPosition({0, 0, -20});  // behind the camera
    Load("tap Rocket");
    Run();
    EXPECT_EQ(runner->failure(),
              "\"test.txt\" line 1: no active object or button named \"Rocket\" (\"Rocket\" is out of the camera's view) after 1 s");
}

// Writes the keys that went down and up in every frame.
struct KeyRecorder : Engine::Component {
    // Must be set before the first Step, as Update writes through it unchecked.
    Strings* log = nullptr;
    void Update() override {
        const Engine::Input& in = world().input();
        std::string frame;
        for (auto [key, name] : {std::pair{Engine::KeyCode::Space, "Space"}, {Engine::KeyCode::F11, "F11"}}) {
            if (in.GetKeyDown(key)) frame += std::string(name) + "-down ";
            if (in.GetKeyUp(key)) frame += std::string(name) + "-up ";
        }
        // Adds an entry for a frame without keys too, so the list also fixes the number of frames
        // and in which one a key changed.
        log->push_back(frame);
    }
};

TEST_F(ScriptRunnerTest, KeysGoThroughTheInputOneStepAFrame) {
    Strings keys;
    ui.world.CreateObject("Keys")->AddComponent<KeyRecorder>()->log = &keys;
    Load("press Space\nrelease Space\npress F11\nwait 0\nrelease F11");
    Run();
    EXPECT_TRUE(runner->finished()) << runner->failure();
    // The empty entry is the frame taken by "wait 0" between the two F11 steps.
    EXPECT_EQ(keys, (Strings{"Space-down ", "Space-up ", "F11-down ", "", "F11-up "}));
}

TEST_F(ScriptRunnerTest, TypedTextGoesIntoTheFieldTheScriptTappedAndBackspaceTakesItBack) {
    Engine::RectTransform* box = ui.Box("Field", {200, 150}, {200, 40});
    auto* field = box->gameObject().AddComponent<Engine::InputField>();
    field->textComponent = box->gameObject().AddComponent<Engine::Label>();
    box->gameObject().SetActive(true);
    // The first text ends in a space for Backspace to remove; if parsing dropped that space, the
    // last letter of Nova would go instead. The final character lies outside ASCII, so typing has
    // to handle more than single bytes.
    Load("tap Field\ntype \"Zed Nova \"\npress Backspace\nrelease Backspace\ntype \u00e9");
    Run();
    EXPECT_TRUE(runner->finished()) << runner->failure();
    EXPECT_EQ(field->text(), "Zed Nova\u00e9") << "each step's text read once, the key between them";
}

// Records what the pad receives. longestStep keeps the largest move between two events, which
// tells a smooth drag from one that jumps to its end.
struct Dragger : Engine::Component, Engine::BeginDragHandler, Engine::DragHandler, Engine::EndDragHandler {
    Vector2 pressedAt, releasedAt;
    int drags = 0;
    float longestStep = 0;
    bool ended = false;
    void OnBeginDrag(Engine::PointerEventData& e) override { pressedAt = e.pressPosition; }
    void OnDrag(Engine::PointerEventData& e) override {
        longestStep = std::max(longestStep, e.delta.Magnitude());
        ++drags;
    }
    void OnEndDrag(Engine::PointerEventData& e) override {
        ended = true;
        releasedAt = e.position;
    }
};

TEST_F(ScriptRunnerTest, DragPressesMovesSmoothlyOverItsTimeAndReleases) {
    Engine::RectTransform* pad = ui.Box("Pad", {200, 150}, {400, 300});
    auto* dragger = pad->gameObject().AddComponent<Dragger>();
    pad->gameObject().SetActive(true);
    // From a quarter across and a quarter down to three quarters across and down.
    Load("drag 0.25 0.25 0.75 0.75 0.5");
    int frames = Run();
    EXPECT_TRUE(runner->finished()) << runner->failure();
    EXPECT_TRUE(dragger->ended);
    // On 400 x 300 pixels the start is 100 across and 75 down, which is y 225 from the bottom; the
    // end is 300 across and 225 down, y 75.
    EXPECT_NEAR(dragger->pressedAt.x, 100, 0.01f);
    EXPECT_NEAR(dragger->pressedAt.y, 225, 0.01f) << "the top-left origin turned to the screen's bottom-left";
    EXPECT_NEAR(dragger->releasedAt.x, 300, 0.01f);
    EXPECT_NEAR(dragger->releasedAt.y, 75, 0.01f);
    // 250 px in half a second: a thirtieth of it each frame, not a jump.
    EXPECT_GE(dragger->drags, 25);
    // The path is 200 across and 150 down, so 250 long; over 30 frames that is about 8.33 pixels
    // each, and the half pixel is tolerance.
    EXPECT_LT(dragger->longestStep, 250.0f / 30 + 0.5f);
    EXPECT_NEAR(frames, 33, 1) << "the press, half a second of moves, the release";
}

TEST_F(ScriptRunnerTest, WaitCountsFrameTime) {
    Load("wait 1");
    EXPECT_EQ(Run(), 60);
    // A quarter of a second is 15 frames, and the zero wait adds none to them, though after a key
    // step it takes a frame of its own.
    Load("wait 0.25\nwait 0");
    EXPECT_EQ(Run(), 15) << "the next step starts in the frame the wait ends";
}

TEST_F(ScriptRunnerTest, ExpectLogAsksForALineSinceTheStartButNotTheScriptsOwn) {
    Engine::Log::Info("[Test] before the script");
    Load("wait 0.1\nexpect-log \"[Test] soon\"\nexpect-log before the script");
    Engine::Log::Info("[Test] soon after the start");
    Run();
    // The message has no "after 1 s": expect-log looks once and does not wait.
    EXPECT_EQ(runner->failure(), "\"test.txt\" line 3: no log line so far contains \"before the script\"");

    Load("wait 0.1\nexpect-log wait 0.1");
    Run();
    EXPECT_EQ(runner->failure(), "\"test.txt\" line 2: no log line so far contains \"wait 0.1\"")
        << "the script's own account of its steps does not count";
}

TEST_F(ScriptRunnerTest, ScreenshotsKeepTheNextFrameAndAWriteThatFailsEndsTheScript) {
    Load("screenshot one.png\nwait 0.1\nscreenshot two.png");
    Run();
    EXPECT_TRUE(runner->finished()) << runner->failure();
    EXPECT_EQ(captures, 2);
    EXPECT_EQ(shots, (Strings{"one.png", "two.png"}));
    EXPECT_TRUE(runner->TakesScreenshots());

    shotsWritten = false;
    Load("screenshot three.png\nwait 1");
    // The wait alone would take 60 frames, so fewer than 3 show that the failed write ended the
    // script at once.
    EXPECT_LT(Run(), 3);
    EXPECT_EQ(runner->failure(), "\"test.txt\" line 1: the screenshot \"three.png\" could not be written");
}

struct FakeAutopilot : Framework::Autopilot {
    Strings* log;
    bool engaged = false;
    explicit FakeAutopilot(Strings* l) : log(l) {}
    void SetEngaged(bool on) override {
        engaged = on;
        log->push_back(on ? "on" : "off");
    }
    bool IsEngaged() const override { return engaged; }
};

TEST_F(ScriptRunnerTest, AutopilotSwitchesTheOneRegisteredAndWaitsForOne) {
    Load("autopilot on");
    Run();
    EXPECT_EQ(runner->failure(),
              "\"test.txt\" line 1: no autopilot to switch on: none has been registered in this game after 1 s");

    Strings log;
    FakeAutopilot pilot(&log);
    Load("autopilot on\nwait 0.5\nautopilot off");
    // Ten frames are a sixth of a second, within the one-second time-out, so the step is still
    // waiting when the pilot registers.
    for (int i = 0; i < 10; ++i) {
        runner->BeforeFrame(frame);
        ui.world.Step(1.0 / 60);
        runner->AfterFrame(frame, 1.0 / 60);
    }
    EXPECT_TRUE(log.empty());
    Framework::Autopilot::Register(ui.world, pilot);
    Run();
    EXPECT_TRUE(runner->finished()) << runner->failure();
    EXPECT_EQ(log, (Strings{"on", "off"}));
    // pilot is a local, while the world belongs to the fixture and lives longer, so it has to be
    // taken out before the test returns.
    Framework::Autopilot::Unregister(ui.world, pilot);
    EXPECT_EQ(Framework::Autopilot::Of(ui.world), nullptr);
}

struct Shown : Framework::Poolable {};

TEST_F(ScriptRunnerTest, OpenTakesThePopupFromThePopupsPoolOnceThereIsOne) {
    Engine::GameObject* directorGo = ui.world.CreateObject("Director");
    auto* director = directorGo->AddComponent<Framework::Director>();
    Engine::Template hello{"Hello", true, [](Engine::GameObject& go) { go.AddComponent<Shown>(); }};
    // Starts inactive, so the first step has to wait for the pool.
    Engine::GameObject* popups = ui.world.CreateObject("Popups", nullptr, false);
    auto* pool = popups->AddComponent<Framework::Pool>();
    pool->objectsConfigs.push_back({"Hello", &hello, 1, false});
    director->scenes.emplace_back("System", std::make_unique<Framework::Director::Scene>());
    director->scenes.back().second->SetObject("Popups", popups);

    Load("open Hello\nopen Hello", 5);
    for (int i = 0; i < 30; ++i) {
        runner->BeforeFrame(frame);
        ui.world.Step(1.0 / 60);
        runner->AfterFrame(frame, 1.0 / 60);
    }
    EXPECT_FALSE(pool->IsGot("Hello")) << "the pool is not active yet";
    popups->SetActive(true);
    Run();
    EXPECT_TRUE(pool->IsGot("Hello"));
    // The first step took the popup, and the second fails without waiting: a popup that is already
    // out counts as an error.
    EXPECT_EQ(runner->failure(),
              "\"test.txt\" line 2: the popup \"Hello\" could not be taken from the \"Popups\" pool (is it out already?)");

    // A name the pool does not have is waited for until the time-out, unlike a popup that is
    // already out.
    Load("open Nope");
    Run();
    EXPECT_EQ(runner->failure(), "\"test.txt\" line 1: cannot open \"Nope\": the \"Popups\" pool has no popup \"Nope\" after 1 s");
}

}  // namespace
