// Drawing cost of a busy frame: 2,000 sprites and 20 particle systems of 100 particles each, through the
// null renderer (the engine's own work: culling, sorting, geometry) and through SDL's software renderer
// at 540 x 960 (the pixels too). Frames per second of each, and the software one against the null one.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/default_textures.h"
#include "engine/render/drawing_system.h"
#include "engine/render/null_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/sprite_renderer.h"

namespace {

using namespace Engine;

constexpr ScreenSize kScreen{540, 960};
double g_nullFps = 0;  // measured first, the baseline of the software run

struct Scene {
    World world;
    explicit Scene(Renderer& device) : drawing(world, device) {
        GameObject* cam = world.CreateObject("Camera");
        cam->transform().SetPosition({0, 0, -10});
        cam->AddComponent<Camera>()->SetPixelSize(kScreen);
        Random random(42);
        auto disc = Sprite::Create("Disc", DefaultTextures::SoftDisc(), 128);
        auto plain = Sprite::Create("Square", std::make_shared<Bitmap>(32, 32, Color::White()), 64);
        for (int i = 0; i < 2000; ++i) {
            GameObject* go = world.CreateObject("Sprite");
            go->transform().SetPosition({random.Range(-3.0f, 3.0f), random.Range(-5.5f, 5.5f), random.Range(0.0f, 4.0f)});
            go->transform().SetAngle(random.Range(0.0f, 360.0f));
            auto* r = go->AddComponent<SpriteRenderer>();
            r->sprite = i % 2 ? disc : plain;
            r->color = Color(random.Value(), random.Value(), random.Value(), 1);
            r->sortingOrder = i % 3;
        }
        for (int i = 0; i < 20; ++i) {
            GameObject* go = world.CreateObject("Particles");
            go->transform().SetPosition({random.Range(-2.5f, 2.5f), random.Range(-4.5f, 4.5f), 0});
            auto* ps = go->AddComponent<ParticleSystem>();
            ps->rateOverTime = 100;  // 100 alive at a lifetime of one second
            ps->startLifetime = 1;
            ps->maxParticles = 100;
            ps->startSpeed = {0.5f, 1.5f};
            ps->randomSeed = i + 1;
        }
        world.AddSystem(&drawing);
        world.Step(1.0 / 60, 90);  // every system full
    }
    ~Scene() { world.RemoveSystem(&drawing); }
    DrawingSystem drawing;
};

// Frames per second over the timed loop.
double Run(benchmark::State& state, Renderer& device) {
    Scene scene(device);
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) scene.world.Step(1.0 / 60);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double fps = seconds > 0 ? state.iterations() / seconds : 0;
    state.counters["fps"] = fps;
    state.counters["drawn"] = scene.drawing.drawnRenderers();
    return fps;
}

void BM_NullRenderer(benchmark::State& state) {
    NullRenderer device(kScreen);
    g_nullFps = Run(state, device);
}
BENCHMARK(BM_NullRenderer)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SoftwareRenderer(benchmark::State& state) {
    auto device = SdlRenderer::CreateSoftware(kScreen);
    if (!device) {
        state.SkipWithError("no software renderer");
        return;
    }
    double fps = Run(state, *device);
    // How many times slower than the same frames without pixels, measured in this run.
    if (g_nullFps > 0 && fps > 0) state.counters["null_over_software"] = g_nullFps / fps;
}
BENCHMARK(BM_SoftwareRenderer)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
