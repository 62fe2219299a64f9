// Two games in one process: each world keeps its own input, screen, event system, application flags,
// random draws and objects, and stepping one never moves the other.
#include <gtest/gtest.h>

#include "ui_fixture.h"

using namespace Engine;
using Strings = std::vector<std::string>;

namespace {

TEST(TwoWorlds, SteppedAlternatelyTheyDoNotDisturbEachOther) {
    UiTest::UiWorld a, b;
    b.world.screen().width = 800;
    b.world.screen().height = 600;
    // The same box in both, in the top right corner of each screen.
    RectTransform* inA = a.Box("Corner", {0, 0}, {40, 40});
    RectTransform* inB = b.Box("CornerB", {0, 0}, {40, 40});
    for (RectTransform* rt : {inA, inB}) {
        rt->SetAnchors({1, 1}, {1, 1});
        rt->SetAnchoredPosition({-20, -20});
    }
    Handle<GameObject> boxA(&inA->gameObject()), boxB(&inB->gameObject());
    EXPECT_EQ(EventSystem::Of(a.world), &a.events);
    EXPECT_EQ(EventSystem::Of(b.world), &b.events);
    a.Frames();
    b.Frames();

    // Each box is found where its own world's screen puts it.
    a.script.Tap(0, {380, 280}, 2);
    b.script.Press(0, {780, 580}, 1);  // a frame later
    b.script.Release(0, {780, 580}, 3);
    b.script.Key(KeyCode::Space, true);
    b.script.Queue(InputEvent(InputEvent::Kind::Quit));
    bool spaceA = false;
    for (int i = 0; i < 5; ++i) {
        a.Frames();
        spaceA |= a.world.input().GetKey(KeyCode::Space);
        b.Frames();
    }
    auto tap = [](const std::string& n) {
        return Strings{n + ".Enter#0", n + ".Down#0", n + ".Up#0", n + ".Click#0", n + ".Exit#0"};
    };
    EXPECT_EQ(a.log, tap("Corner"));
    EXPECT_EQ(b.log, tap("CornerB")) << "one tap each: neither heard the other's";
    EXPECT_FALSE(spaceA);
    EXPECT_TRUE(b.world.input().GetKey(KeyCode::Space));
    EXPECT_TRUE(b.world.application().quitRequested);
    EXPECT_FALSE(a.world.application().quitRequested);

    // Each world draws its own numbers: A's draws leave B's sequence where it was.
    World fresh;
    for (int i = 0; i < 5; ++i) a.world.random().Range(0, 1000);
    EXPECT_EQ(b.world.random().Range(0, 1 << 30), fresh.random().Range(0, 1 << 30));

    a.world.Destroy(&inA->gameObject());
    a.Frames();
    b.Frames();
    EXPECT_FALSE(boxA);
    ASSERT_TRUE(boxB) << "destroying in A leaves B's objects alone";
    // A's freed slot is reused in B: the old handle still reads null, the new one names B's object.
    GameObject* reuse = b.world.CreateObject("Reuse");
    EXPECT_FALSE(boxA);
    EXPECT_EQ(Handle<GameObject>(reuse).Get(), reuse);
}

}  // namespace
