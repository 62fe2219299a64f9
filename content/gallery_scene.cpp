/*
 * Builds a tree of world sprites, particles and interface under one root that stays inactive until
 * it is complete. The builders hand the parts that move to GalleryMotion, which then sets their
 * positions, fills and glow each frame from the world's time. Separately, GalleryProbes sets up a
 * bare camera in a world of its own and projects the centres of two planets. It agrees with the
 * scene because both sides use the same camera and planet constants, so a change belongs in those
 * constants and not in one of the functions.
 */
#include "content/gallery_scene.h"

#include <cmath>

#include "content/art/art.h"
#include "content/sound/sounds.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/pressable.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_factory.h"
#include "engine/world.h"

namespace Content {
namespace {

using Engine::Color;
using Engine::Vector2;
using Engine::Vector3;
namespace Ui = Engine::Ui;

// Shared by the scene's camera and the one in GalleryProbes. From z -10, the near planet at z 0 is
// 10 units deep and the far one at z 8 is 18.
constexpr float kCameraZ = -10;
constexpr float kFov = 60;
// Local positions in BuildWorld but world positions in GalleryProbes: the two agree as long as the
// gallery's root stays at the origin, unscaled and unturned.
const Vector3 kNearPlanet{0.6f, 2.6f, 0};
const Vector3 kFarPlanet{-2.2f, 5.0f, 8};

// Moves what the gallery animates by code.
class GalleryMotion : public Engine::Component {
public:
    // Parts of the gallery's own tree.
    Engine::Transform* rocket = nullptr;
    // BuildWorld sets this and the rocket; Update skips a part that is null.
    Engine::Transform* ufo = nullptr;
    // In slot order, since the index sets the speed and phase of each gauge. Unlike the single
    // parts, the entries are used without a null check.
    std::vector<Engine::Image*> gauges;
    Engine::Image* healthBar = nullptr;
    // The same material object that the plasma sprites draw with, so one change of its glow
    // reaches all of them.
    std::shared_ptr<Engine::Material> plasmaMaterial;
    // The z counts too: the rocket circles half a unit nearer to the camera than this point.
    Vector3 orbitCenter;
    // Less than the 2.6 of the plasma ring round the same planet, so the rocket flies inside it.
    float orbitRadius = 1.8f;

protected:
    void Update() override {
        // Each value below is worked out afresh from the time and not added up from frame to
        // frame, so the picture at a given moment does not depend on the frame rate.
        float t = static_cast<float>(world().time().time);
        if (rocket) {
            // In radians, 0.9 a second, so a full turn takes 2 pi / 0.9, about 7 seconds.
            // FromAngle and SetAngle are given degrees, hence the conversions.
            float a = t * 0.9f;
            Vector2 p = orbitCenter.xy() + Vector2::FromAngle(a * Engine::kRad2Deg) * orbitRadius;
            rocket->SetPosition({p.x, p.y, orbitCenter.z - 0.5f});
            // The sprite's nose is its up: at this angle it leads along the counter-clockwise orbit.
            rocket->SetAngle(a * Engine::kRad2Deg);
        }
        // This writes the whole position, so the place given to the UFO in BuildWorld lasts only
        // until the first update; to move it, change both. The height swings between 0.75 and
        // 1.05.
        if (ufo) ufo->SetLocalPosition({2.3f, 0.9f + 0.15f * std::sin(t * 2.1f), -1});
        // The fill swings over the full range from 0 to 1. The index changes both speed and phase
        // to keep the gauges out of step: at time 0 the first stands at 0.5 and the second at 0.5
        // + 0.5 * sin(1.7), almost full.
        for (size_t i = 0; i < gauges.size(); ++i)
            gauges[i]->fillAmount = 0.5f + 0.5f * std::sin(t * (0.8f + 0.3f * i) + i * 1.7f);
        // Runs from 0.15 to 0.95, so the bar is never quite empty or full.
        if (healthBar) healthBar->fillAmount = 0.55f + 0.4f * std::sin(t * 0.7f);
        // The glow goes between 1 and 2.
        if (plasmaMaterial) plasmaMaterial->SetFloat("_Glow", 1.5f + 0.5f * std::sin(t * 3));
    }
};

// Position and scale are relative to the parent, and the z scale stays 1. The renderer is returned
// so that the caller can set what has no parameter here, such as the size of the backdrop or the
// material of the plasma.
Engine::SpriteRenderer* AddSprite(Engine::World& world, Engine::Transform* parent, const char* name,
                                  std::shared_ptr<Engine::Sprite> sprite, Vector3 position, float scale = 1,
                                  int order = 0) {
    Engine::GameObject* go = world.CreateObject(name, parent);
    go->transform().SetLocalPosition(position);
    go->transform().SetLocalScale({scale, scale, 1});
    auto* r = go->AddComponent<Engine::SpriteRenderer>();
    r->sprite = std::move(sprite);
    r->sortingOrder = order;
    return r;
}

// Besides making the objects, this fills in the rocket, its orbit centre, the UFO and the plasma
// material of motion.
void BuildWorld(Engine::World& world, Engine::Transform* root, GalleryMotion& motion) {
    Engine::GameObject* camGo = world.CreateObject("Camera", root);
    camGo->tag = "MainCamera";
    // The camera looks towards growing z: a smaller z is nearer to it, a larger one further off.
    camGo->transform().SetLocalPosition({0, 0, kCameraZ});
    auto* cam = camGo->AddComponent<Engine::Camera>();
    cam->fieldOfView = kFov;
    cam->backgroundColor = Color::FromBytes(4, 5, 14);

    // Far behind everything: a backdrop big enough to fill the view at its depth.
    AddSprite(world, root, "Backdrop", Art::MakeSpaceBackground(360, 640, 5), {0, 0, 30}, 1)->size = {32, 56};
    AddSprite(world, root, "FarPlanet", Art::Get("Planets", "Planet_2"), kFarPlanet, 1.6f);
    AddSprite(world, root, "DistantPlanet", Art::Get("Planets", "Planet_5"), {6.5f, 10.5f, 16}, 1.2f);
    AddSprite(world, root, "NearPlanet", Art::Get("Planets", "Planet_1"), kNearPlanet, 1.4f);
    AddSprite(world, root, "Moon", Art::Get("Planets", "Planet_3"), {-2.3f, 2.2f, 1}, 0.45f);
    AddSprite(world, root, "Asteroid", Art::Get("Icons", "Asteroid"), {2.6f, 4.6f, -0.5f}, 0.6f);

    // One material for the whole ring. With a copy per sprite, GalleryMotion would have to animate
    // each of them.
    auto plasma = std::make_shared<Engine::Material>("Plasma");
    motion.plasmaMaterial = plasma;
    for (int i = 0; i < 5; ++i) {
        // Degrees this time, as FromAngle takes them: the sprites stand at 20, 92, 164, 236 and
        // 308, evenly spread round the near planet.
        float a = i * 72.0f + 20;
        Vector2 p = kNearPlanet.xy() + Vector2::FromAngle(a) * 2.6f;
        AddSprite(world, root, "Plasma", Art::Get("Icons", "Plasma"), {p.x, p.y, 0}, 0.35f, 1)->material = plasma;
    }

    // The empty position is a placeholder that GalleryMotion replaces on its first update. Order 3
    // draws the rocket over its own trail, which has order 2.
    Engine::SpriteRenderer* rocket = AddSprite(world, root, "Rocket", Art::Get("Ships", "Rocket"), {}, 0.5f, 3);
    auto* trail = rocket->gameObject().AddComponent<Engine::TrailRenderer>();
    // At 0.9 radians a second on a radius of 1.8, the rocket covers about 1.9 units in this time,
    // so the trail spans roughly a sixth of the orbit.
    trail->time = 1.2f;
    trail->startWidth = 0.28f;
    trail->endWidth = 0;
    trail->minVertexDistance = 0.05f;
    trail->blend = Engine::BlendMode::Additive;
    trail->sortingOrder = 2;
    // The alpha falls to 0 as the width does, so the tail has no visible end.
    trail->colorGradient = Engine::Gradient::TwoColors(Color::FromBytes(120, 230, 255, 230), Color::FromBytes(170, 80, 255, 0));
    motion.rocket = &rocket->transform();
    motion.orbitCenter = kNearPlanet;

    Engine::SpriteRenderer* ufo = AddSprite(world, root, "Ufo", Art::Get("Ships", "Ufo"), {2.3f, 0.9f, -1}, 0.7f, 2);
    motion.ufo = &ufo->transform();

    Engine::GameObject* sparks = world.CreateObject("Sparks", root);
    sparks->transform().SetLocalPosition({-1.9f, 0.5f, 0});
    auto* ps = sparks->AddComponent<Engine::ParticleSystem>();
    ps->shape = Engine::ParticleSystem::Shape::Cone;
    ps->angle = 18;
    ps->radius = 0.15f;
    // With lives of 0.9 to 1.6 seconds, 1.25 on average, this rate keeps about 56 particles alive.
    ps->rateOverTime = 45;
    ps->startLifetime = {0.9f, 1.6f};
    ps->startSpeed = {1.2f, 2.2f};
    ps->startSize = {0.12f, 0.3f};
    ps->startColorMin = Color::FromBytes(80, 200, 255);
    ps->startColorMax = Color::FromBytes(200, 120, 255);
    ps->useColorOverLifetime = true;
    ps->colorOverLifetime = Engine::Gradient::TwoColors(Color::White(), Color::White().WithAlpha(0));
    ps->sizeOverLifetime = Engine::AnimationCurve::Linear(0, 1, 1, 0.3f);
    // Particles already sent out stay where they are in the world and would not follow the emitter
    // if it moved.
    ps->simulationSpace = Engine::ParticleSystem::SimulationSpace::World;
    // A fixed seed, so that the random choices are the same on each run.
    ps->randomSeed = 7;
    ps->sortingOrder = 4;
}

// A pressable pill that jellies when pressed and counts its presses.
void BuildButton(Engine::RectTransform* canvas) {
    auto* button = Ui::CreateRect("Button", canvas, {0.5f, 0.5f}, {0, -395}, {440, 150});
    Engine::Image* face = Ui::AddImage(*button, Art::Get("UI", "PlayButton"));
    auto* caption = Ui::CreateStretched("Caption", button);
    Engine::Label* label = Ui::AddLabel(*caption, "Press me", 54);
    label->bold = true;
    auto* press = button->gameObject().AddComponent<Engine::Pressable>();
    // The face is the graphic that shows the state of the press; the caption is a child of its own
    // on top.
    press->targetGraphic = face;

    auto clip = std::make_shared<Engine::AnimationClip>();
    clip->name = "Play";
    clip->length = 0.45f;
    Engine::AnimationTrack jelly;
    // Width and height move against each other: wide and flat at first (1.18 by 0.84), then narrow
    // and tall, then a smaller swing back. Both must end at 1, or the button would keep a wrong
    // size after the clip.
    jelly.scaleX = Engine::AnimationCurve({{0, 1.18f}, {0.15f, 0.92f}, {0.3f, 1.05f}, {0.45f, 1}});
    jelly.scaleY = Engine::AnimationCurve({{0, 0.84f}, {0.15f, 1.08f}, {0.3f, 0.97f}, {0.45f, 1}});
    clip->tracks.push_back(jelly);
    auto* animator = button->gameObject().AddComponent<Engine::Animator>();
    animator->AddState("Play", clip);
    // Keeps the jelly at full speed when the game time is slowed or stopped.
    animator->updateMode = Engine::Animator::UpdateMode::UnscaledTime;

    auto* click = button->gameObject().AddComponent<Engine::AudioSource>();
    click->clip = Sounds::Get("Click");
    click->outputAudioMixerGroup = Sounds::Mixer().FindGroup("Sounds");

    // The count has to outlive this function, so the handler holds it through a shared pointer;
    // copies of the handler go on counting in the same place.
    auto count = std::make_shared<int>(0);
    // The label, animator and sound are captured as plain pointers. They belong to the button or
    // its child, as does the Pressable that calls the handler, so they must not be removed on
    // their own.
    press->Clicked.Subscribe([label, animator, click, count] {
        label->text = "Pressed <color=#FFE66B>" + std::to_string(++*count) + "</color>";
        animator->Play("Play");
        click->Play();
    });
}

void BuildGauges(Engine::RectTransform* canvas, GalleryMotion& motion) {
    // Each name serves both as the slot's object name and as the picture looked up in the "Icons"
    // set. The loop's count of 5 and the test for the last slot below depend on this list.
    const char* icons[] = {"Shield", "ShockWave", "Forsage", "Bullets", "SlowMotion"};
    for (int i = 0; i < 5; ++i) {
        // The centres lie at -400, -200, 0, 200 and 400. Slots 160 wide leave gaps of 40 and span
        // -480 to 480, inside the canvas width of 1080.
        auto* slot = Ui::CreateRect(icons[i], canvas, {0.5f, 0.5f}, {-400.0f + i * 200, -140}, {160, 160});
        Ui::AddImage(*slot, Art::Get("UI", "Disc"), Color(0.05f, 0.07f, 0.16f, 0.85f));
        auto* fill = Ui::CreateStretched("Fill", slot, 4);
        Engine::Image* gauge = Ui::AddImage(*fill, Art::Get("UI", "Ring"), Color::FromBytes(90, 230, 255));
        // GalleryMotion changes nothing but fillAmount; the type, method and origin set here make
        // that number a sweep round the ring from the top.
        gauge->type = Engine::Image::Type::Filled;
        gauge->fillMethod = Engine::Image::FillMethod::Radial360;
        gauge->fillOrigin = Engine::Image::Origin360Top;
        motion.gauges.push_back(gauge);
        auto* icon = Ui::CreateStretched("Icon", slot, 22);
        Engine::Image* image = Ui::AddImage(*icon, Art::Get("Icons", icons[i]));
        // The last slot, SlowMotion. The material is made for this icon alone, so the others keep
        // their colours; the ring around it still moves.
        if (i == 4) {
            // A locked look: the material takes the colour out.
            image->material = std::make_shared<Engine::Material>("Locked");
            image->material->SetFloat("_Saturation", 0);
        }
    }
    auto* bar = Ui::CreateRect("HealthBar", canvas, {0.5f, 0.5f}, {0, -270}, {820, 46});
    // The panel is made at 410 by 23, half the 820 by 46 of the bar. Keep that ratio when
    // resizing, or the rounded corners stretch unevenly.
    Ui::AddImage(*bar, Art::MakePanel(410, 23, 11, Color(0.08f, 0.1f, 0.2f, 0.9f), Color(0.04f, 0.05f, 0.1f, 0.9f),
                                      Color(1, 1, 1, 0.25f)));
    auto* fill = Ui::CreateStretched("Fill", bar, 6);
    Engine::Image* health = Ui::AddImage(*fill, Art::MakePanel(400, 17, 8, Color::FromBytes(120, 255, 150),
                                                                Color::FromBytes(20, 170, 80), Color(1, 1, 1, 0.3f)));
    health->type = Engine::Image::Type::Filled;
    health->fillMethod = Engine::Image::FillMethod::Horizontal;
    motion.healthBar = health;
}

// Three nested rects do the scrolling: the panel is the frame, the viewport clips, and the
// content, taller than both, slides inside with the rows as its children.
void BuildScrollView(Engine::RectTransform* canvas) {
    // Anchor and pivot are both at the bottom, so the panel stands 40 units above the lower edge
    // of the canvas whatever the canvas height.
    auto* panel = Ui::CreateRect("Leaderboard", canvas, {0.5f, 0}, {0, 40}, {980, 470}, {0.5f, 0});
    Ui::AddImage(*panel, Art::MakePanel(490, 235, 22, Color(0.12f, 0.15f, 0.32f, 0.92f), Color(0.05f, 0.06f, 0.14f, 0.92f),
                                        Color(0.5f, 0.7f, 1, 0.5f)));
    auto* viewport = Ui::CreateStretched("Viewport", panel, 16);
    viewport->gameObject().AddComponent<Engine::RectMask>();
    Ui::AddImage(*viewport, Art::Get("UI", "White"), Color::Clear());  // takes the drags between rows
    auto* content = Ui::CreateRect("Content", viewport, {0.5f, 1}, {0, 0}, {940, 0}, {0.5f, 1});
    // Anchored to both upper corners of the viewport, the content takes its width from it: a size
    // delta of 0 across means exactly as wide, which replaces the 940 given above. The height
    // stays 0 until the rows are placed.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetSizeDelta({0, 0});
    const char* names[] = {"Nova", "Orbiter", "Comet", "Luna", "Pulsar", "Quasar", "Vega", "Zenith", "Astra", "Rigel"};
    const char* flags[] = {"DE", "FR", "IT", "NL", "UA", "PL", "BE", "IE", "JP", "EE"};
    const float rowHeight = 96;
    for (int i = 0; i < 10; ++i) {
        // Rows hang from the top of the content, 104 apart: the first begins at -8, the second at
        // -112, the last at -944.
        auto* row = Ui::CreateRect(names[i], content, {0.5f, 1}, {0, -8 - i * (rowHeight + 8)}, {930, rowHeight}, {0.5f, 1});
        // The pictures of a row refuse raycasts, so they do not come between a drag and the
        // viewport that scrolls.
        Ui::AddImage(*row, Art::Get("UI", "White"), i % 2 ? Color(1, 1, 1, 0.05f) : Color(1, 1, 1, 0.1f))->raycastTarget = false;
        auto* place = Ui::CreateRect("Place", row, {0, 0.5f}, {50, 0}, {80, 80});
        Ui::AddLabel(*place, std::to_string(i + 1), 44, i < 3 ? Color::FromBytes(255, 214, 90) : Color(0.8f, 0.85f, 1));
        auto* avatar = Ui::CreateRect("Avatar", row, {0, 0.5f}, {140, 0}, {80, 80});
        // Eight avatars serve ten rows, so the last two rows show Avatar_0 and Avatar_1 again.
        Ui::AddImage(*avatar, Art::Get("Avatars", "Avatar_" + std::to_string(i % 8)))->raycastTarget = false;
        auto* flag = Ui::CreateRect("Flag", row, {0, 0.5f}, {225, 0}, {66, 44});
        Ui::AddImage(*flag, Art::Get("Flags", flags[i]))->raycastTarget = false;
        auto* name = Ui::CreateRect("Name", row, {0, 0.5f}, {290, 0}, {360, 80}, {0, 0.5f});
        Engine::Label* nameLabel = Ui::AddLabel(*name, names[i], 44);
        nameLabel->alignment = Engine::HorizontalAlignment::Left;
        auto* score = Ui::CreateRect("Score", row, {1, 0.5f}, {-30, 0}, {300, 80}, {1, 0.5f});
        // The scores fall evenly from 9800 to 3230, which keeps them in the order of the places.
        Engine::Label* scoreLabel = Ui::AddLabel(*score, std::to_string(9800 - i * 730) + " <sprite=\"Plasma\">", 44,
                                                 Color::FromBytes(160, 240, 255));
        scoreLabel->alignment = Engine::HorizontalAlignment::Right;
        // The test also guards the index, as there are just three cups.
        if (i < 3) {
            auto* cup = Ui::CreateRect("Cup", row, {1, 0.5f}, {-330, 0}, {70, 70});
            const char* cups[] = {"Cup_Gold", "Cup_Silver", "Cup_Bronze"};
            Ui::AddImage(*cup, Art::Get("Icons", cups[i]))->raycastTarget = false;
        }
    }
    // 8 + 10 * 104 = 1048, which leaves a margin of 8 under the last row and is well over the
    // panel's 470, so there is something to scroll. The 10 must follow the number of rows.
    content->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, 8 + 10 * (rowHeight + 8));
    auto* scroll = viewport->gameObject().AddComponent<Engine::ScrollRect>();
    scroll->content = content;
    scroll->viewport = viewport;
    scroll->horizontal = false;
}

void BuildUi(Engine::World& world, Engine::Transform* root, GalleryMotion& motion) {
    // The positions and sizes in the builders below are in units of this 1080 by 1920 canvas.
    Engine::RectTransform* canvas = Ui::CreateCanvas(world, "Canvas", root, {1080, 1920}, 0.5f);
    auto* title = Ui::CreateRect("Title", canvas, {0.5f, 1}, {0, -90}, {1040, 120});
    Engine::Label* titleLabel = Ui::AddLabel(*title, "<color=#7FE8FF>Velorin</color> gallery", 76);
    titleLabel->bold = true;
    auto* rich = Ui::CreateRect("RichText", canvas, {0.5f, 0.5f}, {0, 20}, {1000, 170});
    // Shows the sprite tag in three forms: a set with an index, a name alone, and a set with a
    // tint. The size tag wraps a colour tag to show that they nest.
    Ui::AddLabel(*rich,
                 "Collect <sprite=\"Icons\" index=0> plasma, <color=#FF6B7E>dodge</color> meteors "
                 "<sprite name=\"Meteor\"> and grab <size=130%><color=#FFD45A>gems</color></size> "
                 "<sprite=\"Gem\" tint=1>",
                 46, Color(0.9f, 0.94f, 1));
    BuildGauges(canvas, motion);
    BuildButton(canvas);
    BuildScrollView(canvas);
}

}  // namespace

