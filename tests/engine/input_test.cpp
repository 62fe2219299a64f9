/*
 * Checks how scripted input becomes per-frame touch and key state, and how a text field uses it.
 * Events are queued in a scripted source with an optional delay in frames, and stepping the world
 * hands them on; state is read after each step. The text field test runs in a UI world of its own
 * from the shared fixture header.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input_source.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "ui_fixture.h"

using namespace Engine;

namespace {

// Members are built in the order they are declared, so world has to stand before input, whose
// constructor takes it.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        input.AddSource(&script);
        world.AddSystem(&input);
    }
    World world;
    InputSystem input{world};
    ScriptedInputSource script;
};

TEST_F(InputTest, TouchPhasesOverFrames) {
    script.Press(3, {10, 20});
    script.Move(3, {15, 20}, 1);
    script.Release(3, {15, 25}, 3);
    // The press shows in the first frame, the move in the second, nothing new in the third and the
    // release in the fourth. The fifth has no touch and adds no phase.
    std::vector<TouchPhase> phases;
    for (int i = 0; i < 5; ++i) {
        world.Step(1.0 / 60);
        if (world.input().touchCount()) phases.push_back(world.input().GetTouch(0).phase);
    }
    EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Stationary, TouchPhase::Ended}));
    EXPECT_EQ(world.input().touchCount(), 0);
}

TEST_F(InputTest, DownAndUpInOneFrameStillShowBoth) {
    script.Press(0, {1, 1});
    script.Release(0, {1, 1});
    world.Step(1.0 / 60);
    ASSERT_EQ(world.input().touchCount(), 1);
    EXPECT_EQ(world.input().GetTouch(0).phase, TouchPhase::Began);
    // The release waits for the next frame, otherwise code that polls once a frame would miss the
    // press.
    world.Step(1.0 / 60);
    ASSERT_EQ(world.input().touchCount(), 1);
    EXPECT_EQ(world.input().GetTouch(0).phase, TouchPhase::Ended);
    world.Step(1.0 / 60);
    EXPECT_EQ(world.input().touchCount(), 0);
}

TEST_F(InputTest, KeysDownHeldUp) {
    script.Key(KeyCode::Space, true);
    script.Key(KeyCode::Space, false, 2);
    world.Step(1.0 / 60);
    EXPECT_TRUE(world.input().GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(world.input().GetKey(KeyCode::Space));
    world.Step(1.0 / 60);
    EXPECT_FALSE(world.input().GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(world.input().GetKey(KeyCode::Space));
    world.Step(1.0 / 60);
    EXPECT_TRUE(world.input().GetKeyUp(KeyCode::Space));
    // In the frame of the release the key already counts as not held, although GetKeyUp is true.
    EXPECT_FALSE(world.input().GetKey(KeyCode::Space));
}

TEST(InputFieldTest, TypesWithinTheLimitAndEndsOnReturn) {
    UiTest::UiWorld ui;
    RectTransform* box = ui.Box("Nickname", {200, 150}, {200, 40});
    auto* field = box->gameObject().AddComponent<InputField>();
    field->textComponent = box->gameObject().AddComponent<Label>();
    field->characterLimit = 5;
    std::vector<std::string> ended;
    field->EndEdit.Subscribe([&](const std::string& t) { ended.push_back(t); });
    ui.Frames();
    ui.script.Tap(0, {200, 150});
    ui.Frames(3);
    ASSERT_TRUE(field->isFocused());
    // The accented letter is two bytes but one code point, so it is the fifth and last that fits;
    // "<b>x" is dropped. The hex escape ends at "<", which is no hex digit.
    ui.script.Type("Astr\xC3\xA9<b>x");
    ui.Frames();
    EXPECT_EQ(field->text(), "Astr\xC3\xA9") << "five code points";
    ui.script.Key(KeyCode::Backspace, true);
    // The release comes a frame later, and the one press must remove the whole two-byte letter.
    ui.script.Key(KeyCode::Backspace, false, 1);
    ui.Frames(2);
    EXPECT_EQ(field->text(), "Astr");
    EXPECT_FALSE(field->textComponent->richText) << "what is typed is never markup";
    ui.script.Key(KeyCode::Return, true);
    ui.Frames();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"Astr"}));
}

}  // namespace
