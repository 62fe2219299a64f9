// The start screen as the game lays it out, from tall phones to short landscape windows: read from the
// layout (screen rectangles of its parts), in one world whose screen changes size as a window would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "content/curtain_view.h"
#include "engine/engine.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "framework/animated_bars.h"
#include "framework/curtain.h"
#include "game/screens/curtain_layout.h"
#include "platform/localization.h"

namespace {

using Engine::Rect;
using Engine::RectTransform;
using Engine::Vector2;

struct ScreenCase {
    int width, height;
    bool wide;  // the arrangement expected
};

// The cases run in this order in one world, so each size starts from what the previous one left.
// The first size returns at the end, which checks that the wide arrangement gives way to the tall
// one again. Wide does not mean wider than tall: 800x1000 (ratio 0.8) and 300x300 expect it, while
// 720x1280 (0.5625) does not.
const ScreenCase kScreens[] = {
    {540, 960, false},   {1080, 2520, false}, {1080, 2340, false}, {1440, 3200, false}, {720, 1280, false},
    {960, 540, true},    {777, 333, true},    {300, 300, true},    {1920, 1080, true},  {1280, 1024, true},
    {2560, 1080, true},  {800, 1000, true},   {540, 960, false},
};

// Searches depth first and tests the starting transform before its children, so with duplicate
// names the first one met in child order wins. Gives nullptr when nothing below carries the name.
Engine::Transform* FindByName(Engine::Transform& from, const std::string& name) {
    if (from.gameObject().name() == name) return &from;
    for (Engine::Transform* child : from.children())
        if (Engine::Transform* found = FindByName(*child, name)) return found;
    return nullptr;
}

// The screen rectangle of a part (pixels from the bottom-left corner), ignoring rotation.
Rect ScreenRect(RectTransform& rt) {
    Engine::Vector3 c[4];
    rt.GetWorldCorners(c);
    // The smallest and largest corner coordinates give the upright box around the part, whatever
    // the order of the corners. For a turned part this box is larger than the part: a square of
    // side 10 turned by 45 degrees measures about 14.1 each way.
    float x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x}), x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
    float y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y}), y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    return {x0, y0, x1 - x0, y1 - y0};
}

// The half pixel of slack absorbs rounding in the layout's floats. Swapping the arguments turns
// the question round: with the screen as the inner rectangle it asks whether a part covers the
// screen.
bool Inside(const Rect& inner, const Rect& outer, float slack = 0.5f) {
    return inner.xMin() >= outer.xMin() - slack && inner.xMax() <= outer.xMax() + slack &&
           inner.yMin() >= outer.yMin() - slack && inner.yMax() <= outer.yMax() + slack;
}

