// The window's input as SDL reports it, on SDL's off-screen video driver: the mouse acts as one finger.
#include "engine/input/sdl_input_source.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include "ui_fixture.h"

namespace {

using Engine::InputEvent;
using Kind = InputEvent::Kind;

// Writes the drag calls into the list that the box's Recorder also fills, so one sequence shows
// how drag and pointer events fall between each other. The list has to be set before the first
// event arrives, as it is used without a null check.
struct Dragger : Engine::Component, Engine::BeginDragHandler, Engine::DragHandler, Engine::EndDragHandler {
    std::vector<std::string>* log = nullptr;
    void OnBeginDrag(Engine::PointerEventData&) override { log->push_back("Box.BeginDrag"); }
    void OnDrag(Engine::PointerEventData&) override { log->push_back("Box.Drag"); }
    void OnEndDrag(Engine::PointerEventData&) override { log->push_back("Box.EndDrag"); }
};

// A 400 x 300 window drawn by SDL's software renderer, whose events feed the UI world's input.
class SdlInputSourceTest : public ::testing::Test {
protected:
    // Each step runs only if the one before it succeeded, so a failure anywhere leaves source_
    // null and ready() false instead of crashing the test.
    SdlInputSourceTest() {
        // SDL chooses its video driver when the subsystem starts, so the hint must come first.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        started_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (started_) window_ = SDL_CreateWindow("test", 0, 0, 400, 300, SDL_WINDOW_RESIZABLE);
        if (window_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (renderer_) source_ = std::make_unique<Engine::SdlInputSource>(window_, renderer_);
        if (source_) ui.input.AddSource(source_.get());
        // Pumping brings the waiting system events into SDL's queue, where the flush can drop
        // them; the first poll of a test then finds only what the test pushed.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // the window's own showing and focus
    }
    // The source leaves the input before it is deleted, because ui outlives this body and would
    // keep a pointer to it. It also goes before the renderer and window it was built on.
    ~SdlInputSourceTest() override {
        ui.input.RemoveSource(source_.get());
        source_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // Queues a left-button event at window coordinates, with y counted down from the top. SDL
    // copies the event, and nothing reacts until ui.Frames() or Poll() reads the queue.
    void Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        // Motion and button data share one union in SDL_Event, so only the member that matches the
        // type may be filled in.
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = SDL_GetWindowID(window_);
            e.motion.x = x;
            e.motion.y = y;
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.windowID = SDL_GetWindowID(window_);
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    // Only the event is queued; the window's real focus does not change.
    void Window(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(window_);
        e.window.event = event;
        SDL_PushEvent(&e);
    }
    // The pointer events of one poll.
    std::vector<InputEvent> Poll() {
        std::vector<InputEvent> all, pointers;
        // Reads the source directly, past ui.input, so events taken here never reach the UI world.
        source_->Poll(all);
        // Relies on the order of the enum: the pointer kinds stand no later than PointerCancel,
        // and kinds after it are dropped.
        for (const InputEvent& e : all)
            if (e.kind <= Kind::PointerCancel) pointers.push_back(e);
        return pointers;
    }
    bool ready() const { return source_ != nullptr; }

    UiTest::UiWorld ui;  // 400 x 300, like the window

private:
    // These record how far the constructor got, so that the destructor undoes just the steps that
    // succeeded.
    bool started_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Engine::SdlInputSource> source_;

protected:
    SDL_Window* window() { return window_; }
};

TEST_F(SdlInputSourceTest, APressDragAndReleaseOfTheMouseIsOneTouch) {
    ASSERT_TRUE(ready()) << SDL_GetError();
    // Centred at (200, 150) and as large as the screen, the box lies under every position used
    // here.
    Engine::RectTransform* box = ui.Box("Box", {200, 150}, {400, 300});
    box->gameObject().AddComponent<Dragger>()->log = &ui.log;

    Mouse(SDL_MOUSEBUTTONDOWN, 100, 50);
    ui.Frames();
    ASSERT_EQ(ui.world.input().touchCount(), 1);
    Engine::Touch touch = ui.world.input().GetTouch(0);
    EXPECT_EQ(touch.phase, Engine::TouchPhase::Began);
    EXPECT_TRUE(touch.fromMouse);
    // A mouse position names a whole pixel and the touch lies at its centre, hence 100 + 0.5.
    EXPECT_FLOAT_EQ(touch.position.x, 100.5f);
    EXPECT_FLOAT_EQ(touch.position.y, 300 - 50.5f) << "from the window's top-left to the screen's bottom-left";
    Mouse(SDL_MOUSEMOTION, 130, 70);
    // Both motions are read in one frame and add up to one move: 160 - 100 = 60 in x, and 90 - 50
    // = 40 downwards, which is -40 with y pointing up.
    Mouse(SDL_MOUSEMOTION, 160, 90);
    ui.Frames();
    touch = ui.world.input().GetTouch(0);
    EXPECT_EQ(touch.phase, Engine::TouchPhase::Moved);
    EXPECT_FLOAT_EQ(touch.deltaPosition.x, 60);
    EXPECT_FLOAT_EQ(touch.deltaPosition.y, -40);
    Mouse(SDL_MOUSEBUTTONUP, 160, 90);
    ui.Frames();
    EXPECT_EQ(ui.world.input().GetTouch(0).phase, Engine::TouchPhase::Ended);
    // An ended touch is still listed in the frame of its release and is gone one frame later.
    ui.Frames();
    EXPECT_EQ(ui.world.input().touchCount(), 0);
    // As a finger's: the press, the drag past the threshold, the release where the drag ended.
    std::vector<std::string> expected{"Box.Enter#0", "Box.Down#0",    "Box.BeginDrag", "Box.Drag",
                                      "Box.Up#0",    "Box.Click#0", "Box.EndDrag",   "Box.Exit#0"};
    EXPECT_EQ(ui.log, expected);

    // A press and release in place is a click, even in one frame.
    ui.log.clear();
    // Both events are in the queue before any frame runs, so one poll delivers them together.
    // Without motion between them no drag call may appear.
    Mouse(SDL_MOUSEBUTTONDOWN, 300, 200);
    Mouse(SDL_MOUSEBUTTONUP, 300, 200);
    ui.Frames(3);
    expected = {"Box.Enter#0", "Box.Down#0", "Box.Up#0", "Box.Click#0", "Box.Exit#0"};
    EXPECT_EQ(ui.log, expected);
}

TEST_F(SdlInputSourceTest, APressTheWindowStopsHearingIsCalledOff) {
    ASSERT_TRUE(ready()) << SDL_GetError();
    ui.Box("Box", {200, 150}, {400, 300});
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 50);
    Mouse(SDL_MOUSEMOTION, 120, 60);
    auto events = Poll();
    ASSERT_EQ(events.size(), 2u);
    // The button is still down here, so losing the focus has a press to cancel.
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    events = Poll();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Kind::PointerCancel);
    EXPECT_EQ(events[0].pointerId, 0);
    EXPECT_FLOAT_EQ(events[0].position.x, 120.5f) << "where the pointer was last";
    // The release that comes after all (or never) changes nothing; the next press is the mouse's again.
    Mouse(SDL_MOUSEBUTTONUP, 120, 60);
    EXPECT_TRUE(Poll().empty());
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    events = Poll();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Kind::PointerDown);
    EXPECT_EQ(events[0].pointerId, 0);

