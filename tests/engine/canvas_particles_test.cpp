/*
 * Checks that particles placed in a canvas are drawn by the canvas pass like any other graphic: in
 * tree order, moved and scaled by their rectangle, faded by their group and clipped by a mask. The
 * fixture builds a panel, an emitter and a cover as siblings; a test emits particles, calls Render
 * to fill the draw list, and then looks up the additive batch to measure its quad or alpha. The
 * last test draws through a world camera instead, which has to skip them.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/render/bitmap_variants.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/particle_system.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_particles.h"
#include "engine/ui/canvas_pass.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"

using namespace Engine;

namespace {

// A 400 x 300 screen canvas (one unit a pixel) with a panel, the sparks over it and a cover over them.
class CanvasParticlesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reference size equals the size given to the pass, so the canvas scale is 1 and
        // expected values can be read as pixels.
        canvas = Ui::CreateCanvas(world, "Canvas", nullptr, {400, 300}, 0);
        group = Ui::CreateRect("Group", canvas, {0.5f, 0.5f}, {0, 0}, {400, 300});
        cg = group->gameObject().AddComponent<CanvasGroup>();
        // Two separate bitmaps, so a batch can be told by its texture pointer.
        panelTexture = std::make_shared<Bitmap>(2, 2);
        coverTexture = std::make_shared<Bitmap>(2, 2);
        // Opaque pictures: a clear one draws nothing.
        for (Bitmap* b : {panelTexture.get(), coverTexture.get()})
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 2; ++x) b->SetPixel(x, y, Color(1, 1, 1, 1));
        // Panel, Sparks and Cover are created in the order they should draw.
        Ui::AddImage(*Ui::CreateRect("Panel", group, {0.5f, 0.5f}, {0, 0}, {300, 200}),
                     Sprite::Create("Panel", panelTexture, 1));
        sparksRt = Ui::CreateRect("Sparks", group, {0.5f, 0.5f}, {60, 40}, {10, 10});
        sparks = Ui::AddParticles(*sparksRt);
        // Without speed a particle stays at the emitter, and its long life outlasts the test, so
        // its quad can be predicted.
        sparks->startSpeed = 0;
        sparks->startSize = 20;
        sparks->startColorMin = sparks->startColorMax = Color(1, 0.5f, 0.25f, 1);
        sparks->startLifetime = 10;
        // The panel and the cover are not additive, so the blend mode alone identifies the
        // particles' batch.
        sparks->blend = BlendMode::Additive;
        Ui::AddImage(*Ui::CreateRect("Cover", group, {0.5f, 0.5f}, {-150, 0}, {20, 20}),
                     Sprite::Create("Cover", coverTexture, 1));
        world.Step(1.0 / 60);
    }
    void Render() {
        // Emptied first, so batch indices and counts belong to this render alone.
        list.Clear();
        pass.Render(list, variants, {400, 300});
    }
    // The batch that draws the soft disc of the particles; -1 when none does.
    int ParticleBatch() const {
        for (size_t i = 0; i < list.batches().size(); ++i)
            if (list.batches()[i].blend == BlendMode::Additive) return static_cast<int>(i);
        return -1;
    }
    // The centre and width of the quad the batch draws.
    std::pair<Vector2, float> Quad(int batch) const {
        const DrawList::Batch& b = list.batches()[static_cast<size_t>(batch)];
        // Starts from an inverted box that the first vertex replaces. The box spans the whole
        // batch, so it measures one particle only when one was emitted.
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (int i = 0; i < b.indexCount; ++i) {
            // The batch names a range of the shared index array, and each index there picks a
            // vertex of the shared vertex array.
            Vector2 p = list.vertices()[static_cast<size_t>(list.indices()[static_cast<size_t>(b.firstIndex + i)])].position;
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
        return {{(x0 + x1) / 2, (y0 + y1) / 2}, x1 - x0};
    }
    float ParticleAlpha(int batch) const {
        const DrawList::Batch& b = list.batches()[static_cast<size_t>(batch)];
        // One vertex stands for the batch, which holds a single particle wherever this is used.
        return list.vertices()[static_cast<size_t>(list.indices()[static_cast<size_t>(b.firstIndex)])].color.a;
    }

    World world;
    // Built from the world, so it has to be declared after it.
    CanvasPass pass{world};
    DrawList list;
    BitmapVariants variants;
    RectTransform* canvas = nullptr;
    RectTransform* group = nullptr;
    RectTransform* sparksRt = nullptr;
    CanvasGroup* cg = nullptr;
    ParticleSystem* sparks = nullptr;
    std::shared_ptr<Bitmap> panelTexture, coverTexture;
};

}  // namespace

TEST_F(CanvasParticlesTest, DrawsAtItsRectangleInTheCanvasOrderAndScaledWithIt) {
    Render();
    EXPECT_EQ(ParticleBatch(), -1) << "nothing emitted yet";
    sparks->Play();
    sparks->Emit(1);
    // No step is needed in between: a particle shows in the first render after it is emitted.
    Render();
    ASSERT_EQ(list.batches().size(), 3u);
    EXPECT_EQ(list.batches()[0].texture, panelTexture.get());
    EXPECT_EQ(ParticleBatch(), 1) << "between the panel before it and the cover after it";
    EXPECT_EQ(list.batches()[2].texture, coverTexture.get());
    auto [centre, width] = Quad(1);
    // An offset of (60, 40) from the canvas centre (200, 150) gives (260, 190).
    Vector2 expected = ScreenPointOf(*sparksRt);
    EXPECT_NEAR(centre.x, expected.x, 0.01f);
    EXPECT_NEAR(centre.y, expected.y, 0.01f);
    // The width comes from the start size of 20, not from the rectangle, which is 10 wide.
    EXPECT_NEAR(width, 20, 0.01f);
    // The rectangle's scale and place carry the particles along, as they do an image.
    sparksRt->transform().SetLocalScale({2, 2, 1});
    // The particle emitted earlier follows to (140, 110), and its width doubles from 20 to 40.
    sparksRt->SetAnchoredPosition({-60, -40});
    Render();
    std::tie(centre, width) = Quad(ParticleBatch());
    expected = ScreenPointOf(*sparksRt);
    EXPECT_NEAR(centre.x, expected.x, 0.01f);
    EXPECT_NEAR(centre.y, expected.y, 0.01f);
    EXPECT_NEAR(width, 40, 0.01f);
}

TEST_F(CanvasParticlesTest, FadesWithItsGroupAndIsClippedByItsMask) {
    sparks->Play();
    sparks->Emit(1);
    cg->alpha = 0.5f;
    Render();
    ASSERT_GE(ParticleBatch(), 0);
    // The start colour has alpha 1, so the group's 0.5 is what remains.
    EXPECT_NEAR(ParticleAlpha(ParticleBatch()), 0.5f, 1e-4f);
    cg->alpha = 0;
    Render();
    EXPECT_EQ(ParticleBatch(), -1) << "a hidden group draws no sparks";
    // Back to full alpha, since a hidden group would leave no batch whose clip could be checked.
    cg->alpha = 1;
    group->gameObject().AddComponent<RectMask>();
    Render();
    ASSERT_GE(ParticleBatch(), 0);
    ASSERT_TRUE(list.batches()[static_cast<size_t>(ParticleBatch())].clip.has_value());
    // The mask sits on the group, so the clip has the group's width of 400 rather than that of the
    // emitter.
    EXPECT_NEAR(list.batches()[static_cast<size_t>(ParticleBatch())].clip->width, 400, 0.01f);
}

TEST_F(CanvasParticlesTest, TheWorldCameraLeavesCanvasParticlesAlone) {
    GameObject* cam = world.CreateObject("Camera");
    cam->transform().SetPosition({200, 150, -10});
    cam->AddComponent<Camera>()->SetPixelSize({400, 300});
    GameObject* free = world.CreateObject("WorldSparks");
    free->transform().SetPosition({200, 150, 0});
    auto* worldSparks = free->AddComponent<ParticleSystem>();
    // Set before any step, so the particles counted below come from Emit alone.
    worldSparks->playOnAwake = false;
    worldSparks->startSpeed = 0;
    worldSparks->startLifetime = 10;
    for (ParticleSystem* ps : {sparks, worldSparks}) {
        ps->Play();
        ps->Emit(3);
    }
    DrawList worldList;
    RenderContext ctx{*cam->GetComponent<Camera>(), worldList, &variants};
    sparks->Draw(ctx);
    EXPECT_TRUE(worldList.empty()) << "a canvas draws it";
    // The counterpart: the same context does draw a free system, so the empty list above was not
    // the context's doing. Three particles make three quads of six indices.
    worldSparks->Draw(ctx);
    EXPECT_EQ(worldList.indices().size(), 3 * 6u);
}
