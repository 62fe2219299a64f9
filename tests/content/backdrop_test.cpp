// The deep sky drawn fixed to the screen whatever the camera does: its light over the whole output, texel
// for texel of the layer it is drawn into, a picture of the output's own shape and a new one only once a
// resize has settled; its stars sharp over it.
#include "content/backdrop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/drawing_system.h"
#include "engine/render/null_renderer.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texel_exact.h"
#include "content/art/art.h"
#include "content/sky_stars.h"

namespace {

using Engine::ScreenSize;
using Engine::Vector3;

// Keeps what it is asked to draw.
class RecordingRenderer : public Engine::NullRenderer {
public:
    struct Call {
        const Engine::Bitmap* texture;
        Engine::BlendMode blend;
        std::vector<Engine::Vertex> vertices;  // the ones the indices use, in index order
    };
    void DrawGeometry(const Engine::Bitmap* t, Engine::BlendMode b, const Engine::Vertex* v, int, const int* idx,
                      int n) override {
        Call c{t, b, {}};
        for (int i = 0; i < n; ++i) c.vertices.push_back(v[idx[i]]);
        calls.push_back(std::move(c));
    }
    std::vector<Call> calls;
};

// Places the camera after everything else of the frame has run, as the game's camera does, with a shake
// that differs every frame.
class CameraRig : public Engine::Component {
public:
    Vector3 at{0, 0, -20};
    float fieldOfView = 60;
    float shake = 0;

protected:
    void LateUpdate() override {
        auto f = static_cast<float>(world().time().frameCount);
        transform().SetPosition(at + Vector3(std::sin(f * 1.7f), std::cos(f * 2.3f), 0) * shake);
        GetComponent<Engine::Camera>()->fieldOfView = fieldOfView;
    }
};

class BackdropTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::GameObject* cam = world.CreateObject("Camera");
        camera = cam->AddComponent<Engine::Camera>();
        rig = cam->AddComponent<CameraRig>();
        // Something of the world in front of the sky, which must keep drawing over it.
        Engine::GameObject* planet = world.CreateObject("Planet");
        auto* disc = planet->AddComponent<Engine::SpriteRenderer>();
        disc->sprite = Engine::Sprite::Create("Disc", std::make_shared<Engine::Bitmap>(8, 8), 4);
        sky = world.CreateObject("Backdrop")->AddComponent<Content::Backdrop>();
        sky->sortingOrder = -100;
        stars = world.CreateObject("Sky Stars")->AddComponent<Content::SkyStars>();
        stars->sortingOrder = -99;
        world.AddSystem(&drawing);
    }
    void TearDown() override { world.RemoveSystem(&drawing); }

    // Draws one frame at an output size and returns the device's calls of it.
    const std::vector<RecordingRenderer::Call>& Frame(ScreenSize size, double dt = 1.0 / 60) {
        device.Resize(size);
        device.calls.clear();
        world.Step(dt);
        return device.calls;
    }
    // Holds an output size until its own picture is drawn.
    void Settle(ScreenSize size) {
        for (double waited = 0; waited <= Content::Backdrop::kSettleSeconds + 0.1; waited += 0.1) Frame(size, 0.1);
    }
    // The sky's draw in the last frame; fails the test when there is none.
    const RecordingRenderer::Call* SkyDraw() {
        const Engine::Sprite* picture = sky->picture();
        auto it = std::find_if(device.calls.begin(), device.calls.end(), [&](const RecordingRenderer::Call& c) {
            return picture && c.texture == picture->texture.get();
        });
        EXPECT_NE(it, device.calls.end()) << "the sky was not drawn";
        return it == device.calls.end() ? nullptr : &*it;
    }
    static bool IsStar(const Engine::Bitmap* texture) {
        for (const char* name : {"Star_1", "Star_2", "Star_3", "Glow"})
            if (texture == Content::Art::Get("Sky", name)->texture.get()) return true;
        return false;
    }
    // The stars and glows of the sky of an output size.
    size_t StarPictures(ScreenSize size) const {
        const std::vector<Content::Art::SkyStar> all = Content::Art::SkyStars(size.width, size.height, stars->seed);
        return all.size() + static_cast<size_t>(std::count_if(all.begin(), all.end(), [](const auto& s) { return s.glows; }));
    }
    static bool Covers(const RecordingRenderer::Call& call, ScreenSize size) {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const Engine::Vertex& v : call.vertices) {
            x0 = std::min(x0, v.position.x), y0 = std::min(y0, v.position.y);
            x1 = std::max(x1, v.position.x), y1 = std::max(y1, v.position.y);
        }
        return x0 <= 0 && y0 <= 0 && x1 >= static_cast<float>(size.width) && y1 >= static_cast<float>(size.height);
    }
    static bool TexelForPixel(const RecordingRenderer::Call& call) {
        return Engine::DrawsTexelForPixel(call.vertices.data(), static_cast<int>(call.vertices.size()),
                                          call.texture->width(), call.texture->height());
    }
    // Texel for texel of a layer of 1/divisor of the output, whose texels run from the output's top-left.
    static bool TexelForTexel(const RecordingRenderer::Call& call, ScreenSize size, int divisor) {
        const float d = static_cast<float>(divisor);
        const float bottom = static_cast<float>(size.height) - static_cast<float>(call.texture->height()) * d;
        std::vector<Engine::Vertex> layer = call.vertices;
        for (Engine::Vertex& v : layer) v.position = {v.position.x / d, (v.position.y - bottom) / d};
        return Engine::DrawsTexelForPixel(layer.data(), static_cast<int>(layer.size()), call.texture->width(),
                                          call.texture->height());
    }

    Engine::World world;
    RecordingRenderer device;
    Engine::DrawingSystem drawing{world, device};
    Engine::Camera* camera = nullptr;
    CameraRig* rig = nullptr;
    Content::Backdrop* sky = nullptr;
    Content::SkyStars* stars = nullptr;
};