    // Through the input, a cancelled press ends the touch with no click.
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Mouse(SDL_MOUSEBUTTONDOWN, 200, 150);
    ui.Frames();
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    ui.Frames(2);
    EXPECT_EQ(ui.world.input().touchCount(), 0);
    EXPECT_FALSE(ui.world.input().GetMouseButton(0));
    std::vector<std::string> expected{"Box.Enter#0", "Box.Down#0", "Box.Up#0", "Box.Exit#0"};
    EXPECT_EQ(ui.log, expected);
}

TEST_F(SdlInputSourceTest, AfterTheWindowChangesSizeTheMouseIsWhereTheRendererDraws) {
    ASSERT_TRUE(ready()) << SDL_GetError();
    SDL_SetWindowSize(window(), 800, 450);
    // Lets SDL take in the new size before the mouse event is queued.
    SDL_PumpEvents();
    Mouse(SDL_MOUSEBUTTONDOWN, 700, 50);
    auto events = Poll();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_FLOAT_EQ(events[0].position.x, 700.5f);
    // Flipped with the new height this is 399.5; the old height of 300 would give 249.5.
    EXPECT_FLOAT_EQ(events[0].position.y, 450 - 50.5f);
}

TEST_F(SdlInputSourceTest, TheWindowsKeysHaveTheirCodes) {
    ASSERT_TRUE(ready()) << SDL_GetError();
    std::pair<SDL_Keycode, Engine::KeyCode> keys[] = {{SDLK_F11, Engine::KeyCode::F11},   {SDLK_F1, Engine::KeyCode::F1},
                                                      {SDLK_LALT, Engine::KeyCode::LeftAlt}, {SDLK_RETURN, Engine::KeyCode::Return},
                                                      {SDLK_PAGEUP, Engine::KeyCode::PageUp}, {SDLK_a, Engine::KeyCode::A}};
    for (auto [sdl, code] : keys) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        // Only the keycode is set, while scancode and window stay zero, so the expected code has
        // to be found from sym alone.
        e.key.keysym.sym = sdl;
        SDL_PushEvent(&e);
        // One frame for each key, since GetKeyDown is asked about the frame that has just read the
        // press.
        ui.Frames();
        EXPECT_TRUE(ui.world.input().GetKeyDown(code)) << SDL_GetKeyName(sdl);
    }
}

}  // namespace