// The comparisons are strict, so parts that merely touch count as apart: spans 0 to 10 and 10 to
// 20 fail at 10 < 10.
bool Overlap(const Rect& a, const Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

// Whether a screen point lies in the (possibly turned) rectangle.
bool Holds(RectTransform& rt, Vector2 p) {
    Engine::Vector3 c[4];
    rt.GetWorldCorners(c);
    for (int i = 0; i < 4; ++i) {
        Vector2 a = c[i].xy(), b = c[(i + 1) % 4].xy();
        // With corners (0,0), (0,10), (10,10), (10,0) the first edge gives -30 for the point
        // (3,5), which is inside, and +10 for (-1,5), which is out. The value is the distance from
        // the edge times the edge's length, so on a long edge the 0.5 allowed below is far less
        // than half a pixel.
        float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        if (cross > 0.5f) return false;  // corners run clockwise: the inside is on the right of each edge
    }
    return true;
}

std::string Name(const ScreenCase& s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

class StartScreenLayoutTest : public ::testing::Test {
protected:
    StartScreenLayoutTest() {
        resources.SetAssetRoot(VELORIN_SOURCE_DIR "/assets");
        localization.Load();
        world.SetService(&localization);
        world.screen().width = 540;
        world.screen().height = 960;
        Engine::GameObject* go = world.CreateObject("Curtain", nullptr, false);
        curtain = go->AddComponent<Framework::Curtain>();
        Content::BuildCurtainView(*curtain);
        go->SetActive(true);
        curtain->Open(false, std::nullopt, true);
        curtain->CanClose();
        world.Step(1.0 / 60);
        canvas = Part("CurtainCanvas");
        layout = canvas->GetComponent<Velorin::CurtainLayout>();
    }
    // The service is withdrawn while localization still exists. Members are destroyed in reverse
    // order of declaration, so the world outlives localization and would otherwise be left with a
    // service that is gone.
    ~StartScreenLayoutTest() override { world.ClearService(&localization); }
    RectTransform* Part(const std::string& name) {
        // A null result means either that no object has the name or that the object has no
        // RectTransform.
        Engine::Transform* t = FindByName(curtain->transform(), name);
        return t ? t->gameObject().GetComponent<RectTransform>() : nullptr;
    }
    // The window takes a new size; the game runs a few frames at it and draws.
    void Resize(const ScreenCase& s, int frames = 2) {
        // The size has to change before the step, so that the frames already run at it; the canvas
        // is then refreshed with the same numbers, and rectangles read afterwards belong to this
        // size. Two frames are 1/30 s of game time.
        world.screen().width = s.width;
        world.screen().height = s.height;
        world.Step(1.0 / 60, frames);
        canvas->GetComponent<Engine::Canvas>()->Refresh({s.width, s.height});
    }

    Engine::World world;
    Engine::Resources resources;
    Platform::Localization localization{resources};
    Framework::Curtain* curtain = nullptr;
    RectTransform* canvas = nullptr;
    Velorin::CurtainLayout* layout = nullptr;
};

TEST_F(StartScreenLayoutTest, TitleButtonsAndTipStayApartAndOnTheScreen) {
    ASSERT_TRUE(layout);
    const char* parts[] = {"Title", "Social", "PlayButton", "Message", "Tips"};
    for (const ScreenCase& s : kScreens) {
        Resize(s);
        SCOPED_TRACE(Name(s));
        EXPECT_EQ(layout->wide(), s.wide);
        Rect screen{0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
        std::vector<Rect> rects;
        for (const char* name : parts) {
            RectTransform* rt = Part(name);
            ASSERT_TRUE(rt) << name;
            // rects grows in step with parts, so one index serves both in the pair check below.
            // The ASSERT before it leaves the test on a missing part and keeps them aligned.
            rects.push_back(ScreenRect(*rt));
            EXPECT_TRUE(Inside(rects.back(), screen)) << name << " leaves the screen";
        }
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j)
                EXPECT_FALSE(Overlap(rects[i], rects[j])) << parts[i] << " overlaps " << parts[j];
        // The texts fit their rectangles, so the rectangles stand for what is drawn.
        for (const char* name : {"Title", "Tips"}) {
            auto* label = Part(name)->GetComponent<Engine::Label>();
            ASSERT_FALSE(label->text.empty()) << name;
            EXPECT_TRUE(Inside(label->GetTextInfo().bounds, label->rect())) << name << " text spills out";
        }
        // Large enough to read and to hit: the button at least 40 px tall, the tip's letters at least 9 px.
        EXPECT_GE(ScreenRect(*Part("PlayButton")).height, 40);
        // A scale factor of at least 0.225 passes, since 40 * 0.225 = 9.
        EXPECT_GE(40 * canvas->GetComponent<Engine::Canvas>()->scaleFactor(), 9);
    }
}

TEST_F(StartScreenLayoutTest, SpaceStarsAndBarsCoverEveryScreenKeepingTheirShape) {
    RectTransform* space = Part("Space");
    ASSERT_TRUE(space);
    auto* bars = Part("Bars")->GetComponent<Framework::AnimatedBars>();
    ASSERT_TRUE(bars);
    for (const ScreenCase& s : kScreens) {
        Resize(s);
        SCOPED_TRACE(Name(s));
        Rect screen{0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
        // Fetched again for each size, because the image may have been given a new sprite since
        // the last one.
        const Engine::Sprite& picture = *space->GetComponent<Engine::Image>()->sprite;
        Rect shown = ScreenRect(*space);
        EXPECT_TRUE(Inside(screen, shown)) << "deep space covers the screen";
        float pictureAspect = static_cast<float>(picture.texture->width()) / picture.texture->height();
        EXPECT_NEAR(shown.width / shown.height, pictureAspect, pictureAspect * 0.01f) << "and is not stretched";
        for (const char* layer : {"StarsFar", "StarsNear"}) {
            Rect r = ScreenRect(*Part(layer));
            EXPECT_TRUE(Inside(screen, r)) << layer;
            EXPECT_NEAR(r.width, r.height, 1) << layer << " stays square";
        }
        // The bars at home hold every point of the screen's border (and so the screen).
        for (int i = 0; i <= 40; ++i) {
            // Both ends are included, so each side gets 41 points, corners among them. On a side
            // of 1080 pixels they lie 27 pixels apart.
            float t = i / 40.0f;
            for (Vector2 p : {Vector2{t * s.width, 0}, Vector2{t * s.width, static_cast<float>(s.height)},
                              Vector2{0, t * s.height}, Vector2{static_cast<float>(s.width), t * s.height}}) {
                bool held = std::any_of(bars->bars.begin(), bars->bars.end(),
                                        [&](const Framework::AnimatedBars::Bar& bar) { return Holds(*bar.rt, p); });
                EXPECT_TRUE(held) << "a gap between the bars at " << p.x << ", " << p.y;
            }
        }
    }
}

TEST_F(StartScreenLayoutTest, DeepSpaceIsPaintedAgainForAShapeThatLasts) {
    const Engine::Image* image = Part("Space")->GetComponent<Engine::Image>();
    auto painted = image->sprite;
    // The fixture starts at 540x960, so this is a change of shape, followed by only 3 frames (0.05
    // s).
    Resize({960, 540, true}, 3);
    EXPECT_EQ(image->sprite, painted) << "not while the window may still be changing";
    // The size is the same as before; only time passes, another half second, after which the
    // sprite must have been replaced.
    Resize({960, 540, true}, 30);
    ASSERT_NE(image->sprite, painted);
    float aspect = static_cast<float>(image->sprite->texture->width()) / image->sprite->texture->height();
    EXPECT_NEAR(aspect, 960.0f / 540, 0.02f);
    auto wide = image->sprite;
    // 1920x1080 has the ratio of 960x540, about 1.778, so even half a second at the new size must
    // leave the same sprite in place.
    Resize({1920, 1080, true}, 30);
    EXPECT_EQ(image->sprite, wide) << "the same shape needs no new picture";
}

}  // namespace