TEST_F(BackdropTest, CoversEveryOutputTexelForTexelWhereverTheCameraIs) {
    struct State {
        const char* what;
        Vector3 at;
        float fieldOfView, shake;
    };
    const State states[] = {{"still", {0, 0, -20}, 60, 0},
                            {"moved", {37.3f, -12.61f, -20}, 60, 0},
                            {"zoomed", {-3.7f, 5.13f, -57.9f}, 47.5f, 0},
                            {"shaken", {11.1f, 4.4f, -31.3f}, 60, 0.83f}};
    for (int divisor : {1, 4}) {
        sky->resolutionDivisor = divisor;
        for (ScreenSize size : {ScreenSize{540, 960}, ScreenSize{540, 1260}, ScreenSize{1280, 720}, ScreenSize{1001, 603}}) {
            Settle(size);
            std::vector<std::vector<Engine::Vertex>> starsSeen;
            for (const State& s : states) {
                rig->at = s.at;
                rig->fieldOfView = s.fieldOfView;
                rig->shake = s.shake;
                for (int frame = 0; frame < 3; ++frame) {
                    const auto& calls = Frame(size);
                    SCOPED_TRACE(::testing::Message() << "1/" << divisor << " of " << size.width << "x" << size.height
                                                      << " " << s.what << " frame " << frame);
                    const RecordingRenderer::Call* draw = SkyDraw();
                    ASSERT_NE(draw, nullptr);
                    EXPECT_EQ(draw, &calls.front()) << "the sky is drawn first";
                    EXPECT_EQ(draw->texture->width(), (size.width + divisor - 1) / divisor);
                    EXPECT_EQ(draw->texture->height(), (size.height + divisor - 1) / divisor);
                    EXPECT_TRUE(TexelForTexel(*draw, size, divisor));
                    EXPECT_TRUE(Covers(*draw, size));
                    EXPECT_EQ(draw->blend, Engine::BlendMode::Opaque);
                    // Then every star, each texel for pixel and where it was in every state.
                    std::vector<Engine::Vertex> seen;
                    for (const RecordingRenderer::Call& c : calls) {
                        if (!IsStar(c.texture)) continue;
                        for (size_t q = 0; q + 6 <= c.vertices.size(); q += 6)
                            EXPECT_TRUE(Engine::DrawsTexelForPixel(&c.vertices[q], 6, c.texture->width(), c.texture->height()));
                        seen.insert(seen.end(), c.vertices.begin(), c.vertices.end());
                    }
                    EXPECT_EQ(seen.size(), 6 * StarPictures(size));
                    if (!starsSeen.empty()) {
                        EXPECT_EQ(seen.size(), starsSeen.front().size());
                        EXPECT_TRUE(std::equal(seen.begin(), seen.end(), starsSeen.front().begin(), starsSeen.front().end(),
                                               [](const Engine::Vertex& a, const Engine::Vertex& b) {
                                                   return a.position.x == b.position.x && a.position.y == b.position.y;
                                               }))
                            << "the stars moved";
                    }
                    starsSeen.push_back(std::move(seen));
                }
            }
        }
    }
}

