/*
 * Checks the path from renderers in a World to calls on a device. DrawingSystem sorts and culls
 * what the camera sees, builds the geometry, fills reduced layers and runs the extra passes. One
 * half of the tests uses devices that just record what they are asked, to pin order, counts and
 * vertices; the other half draws with the software renderer and reads pixels back. Where a
 * DrawingSystem is added to a World, it is taken out again before it is destroyed.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>

#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/drawing_system.h"
#include "engine/render/line_renderer.h"
#include "engine/render/null_renderer.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/ui/canvas_pass.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"

using namespace Engine;

namespace {

// Keeps what it is asked to draw.
class RecordingRenderer : public NullRenderer {
public:
    struct Call {
        const Bitmap* texture;
        BlendMode blend;
        std::vector<Vertex> vertices;  // the ones the indices use, in index order
    };
    RecordingRenderer() : NullRenderer({200, 100}) {}
    void DrawGeometry(const Bitmap* t, BlendMode b, const Vertex* v, int, const int* idx, int n) override {
        NullRenderer::DrawGeometry(t, b, v, 0, idx, n);
        Call c{t, b, {}};
        // Expands the indices, so a quad is six entries here, and copies the vertices, so they can
        // be inspected after the frame.
        for (int i = 0; i < n; ++i) c.vertices.push_back(v[idx[i]]);
        calls.push_back(std::move(c));
    }
    // Reports success without filling the bitmap: the tests on this device count read-backs and
    // ask whether a capture exists, not what it shows.
    bool ReadPixels(Bitmap&) override {
        ++reads;
        return true;
    }
    std::vector<Call> calls;
    int reads = 0;
};

class Drawing : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* cam = world.CreateObject("Camera");
        cam->transform().SetPosition({0, 0, -10});
        camera = cam->AddComponent<Camera>();
        // The same size as the device, so projected points are device pixels.
        camera->SetPixelSize({200, 100});
        world.AddSystem(&drawing);
    }
    // The drawing system is destroyed before the world, being declared after it, so the world must
    // drop it first.
    void TearDown() override { world.RemoveSystem(&drawing); }
    SpriteRenderer* AddSprite(const char* name, Vector3 at, std::shared_ptr<Bitmap> texture, int order = 0) {
        GameObject* go = world.CreateObject(name);
        go->transform().SetPosition(at);
        auto* r = go->AddComponent<SpriteRenderer>();
        // Ten pixels to a unit: the 10 x 10 bitmaps used here come out one unit square.
        r->sprite = Sprite::Create(name, std::move(texture), 10);
        r->sortingOrder = order;
        return r;
    }
    World world;
    RecordingRenderer device;
    DrawingSystem drawing{world, device};
    Camera* camera = nullptr;
};

// Only the frames asked for are read back; frames nobody sees reach the device only when they are copied,
// while visibility is still worked out every frame.
TEST_F(Drawing, CopiesOnlyTheFramesAskedForAndDrawsUnseenFramesOnlyForThem) {
    // One sprite makes one call a frame, so counting calls counts the frames that were drawn.
    SpriteRenderer* sprite = AddSprite("Seen", {0, 0, 0}, std::make_shared<Bitmap>(10, 10));
    world.Step(1.0 / 60, 3);
    EXPECT_EQ(device.calls.size(), 3u);
    EXPECT_EQ(device.reads, 0);
    EXPECT_EQ(drawing.lastCapture(), nullptr);
    drawing.CaptureNextFrame();
    world.Step(1.0 / 60);
    EXPECT_EQ(device.reads, 1);
    EXPECT_NE(drawing.lastCapture(), nullptr);
    world.Step(1.0 / 60);
    EXPECT_EQ(device.reads, 1) << "one frame asked for, one copied";
    EXPECT_EQ(drawing.lastCapture(), nullptr) << "the last frame was not copied";

    drawing.framesShown = false;
    device.calls.clear();
    // Far outside the view, to have a change of visibility to notice while nothing is drawn.
    sprite->transform().SetPosition({100, 0, 0});
    world.Step(1.0 / 60, 2);
    EXPECT_TRUE(device.calls.empty());
    EXPECT_FALSE(sprite->isVisible()) << "visibility is still worked out";
    // 3 + 1 + 1 frames shown and 2 unseen make 7.
    EXPECT_EQ(device.stats().frames, 7) << "the device still hears of every frame";
    sprite->transform().SetPosition({0, 0, 0});
    // A request overrides framesShown for one frame, which is then both drawn and read back.
    drawing.CaptureNextFrame();
    world.Step(1.0 / 60);
    EXPECT_EQ(device.calls.size(), 1u) << "the copied frame is drawn whole";
    EXPECT_EQ(device.reads, 2);
    EXPECT_TRUE(sprite->isVisible());
}

TEST_F(Drawing, SortsByOrderThenFarthestFirstAndMarksVisibility) {
    // A bitmap for each sprite, so a recorded call can be traced back to its sprite by the
    // texture.
    auto a = std::make_shared<Bitmap>(10, 10), b = std::make_shared<Bitmap>(10, 10), c = std::make_shared<Bitmap>(10, 10),
         d = std::make_shared<Bitmap>(10, 10);
    // The near sprite is created before the far one, so creation order would give the wrong
    // result. Their distances from the camera are 10 and 15, and OnTop is the farthest at 18.
    SpriteRenderer* nearOne = AddSprite("Near", {0, 0, 0}, a);
    SpriteRenderer* farOne = AddSprite("Far", {0, 0, 5}, b);
    SpriteRenderer* onTop = AddSprite("OnTop", {0, 0, 8}, c, 1);
    SpriteRenderer* away = AddSprite("Away", {100, 0, 0}, d);
    world.Step(1.0 / 60);
    // Three calls for four sprites: the one at x = 100 is culled.
    ASSERT_EQ(device.calls.size(), 3u);
    EXPECT_EQ(device.calls[0].texture, b.get());
    EXPECT_EQ(device.calls[1].texture, a.get());
    EXPECT_EQ(device.calls[2].texture, c.get()) << "a higher sorting order draws last whatever its depth";
    EXPECT_TRUE(nearOne->isVisible());
    EXPECT_TRUE(farOne->isVisible());
    EXPECT_TRUE(onTop->isVisible());
    EXPECT_FALSE(away->isVisible());
    away->SetEnabled(false);
    EXPECT_FALSE(away->isVisible());
}

TEST_F(Drawing, SpriteLandsWhereTheCameraProjectsIt) {
    SpriteRenderer* s = AddSprite("S", {1, 0.5f, 0}, std::make_shared<Bitmap>(10, 10));  // one world unit square
    world.Step(1.0 / 60);
    ASSERT_EQ(device.calls.size(), 1u);
    // Grows a box around the drawn vertices, starting inverted so that the first one sets both
    // corners.
    Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (const Vertex& v : device.calls[0].vertices) {
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y)};
    }
    // One unit square centred on (1, 0.5) reaches from (0.5, 0) to (1.5, 1).
    Vector2 expectedLo = camera->WorldToScreenPoint({0.5f, 0, 0}).xy(), expectedHi = camera->WorldToScreenPoint({1.5f, 1, 0}).xy();
    EXPECT_NEAR(lo.x, expectedLo.x, 1e-3);
    EXPECT_NEAR(lo.y, expectedLo.y, 1e-3);
    EXPECT_NEAR(hi.x, expectedHi.x, 1e-3);
    EXPECT_NEAR(hi.y, expectedHi.y, 1e-3);
    // A unit at distance 10 covers a tenth of the focal length in pixels.
    EXPECT_NEAR(hi.y - lo.y, camera->FocalLength() / 10, 1e-3);
    (void)s;
}

TEST_F(Drawing, MaterialGlowAddsAnAdditivePassAndSaturationGreys) {
    auto tex = std::make_shared<Bitmap>(10, 10);
    SpriteRenderer* s = AddSprite("Plasma", {0, 0, 0}, tex);
    s->color = Color(1, 0, 0, 1);
    s->material = std::make_shared<Material>("Plasma");
    // A glow of 1 is the plain picture; what exceeds it becomes the alpha of a second, additive
    // pass: 1.5 - 1 = 0.5.
    s->material->SetFloat("_Glow", 1.5f);
    world.Step(1.0 / 60);
    ASSERT_EQ(device.calls.size(), 2u);
    EXPECT_EQ(device.calls[0].blend, BlendMode::Alpha);
    EXPECT_EQ(device.calls[1].blend, BlendMode::Additive);
    EXPECT_NEAR(device.calls[1].vertices[0].color.a, 0.5f, 1e-4);
    device.calls.clear();
    // Back to 1 first, so the additive pass is gone and a single call is left to look at.
    s->material->SetFloat("_Glow", 1);
    s->material->SetFloat("_Saturation", 0);
    world.Step(1.0 / 60);
    ASSERT_EQ(device.calls.size(), 1u);
    Color grey = device.calls[0].vertices[0].color;
    EXPECT_NEAR(grey.r, grey.g, 1e-4);
    // Pure red turns into its luma weight, 0.299, in all three channels; the texture is greyed as
    // well, which takes a bitmap other than the original.
    EXPECT_NEAR(grey.r, 0.299f, 1e-3);
    EXPECT_NE(device.calls[0].texture, tex.get()) << "a grey copy of the texture";
}

TEST_F(Drawing, LinesAndTrailsBecomeRibbons) {
    auto* line = world.CreateObject("Line")->AddComponent<LineRenderer>();
    line->SetPositions({{-2, 0, 0}, {0, 1, 0}, {2, 0, 0}});
    line->startWidth = line->endWidth = 0.2f;
    GameObject* mover = world.CreateObject("Mover");
    auto* trail = mover->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    // Sharing the line's blend mode could merge the two ribbons, and the calls could no longer be
    // counted apart.
    trail->blend = BlendMode::Additive;  // a batch of its own
    for (int i = 0; i < 10; ++i) {
        // Moves before every step, so each frame finds the trail's head at a new place.
        mover->transform().SetPosition({-3 + i * 0.5f, -1, 0});
        world.Step(0.05);
    }
    EXPECT_GT(trail->positionCount(), 5);
    // Points live 0.5 s and a step takes 0.05 s, so at most ten intervals fit, which is eleven
    // points.
    EXPECT_LE(trail->positionCount(), 11);
    // Each of the ten frames makes one call for the line and one for the trail.
    ASSERT_EQ(device.calls.size(), 10 * 2u);
    // In each frame the line comes before the trail, so the last frame's line is the second call
    // from the end.
    EXPECT_EQ(device.calls[device.calls.size() - 2].vertices.size(), 2 * 6u) << "two segments, two triangles each";
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(Drawing, CanvasesDrawOverTheWorld) {
    CanvasPass pass(world);
    // Handed over by address, so the pass has to outlive the last step of the test.
    drawing.AddPass(&pass);
    auto bitmap = std::make_shared<Bitmap>(4, 4);
    AddSprite("World", {0, 0, 0}, bitmap);
    RectTransform* canvas = Ui::CreateCanvas(world, "Canvas", nullptr, {200, 100}, 0);
    // Without a sprite the image is drawn untextured, which is how its call is recognised below.
    Ui::AddImage(*Ui::CreateRect("Panel", canvas, {0.5f, 0.5f}, {0, 0}, {50, 50}), nullptr);
    world.Step(1.0 / 60);
    ASSERT_EQ(device.calls.size(), 2u);
    EXPECT_EQ(device.calls[0].texture, bitmap.get());
    EXPECT_EQ(device.calls[1].texture, nullptr) << "the plain panel comes after the world";
}

// Headless frames build no geometry of the canvases, but lay them out all the same: the game reads where
// its UI is.
TEST_F(Drawing, UnseenFramesStillLayTheCanvasesOut) {
    CanvasPass pass(world);
    drawing.AddPass(&pass);
    drawing.framesShown = false;
    RectTransform* canvas = Ui::CreateCanvas(world, "Canvas", nullptr, {200, 100}, 1);
    RectTransform* corner = Ui::CreateRect("Corner", canvas, {1, 1}, {-5, -5}, {10, 10});
    Ui::AddImage(*corner, nullptr);
    world.Step(1.0 / 60);
    // The corner is anchored to the top right, 5 in from each edge: 200 - 5 = 195.
    EXPECT_NEAR(corner->transform().position().x, 195, 0.01);
    device.Resize({400, 100});
    world.Step(1.0 / 60);
    // The width has doubled and the height has not. The canvas keeps its scale of 1 here, giving
    // 400 - 5 = 395; scaling with the width would give 400 - 10 = 390.
    EXPECT_NEAR(corner->transform().position().x, 395, 0.01) << "the corner keeps to the wider screen's edge";
    EXPECT_TRUE(device.calls.empty());
    drawing.CaptureNextFrame();
    world.Step(1.0 / 60);
    EXPECT_EQ(device.calls.size(), 1u) << "a copied frame draws the canvas";
}

// The software renderer really puts the pixels there.
TEST(SoftwareRendererTest, DrawsASpriteAtItsProjectedPlace) {
    auto device = SdlRenderer::CreateSoftware({64, 64});
    ASSERT_TRUE(device);
    World world;
    GameObject* cam = world.CreateObject("Camera");
    cam->transform().SetPosition({0, 0, -10});
    auto* camera = cam->AddComponent<Camera>();
    camera->backgroundColor = Color::Black();
    camera->SetPixelSize({64, 64});
    DrawingSystem drawing(world, *device);
    // Asks for every frame to be copied, where CaptureNextFrame asks for one.
    drawing.CaptureFrames(true);
    world.AddSystem(&drawing);
    auto* r = world.CreateObject("Red")->AddComponent<SpriteRenderer>();
    r->transform().SetPosition({2, 2, 0});
    // Eight pixels at eight to the unit: a red square one unit wide.
    r->sprite = Sprite::Create("Red", std::make_shared<Bitmap>(8, 8, Color(1, 0, 0, 1)), 8);
    world.Step(1.0 / 60);
    // Taken out before the checks, since a failed ASSERT leaves the function at once. The capture
    // belongs to the drawing system, which is still alive.
    world.RemoveSystem(&drawing);
    const Bitmap* frame = drawing.lastCapture();
    ASSERT_TRUE(frame);
    Vector2 at = camera->WorldToScreenPoint({2, 2, 0}).xy();
    // Bitmaps run from the top; the screen from the bottom.
    Color inside = frame->GetPixel(static_cast<int>(at.x), 63 - static_cast<int>(at.y));
    // The mirror image of the sprite's column, where just the black background is expected.
    Color outside = frame->GetPixel(static_cast<int>(64 - at.x), 63 - static_cast<int>(at.y));
    EXPECT_GT(inside.r, 0.9f);
    EXPECT_LT(inside.g, 0.1f);
    EXPECT_LT(outside.r, 0.1f);
}

}  // namespace

namespace {
// A picture stretched over a large screen samples the same texels in both triangles of its quad.
TEST(SoftwareRendererTest, LargeQuadsMapTheirTextureEvenly) {
    // One landscape and one portrait size, so that each axis is the long one once.
    for (ScreenSize size : {ScreenSize{1600, 900}, ScreenSize{1080, 2520}}) {
        auto device = SdlRenderer::CreateSoftware(size);
        ASSERT_TRUE(device);
        // Each texel column its own shade of red, so a misplaced sample shows.
        auto texture = std::make_shared<Bitmap>(256, 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 256; ++x) texture->SetPixel(x, y, Color(x / 255.0f, 0, 1 - x / 255.0f, 1));
        float w = static_cast<float>(size.width), h = static_cast<float>(size.height);
        // Corners run counter-clockwise from the bottom left. Texture v runs downwards, so the
        // bottom edge gets v = 1 and the picture stands upright.
        Vertex quad[4] = {{{0, 0}, Color::White(), {0, 1}},
                          {{w, 0}, Color::White(), {1, 1}},
                          {{w, h}, Color::White(), {1, 0}},
                          {{0, h}, Color::White(), {0, 0}}};
        const int indices[6] = {0, 1, 2, 2, 3, 0};
        device->Clear(Color::Black());
        device->DrawGeometry(texture.get(), BlendMode::Alpha, quad, 4, indices, 6);
        Bitmap frame(size.width, size.height);
        ASSERT_TRUE(device->ReadPixels(frame));
        int wrong = 0;
        // The strides 37 and 41 scatter the samples over both triangles without reading every
        // pixel, and the start at 5 keeps off the border.
        for (int y = 5; y < size.height; y += 37)
            for (int x = 5; x < size.width; x += 41) {
                // Red grows evenly from left to right, so it should equal the pixel centre's share
                // of the width: at x = 800 of 1600 that is 800.5 / 1600, about 0.5. The tolerance
                // of 0.03 is under 8 of the 256 texels.
                float expected = (x + 0.5f) / w;
                if (std::fabs(frame.GetPixel(x, y).r - expected) > 0.03f) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << size.width << " x " << size.height;
    }
}
}  // namespace

namespace {
// A list hands the device all its vertices with every batch: each batch must draw its own, and a
// texel-for-pixel batch is known as one whatever the others around it.
TEST(SoftwareRendererTest, EachBatchOfAListDrawsItsOwnVerticesAndSampling) {
    auto device = SdlRenderer::CreateSoftware({64, 64});
    ASSERT_TRUE(device);
    auto red = std::make_shared<Bitmap>(8, 8, Color(1, 0, 0, 1));
    auto green = std::make_shared<Bitmap>(16, 16, Color(0, 1, 0, 1));
    auto quad = [](float x, float y, float w, float h) {
        return std::array<Vertex, 4>{Vertex{{x, y}, Color::White(), {0, 1}}, Vertex{{x + w, y}, Color::White(), {1, 1}},
                                     Vertex{{x + w, y + h}, Color::White(), {1, 0}},
                                     Vertex{{x, y + h}, Color::White(), {0, 0}}};
    };
    DrawList list;
    const int indices[6] = {0, 1, 2, 2, 3, 0};
    // Eight texels over 20 pixels from a fractional corner can never match pixel for pixel, while
    // the 16 texels of the next quad fall on 16 whole pixels.
    auto scaled = quad(0.3f, 0.3f, 20, 20);     // red, smoothed
    auto exact = quad(40, 40, 16, 16);          // green, texel for pixel
    list.Add(red.get(), BlendMode::Alpha, scaled, indices);
    list.Add(green.get(), BlendMode::Alpha, exact, indices);
    ASSERT_EQ(list.batches().size(), 2u);
    device->Clear(Color::Black());
    list.Flush(*device);
    EXPECT_EQ(device->stats().drawCalls, 2);
    // Had the choice of sampling looked at the vertices of the whole list, the red quad would have
    // spoilt the match for the green one.
    EXPECT_EQ(device->stats().nearestDraws, 1) << "only the green quad maps texel for pixel";
    Bitmap frame(64, 64);
    ASSERT_TRUE(device->ReadPixels(frame));
    // Bitmaps run from the top; the screen from the bottom.
    EXPECT_GT(frame.GetPixel(10, 63 - 10).r, 0.9f);
    // (48, 48) is in the middle of the green quad, which spans 40 to 56; (30, 30) lies past the
    // red one's end at 20.3.
    EXPECT_GT(frame.GetPixel(48, 63 - 48).g, 0.9f);
    EXPECT_LT(frame.GetPixel(48, 63 - 48).r, 0.1f);
    EXPECT_LT(frame.GetPixel(30, 63 - 30).r + frame.GetPixel(30, 63 - 30).g, 0.1f) << "nothing between them";
}
}  // namespace

namespace {
// Says what it is asked to do, in order; takes layers when told to.
class LayerLog : public NullRenderer {
public:
    // With layers off, BeginLayer refuses and logs nothing, which makes the caller draw the same
    // pieces straight into the frame.
    explicit LayerLog(bool layers) : NullRenderer({200, 100}), layers_(layers) {}
    std::map<const Bitmap*, std::string> names;
    std::vector<std::string> events;
    void Clear(Color) override { events.push_back("clear"); }
    void DrawGeometry(const Bitmap* t, BlendMode, const Vertex*, int, const int*, int) override {
        // A bitmap has to be entered in names before the frame is drawn; one that is not would be
        // logged as an empty string.
        events.push_back(names[t]);
    }
    bool BeginLayer(int index, int divisor) override {
        if (!layers_) return false;
        events.push_back("begin " + std::to_string(index) + "/" + std::to_string(divisor));
        return true;
    }
    void EndLayer() override { events.push_back("end"); }
    void AddLayer(int index, bool replaces) override {
        events.push_back((replaces ? "put " : "add ") + std::to_string(index));
    }

private:
    bool layers_;
};

// A sky: its every draw covers the output.
class CoverRenderer : public SpriteRenderer {
public:
    bool CoversOutput() const override { return true; }
};

// Neighbours in the drawing order that share a divisor go to one layer, filled before the frame is
// begun and added at their place (put in place of the frame when a cover leads it); a device without
// layers draws them in the frame, in the same order.
TEST(DrawingLayers, RunsOfADivisorAreFilledFirstAndAddedInPlace) {
    struct Case {
        bool layers;
        std::vector<std::string> expected;
    };
    // The order numbers decide first, then the distance, so far comes before near. Far and near
    // share divisor 4 and fill layer 0. Top and cover both have divisor 2, but hud lies between
    // them with divisor 1, so they go to layers 1 and 2. Layer 2 starts with a cover and is
    // therefore put, not added.
    const Case cases[] = {
        {true, {"begin 0/4", "far", "near", "end", "begin 1/2", "top", "end", "begin 2/2", "cover", "glow", "end", "clear", "sky",
                "add 0", "planet", "add 1", "hud", "put 2", "over"}},
        {false, {"clear", "sky", "far", "near", "planet", "top", "hud", "cover", "glow", "over"}},
    };
    for (const Case& c : cases) {
        // A fresh world and device for each case, so neither objects nor events carry over.
        World world;
        LayerLog device(c.layers);
        DrawingSystem drawing(world, device);
        world.AddSystem(&drawing);
        GameObject* cam = world.CreateObject("Camera");
        cam->transform().SetPosition({0, 0, -10});
        cam->AddComponent<Camera>()->SetPixelSize({200, 100});
        struct Piece {
            const char* name;
            float z;
            int order, divisor;
            bool covers = false;
        };
        // A cover only leads the layer it starts: "glow" is that layer's, and "over" is in the frame.
        for (Piece p : {Piece{"sky", 20, 0, 1}, Piece{"near", 5, 1, 4}, Piece{"far", 10, 1, 4},
                        Piece{"planet", 0, 2, 1}, Piece{"top", 0, 3, 2}, Piece{"hud", 0, 4, 1},
                        Piece{"cover", 9, 5, 2, true}, Piece{"glow", 0, 5, 2}, Piece{"over", 0, 6, 1}}) {
            GameObject* go = world.CreateObject(p.name);
            go->transform().SetPosition({0, 0, p.z});
            SpriteRenderer* r = p.covers ? go->AddComponent<CoverRenderer>() : go->AddComponent<SpriteRenderer>();
            // A bitmap of its own for each piece keeps the draws from merging and gives each a
            // name in the log.
            auto bitmap = std::make_shared<Bitmap>(10, 10, Color::White());
            device.names[bitmap.get()] = p.name;
            r->sprite = Sprite::Create(p.name, bitmap, 10);
            r->blend = BlendMode::Additive;
            r->sortingOrder = p.order;
            r->resolutionDivisor = p.divisor;
        }
        world.Step(1.0 / 60);
        EXPECT_EQ(device.events, c.expected) << (c.layers ? "with layers" : "without");
        // The drawing system ends with this round, before the world that was stepping it.
        world.RemoveSystem(&drawing);
    }
}

// An untextured rectangle of one colour, corners in the engine's coordinates (y up).
void DrawRect(Renderer& device, BlendMode blend, float x0, float y0, float x1, float y1, Color c) {
    // The texture coordinates can stay empty because no texture is bound.
    const Vertex v[4] = {{{x0, y0}, c, {}}, {{x1, y0}, c, {}}, {{x1, y1}, c, {}}, {{x0, y1}, c, {}}};
    const int indices[6] = {0, 1, 2, 2, 3, 0};
    device.DrawGeometry(nullptr, blend, v, 4, indices, 6);
}

// The software device really puts a layer's light where its draws were, at the layer's resolution.
TEST(SoftwareRendererTest, ALayerAddsItsLightWhereItWasDrawn) {
    // 64 divides evenly by 4 and 63 x 61 does not, so the rounding of the layer's size is covered
    // too.
    for (ScreenSize size : {ScreenSize{64, 64}, ScreenSize{63, 61}}) {
        auto device = SdlRenderer::CreateSoftware(size);
        ASSERT_TRUE(device);
        const float w = static_cast<float>(size.width), h = static_cast<float>(size.height);
        // Dim red light over the top-left quarter (y up), drawn twice: a layer adds like the frame would.
        ASSERT_TRUE(device->BeginLayer(0, 4));
        // Each draw adds 1 * 0.25 of red, so two of them leave 0.5 in the layer.
        for (int i = 0; i < 2; ++i) DrawRect(*device, BlendMode::Additive, 0, h / 2, w / 2, h, Color(1, 0, 0, 0.25f));
        device->EndLayer();
        // The layer is filled before the frame is cleared, the order DrawingSystem uses, and has
        // to survive the clear.
        device->Clear(Color(0, 0, 0.5f, 1));
        device->AddLayer(0, false);
        Bitmap frame(size.width, size.height);
        ASSERT_TRUE(device->ReadPixels(frame));
        // Bitmaps run from the top.
        Color lit = frame.GetPixel(size.width / 4, size.height / 4);
        Color dark = frame.GetPixel(size.width * 3 / 4, size.height * 3 / 4);
        // Beside the light, at the same height: the layer must not spill over, and the blue from
        // the clear stays as it was.
        Color right = frame.GetPixel(size.width * 3 / 4, size.height / 4);
        EXPECT_NEAR(lit.r, 0.5f, 0.03f) << size.width;
        EXPECT_NEAR(lit.b, 0.5f, 0.03f) << "added to what was there";
        EXPECT_LT(dark.r, 0.03f);
        EXPECT_LT(right.r, 0.03f);
        EXPECT_NEAR(right.b, 0.5f, 0.03f);
    }
}

// The pixels a device counts are those its triangles shade: inside the frame or the layer, at its size.
TEST(SoftwareRendererTest, CountsThePixelsItsTrianglesShade) {
    auto device = SdlRenderer::CreateSoftware({64, 48});
    ASSERT_TRUE(device);
    // The counter keeps adding up, so the cost of one rectangle is the difference around its draw.
    auto square = [&](float x0, float y0, float x1, float y1) {
        const double before = device->stats().pixels;
        DrawRect(*device, BlendMode::Alpha, x0, y0, x1, y1, Color::White());
        return device->stats().pixels - before;
    };
    struct Case {
        const char* what;
        float x0, y0, x1, y1;
        double pixels;
    };
    // Only what falls inside the 64 x 48 frame counts: 10 * 20 = 200 for the first, and 32 * 32
    // for the second, which loses 16 on two sides.
    const Case cases[] = {{"inside", 8, 8, 18, 28, 200},
                          {"over the bottom-left corner", -16, -16, 32, 32, 32 * 32},
                          {"over every edge", -100, -100, 100, 100, 64 * 48},
                          {"outside", 70, 0, 90, 48, 0}};
    for (const Case& c : cases) EXPECT_NEAR(square(c.x0, c.y0, c.x1, c.y1), c.pixels, 1e-3) << c.what;
    ASSERT_TRUE(device->BeginLayer(0, 4));
    // A divisor of 4 makes the layer 64 / 4 = 16 by 48 / 4 = 12 pixels, so the same oversized
    // square costs 192 instead of 3072.
    EXPECT_NEAR(square(-100, -100, 100, 100), 16 * 12, 1e-3) << "a layer's own pixels";
    device->EndLayer();
    const double before = device->stats().pixels;
    device->AddLayer(0, false);
    // Putting the layer onto the frame touches each pixel of the frame, however small the layer
    // is.
    EXPECT_NEAR(device->stats().pixels - before, 64 * 48, 1e-3) << "adding the layer";
}

// A layer led by an opaque cover is put in place of the frame: nothing of the frame's colour shows.
TEST(SoftwareRendererTest, ALayerLedByACoverTakesThePlaceOfTheFrame) {
    const ScreenSize size{64, 48};
    auto device = SdlRenderer::CreateSoftware(size);
    ASSERT_TRUE(device);
    const float w = static_cast<float>(size.width), h = static_cast<float>(size.height);
    ASSERT_TRUE(device->BeginLayer(0, 4));
    // Covers the whole layer with opaque green, so no part of it is left for the frame to show
    // through.
    DrawRect(*device, BlendMode::Opaque, 0, 0, w, h, Color(0, 0.25f, 0, 1));
    DrawRect(*device, BlendMode::Additive, 0, h / 2, w / 2, h, Color(0.5f, 0, 0, 1));  // the top-left quarter
    device->EndLayer();
    // Blue appears in neither of the layer's draws, so any blue read back would come from the
    // frame.
    device->Clear(Color(0, 0, 0.5f, 1));
    // With true the layer replaces the frame; added instead, it would leave the 0.5 of blue in
    // place.
    device->AddLayer(0, true);
    Bitmap frame(size.width, size.height);
    ASSERT_TRUE(device->ReadPixels(frame));
    // The first sample is in the lit quarter, the second in the opposite one, where the cover
    // alone was drawn.
    Color lit = frame.GetPixel(size.width / 4, size.height / 4), rest = frame.GetPixel(size.width * 3 / 4, size.height * 3 / 4);
    EXPECT_NEAR(lit.r, 0.5f, 0.03f);
    EXPECT_NEAR(lit.g, 0.25f, 0.03f) << "the light is added to the cover";
    EXPECT_NEAR(rest.g, 0.25f, 0.03f);
    EXPECT_LT(lit.b + rest.b, 0.03f) << "the frame's own colour is gone";
}
}  // namespace