Engine::GameObject* BuildGalleryScene(Engine::World& world) {
    // Made inactive and switched on at the very end, so that the music has its clip and group, and
    // the motion its parts, before any of them starts to run.
    Engine::GameObject* root = world.CreateObject("Gallery", nullptr, false);
    // Added before the rest because both builders store their moving parts in it.
    auto* motion = root->AddComponent<GalleryMotion>();
    auto* music = root->AddComponent<Engine::AudioSource>();
    music->clip = Sounds::Get("MusicLoop");
    music->loop = true;
    music->playOnAwake = true;
    music->volume = 0.6f;
    // Music and the button's click go to different mixer groups, so they can be set apart in
    // volume.
    music->outputAudioMixerGroup = Sounds::Mixer().FindGroup("Music");
    BuildWorld(world, &root->transform(), *motion);
    BuildUi(world, &root->transform(), *motion);
    root->SetActive(true);
    return root;
}

std::vector<GalleryProbe> GalleryProbes(Engine::ScreenSize screen) {
    // The gallery's camera, rebuilt alone to project the probes.
    Engine::World world;
    auto* cam = world.CreateObject("Camera")->AddComponent<Engine::Camera>();
    cam->transform().SetPosition({0, 0, kCameraZ});
    cam->fieldOfView = kFov;
    // The projection depends on the size of the screen, so this comes before the first
    // WorldToScreenPoint.
    cam->SetPixelSize(screen);
    std::vector<GalleryProbe> probes;
    // The names must stay those of the sprites that BuildWorld puts at these points. The probes
    // hold copies, so nothing refers to the local world once it is gone.
    for (auto [name, p] : {std::pair{"Planet_1", kNearPlanet}, {"Planet_2", kFarPlanet}})
        probes.push_back({name, p, cam->WorldToScreenPoint(p).xy()});
    return probes;
}

}  // namespace Content