TEST_F(BackdropTest, FollowsAResizeOnlyOnceTheSizeHasSettled) {
    sky->seed = 901;  // pictures of their own, not ones another test left for the process
    const ScreenSize portrait{540, 960}, landscape{1280, 720};
    Frame(portrait);
    const Engine::Bitmap* first = SkyDraw()->texture;
    // Paused: the settling counts real time, not game time.
    world.time().timeScale = 0;
    // Dragged through sizes: the old picture stretched to cover, never a new one per frame.
    for (ScreenSize size : {ScreenSize{700, 900}, ScreenSize{900, 800}, ScreenSize{1100, 760}, landscape}) {
        Frame(size, 0.125);
        const RecordingRenderer::Call* draw = SkyDraw();
        ASSERT_NE(draw, nullptr);
        EXPECT_EQ(draw->texture, first) << size.width << "x" << size.height;
        EXPECT_TRUE(Covers(*draw, size)) << size.width << "x" << size.height;
    }
    Frame(landscape, 0.125);
    Frame(landscape, 0.125);
    EXPECT_EQ(SkyDraw()->texture, first) << "0.25 s steady is not yet settled";
    Frame(landscape, 0.125);
    const RecordingRenderer::Call* settled = SkyDraw();
    ASSERT_NE(settled, nullptr);
    EXPECT_NE(settled->texture, first);
    EXPECT_EQ(settled->texture->width(), landscape.width);
    EXPECT_EQ(settled->texture->height(), landscape.height);
    EXPECT_TRUE(TexelForPixel(*settled));
    EXPECT_TRUE(Covers(*settled, landscape));
    // A size drawn before is at hand at once.
    Frame(portrait, 0.01);
    EXPECT_EQ(SkyDraw()->texture, first);
    EXPECT_TRUE(TexelForPixel(*SkyDraw()));
}

TEST_F(BackdropTest, FramesNobodySeesMakeNoPicture) {
    drawing.framesShown = false;
    world.Step(1.0 / 60, 3);
    EXPECT_TRUE(sky->isVisible()) << "the camera sees it";
    EXPECT_EQ(sky->picture(), nullptr);
    drawing.CaptureNextFrame();
    Frame({540, 960});
    ASSERT_NE(sky->picture(), nullptr);
    EXPECT_TRUE(TexelForPixel(*SkyDraw()));
}

// On a real device, its light drawn small into a layer and its stars sharp over it, the frame shows the sky
// painted at the output's own size.
TEST(BackdropDeviceTest, TheFrameIsTheSkyPaintedAtTheOutputsSize) {
    const ScreenSize size{1280, 720};
    auto device = Engine::SdlRenderer::CreateSoftware(size);
    ASSERT_TRUE(device);
    Engine::World world;
    Engine::DrawingSystem drawing{world, *device};
    world.AddSystem(&drawing);
    Engine::GameObject* cam = world.CreateObject("Camera");
    cam->transform().SetPosition({23.7f, -8.31f, -41.2f});
    cam->AddComponent<Engine::Camera>()->backgroundColor = Engine::Color(1, 0, 0, 1);  // must not show
    auto* sky = world.CreateObject("Backdrop")->AddComponent<Content::Backdrop>();
    sky->resolutionDivisor = 4;
    sky->sortingOrder = -100;
    world.CreateObject("Sky Stars")->AddComponent<Content::SkyStars>()->sortingOrder = -99;
    drawing.CaptureNextFrame();
    world.Step(1.0 / 60);
    world.RemoveSystem(&drawing);
    const Engine::Bitmap* frame = drawing.lastCapture();
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(sky->picture(), nullptr);
    EXPECT_EQ(sky->picture()->texture->width(), size.width / 4);
    const auto painted = Content::Art::MakeSpaceBackground(size.width, size.height, sky->seed);
    const Engine::Bitmap& picture = *painted->texture;
    // The light is magnified and the stars sit on pixel centres: the mean difference is the measure.
    double difference = 0;
    const size_t bytes = static_cast<size_t>(size.width) * size.height * 4;
    for (size_t i = 0; i < bytes; ++i) difference += std::abs(frame->data()[i] - picture.data()[i]);
    EXPECT_LT(difference / static_cast<double>(bytes), 1.25);
    // And the big stars are where they were painted (bitmaps run from the top).
    for (const Content::Art::SkyStar& star : Content::Art::SkyStars(size.width, size.height, sky->seed)) {
        if (star.size < 3) continue;
        const int x = static_cast<int>(star.center.x), y = size.height - 1 - static_cast<int>(star.center.y);
        Engine::Color shown = frame->GetPixel(x, y), there = picture.GetPixel(x, y);
        EXPECT_NEAR(shown.r + shown.g + shown.b, there.r + there.g + there.b, 0.15f) << x << "," << y;
        EXPECT_GT(shown.r + shown.g + shown.b, 0.9f) << x << "," << y;
    }
}

}  // namespace
