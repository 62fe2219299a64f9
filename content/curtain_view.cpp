/*
 * Builds the start curtain's tree of objects: the starry logo, the controls and the slanted bars,
 * all on one canvas under the curtain. BuildCurtainView creates the canvas and its CurtainLayout
 * first, then passes both to a builder for each part. The builders leave two sets of pointers
 * behind: the curtain gets the objects, buttons, labels and effects it drives, and the layout gets
 * the rectangles to place for tall and wide screens. Pictures come from the Art set or are painted
 * here, and the animation clips and the chime are made in code.
 */
#include "content/curtain_view.h"

#include <cmath>
#include <memory>
#include <string>

#include "content/art/art.h"
#include "content/sound/sounds.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/synth.h"
#include "engine/random.h"
#include "engine/render/screen.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "engine/world.h"
#include "framework/animated_bars.h"
#include "framework/button.h"
#include "framework/curtain.h"
#include "framework/effect.h"
#include "framework/localize.h"
#include "framework/spinner.h"
#include "game/screens/curtain_layout.h"
#include "game/screens/curtain_stars.h"

namespace Content {
namespace {

using Engine::Color;
using Engine::Vector2;
using Engine::RectTransform;
using Velorin::CurtainLayout;
namespace Ui = Engine::Ui;

// Seconds of the logo sequence: the title settles and the sparkles fade within it.
constexpr float kLogoSeconds = 1.4f;
// Each bar is 190 wide against a step of 165, so bars spaced by the step overlap by 25. Thirteen
// of them then span 12 * 165 + 190 = 2170 units before the slant.
constexpr int kBars = 13;  // enough to cover a tall screen at the slant; wider ones scale the field
constexpr float kStarField = 2400;  // the star layers' square, enough for most screens unscaled
constexpr int kLongestSpacePicture = 1280;  // pixels; larger screens stretch it, keeping its shape

// Takes the position first so that the anchor can be left out; the Place itself starts with the
// anchor. Without one, positions count from the middle of the canvas.
CurtainLayout::Place At(Vector2 position, Vector2 size, Vector2 anchor = {0.5f, 0.5f}) {
    return {anchor, position, size};
}

// Deep space at half the screen's pixels, no larger than kLongestSpacePicture: soft nebulae need no more.
std::shared_ptr<Engine::Sprite> PaintSpace(Engine::ScreenSize screen) {
    // The longer side decides the scale. A 1920 by 1080 screen keeps 0.5 and gives 960 by 540; a
    // 3840 by 2160 one is limited to 1280 / 3840, a third, and gives 1280 by 720.
    float k = std::min(0.5f, static_cast<float>(kLongestSpacePicture) / std::max(screen.width, screen.height));
    // Both sides use the same k, which keeps the screen's shape, and are at least one pixel, so a
    // screen reported with no size still asks for a valid picture.
    int w = std::max(1, static_cast<int>(std::lround(screen.width * k)));
    int h = std::max(1, static_cast<int>(std::lround(screen.height * k)));
    return Art::MakeSpaceBackground(w, h, 11);
}

// The last two members are zero for every key made here, so curves built from these keys differ
// only in their times and values.
Engine::Keyframe Key(float t, float v) { return {t, v, 0, 0}; }

// A picture that takes no pointers.
Engine::Image* Picture(RectTransform& rt, std::shared_ptr<Engine::Sprite> sprite, Color color = Color::White()) {
    Engine::Image* image = Ui::AddImage(rt, std::move(sprite), color);
    image->raycastTarget = false;
    return image;
}

// The title grows in and fades up; the sparkles around it flare one after another.
std::shared_ptr<Engine::AnimationClip> TitleClip() {
    auto clip = std::make_shared<Engine::AnimationClip>();
    clip->name = "Play";
    // The length matches the last scale key, so the title has settled at its full size when the
    // clip ends.
    clip->length = 0.9f;
    Engine::AnimationTrack track;
    // The scale overshoots to 1.06 at 0.65 s and eases back to 1 at 0.9 s. The alpha is already
    // full at 0.5 s, so the overshoot is seen on a solid title. The track names no path, as the
    // animator sits on the title itself.
    track.scaleX = track.scaleY = Engine::AnimationCurve({Key(0, 0.6f), Key(0.65f, 1.06f), Key(0.9f, 1)});
    track.alpha = Engine::AnimationCurve::Linear(0, 0, 0.5f, 1);
    clip->tracks.push_back(track);
    return clip;
}

// Makes one track for each sparkle, addressed by name. The count must be the number of sparkles
// BuildLogo creates, which is why it passes the same constant to both.
std::shared_ptr<Engine::AnimationClip> SparklesClip(int count) {
    auto clip = std::make_shared<Engine::AnimationClip>();
    clip->name = "Play";
    clip->length = kLogoSeconds - 0.1f;
    for (int i = 0; i < count; ++i) {
        // Each sparkle starts 0.09 s after the one before. The first waits until 0.25 s, is
        // largest at 0.45 s and gone at 0.80 s; the second does the same from 0.34 s.
        float t0 = 0.25f + 0.09f * i;
        Engine::AnimationTrack track;
        // Must equal the names BuildLogo gives the children of LogoSparkles, or the track finds
        // nothing to move.
        track.path = "Sparkle" + std::to_string(i);
        // The two zero keys, at 0 and at t0, hold the sparkle at nothing until its turn; with only
        // the first, it would grow slowly from the start of the clip.
        track.scaleX = track.scaleY =
            Engine::AnimationCurve({Key(0, 0), Key(t0, 0), Key(t0 + 0.2f, 1.2f), Key(t0 + 0.55f, 0)});
        track.alpha = Engine::AnimationCurve({Key(0, 0), Key(t0, 0), Key(t0 + 0.15f, 1), Key(t0 + 0.55f, 0)});
        clip->tracks.push_back(track);
    }
    return clip;
}

// Two sine tones a fifth apart, 880 and 1320 Hz, the upper at half strength. The 0.7 s is given
// twice, to the renderer and to the envelope, and the two must change together.
std::shared_ptr<Engine::AudioClip> Chime() {
    return Engine::Synth::Render("Chime", 0.7f, [](float t) {
        float env = Engine::Synth::Envelope(t, 0.7f, 0.01f, 0.12f, 0.35f, 0.4f);
        // The tones add up to at most 1.5, so the factor 0.25 keeps the sum within 0.375 of full
        // scale before the envelope, well short of clipping.
        return 0.25f * env *
               (Engine::Synth::Oscillator(Engine::Synth::Wave::Sine, 880.0 * t) +
                0.5f * Engine::Synth::Oscillator(Engine::Synth::Wave::Sine, 1320.0 * t));
    });
}

// Deep space, two drifting star layers and the soft flash behind the title, all under the logo.
void BuildLogo(Framework::Curtain& curtain, RectTransform& canvas, CurtainLayout& layout) {
    Engine::World& world = curtain.world();
    // Everything of the logo hangs under this one rectangle, so switching logoGo hides or shows
    // the sky, flash, title and sparkles together.
    RectTransform* logo = Ui::CreateStretched("Logo", &canvas);
    curtain.logoGo = &logo->gameObject();

    RectTransform* far = Ui::CreateStretched("Far", logo);
    curtain.farGo = &far->gameObject();
    RectTransform* space = Ui::CreateRect("Space", far, {0.5f, 0.5f}, {0, 0}, {100, 100});
    layout.space = Picture(*space, PaintSpace({world.screen().width, world.screen().height}));
    // The painter is handed over along with the first picture, so the layout can paint the sky
    // again for another screen size.
    layout.paintSpace = PaintSpace;
    auto* stars = far->gameObject().AddComponent<Velorin::CurtainStars>();
    // Each layer is a scatter of small glows: only their own pixels are drawn.
    const struct {
        const char* name;
        uint32_t seed;
        int count;
        float size, speed;
    } layers[] = {{"StarsFar", 21, 124, 14, 9}, {"StarsNear", 37, 46, 30, 22}};
    for (const auto& l : layers) {
        RectTransform* layer = Ui::CreateRect(l.name, far, {0.5f, 0.5f}, {0, 0}, {kStarField, kStarField});
        // A fixed seed for each layer scatters its stars the same way on every run. Each star
        // takes its numbers in a set order: size, x, y, tint, alpha. Adding or moving a draw
        // changes all the stars after it.
        Engine::Random random(l.seed);
        for (int i = 0; i < l.count; ++i) {
            float size = l.size * random.Range(0.5f, 1.0f);
            // The braces matter: they fix the order of the two draws, x before y, which a call
            // with parentheses would leave to the compiler.
            Vector2 at{random.Range(-kStarField / 2, kStarField / 2), random.Range(-kStarField / 2, kStarField / 2)};
            RectTransform* star = Ui::CreateRect("Star", layer, {0.5f, 0.5f}, at, {size, size});
            Color tint = Color::Lerp(Color(0.69f, 0.78f, 1), Color(1, 0.95f, 0.84f), random.Value());
            Picture(*star, Art::Get("UI", "Glow"), tint.WithAlpha(random.Range(0.5f, 1.0f)));
        }
        stars->paralaxes.push_back({&layer->gameObject(), l.speed});
        // The layer drifts this far each way: the rest of it must still cover the screen.
        float drift = l.speed * stars->timeOneDirection;
        // Only the height shrinks, as the drift is vertical, and it shrinks twice, once for each
        // direction. If timeOneDirection were 10 s, the near layer at speed 22 would drift 220 and
        // count as 2400 - 440 = 1960 high.
        layout.covers.push_back({layer, {kStarField, kStarField - 2 * drift}});
    }

    RectTransform* flash = Ui::CreateRect("Flash", logo, {0.5f, 0.5f}, {0, 430}, {1100, 520});
    curtain.flashGo = &flash->gameObject();
    Picture(*flash, Art::Get("UI", "Glow"), Color(0.35f, 0.55f, 1, 0.55f));
    // The tall place repeats the values the rectangle was created with, here and for the title and
    // sparkles below, so change both together. All three share a centre in each arrangement, 430
    // up when tall and 330 when wide, which keeps the flash and sparkles around the title.
    layout.parts.push_back({flash, At({0, 430}, {1100, 520}), At({0, 330}, {1100, 480})});

    RectTransform* title = Ui::CreateRect("Title", logo, {0.5f, 0.5f}, {0, 430}, {1000, 240});
    Engine::Label* titleLabel = Ui::AddLabel(*title, "Velorin", 170, Color::FromBytes(232, 244, 255));
    titleLabel->bold = true;
    auto* titleAnimator = title->gameObject().AddComponent<Engine::Animator>();
    // Unscaled time keeps the logo playing while the game's time is stopped or slowed. The
    // sparkles and both effects below are set the same way, so the whole sequence runs on one
    // clock.
    titleAnimator->updateMode = Engine::Animator::UpdateMode::UnscaledTime;
    titleAnimator->AddState("Play", TitleClip());
    curtain.logoAnimator = titleAnimator;
    layout.parts.push_back({title, At({0, 430}, {1000, 240}), At({0, 330}, {1000, 220})});

    const int sparkles = 7;
    RectTransform* sparkleRoot = Ui::CreateRect("LogoSparkles", logo, {0.5f, 0.5f}, {0, 430}, {1000, 300});
    for (int i = 0; i < sparkles; ++i) {
        // Sparkles stand 140 apart from -420 to 420, even ones below the title's middle and odd
        // ones above. The distance goes through 70, 95 and 120, so y runs -70, 95, -120, 70, -95,
        // 120, -70.
        float x = -420 + 140.0f * i, y = (i % 2 ? 1 : -1) * (70 + 25.0f * (i % 3));
        RectTransform* s = Ui::CreateRect("Sparkle" + std::to_string(i), sparkleRoot, {0.5f, 0.5f}, {x, y}, {90, 90});
        Picture(*s, Art::Get("UI", "Star"));
        // Starts at no size, so no star shows before the clip first sets its scale.
        s->transform().SetLocalScale({0, 0, 1});
    }
    layout.parts.push_back({sparkleRoot, At({0, 430}, {1000, 300}), At({0, 330}, {1000, 280})});
    auto* sparkleAnimator = sparkleRoot->gameObject().AddComponent<Engine::Animator>();
    sparkleAnimator->updateMode = Engine::Animator::UpdateMode::UnscaledTime;
    sparkleAnimator->AddState("Play", SparklesClip(sparkles));
    auto* logoEffect = sparkleRoot->gameObject().AddComponent<Framework::Effect>();
    logoEffect->unscaledDeltaTime = true;
    curtain.logoEffect = logoEffect;

    // An object with no picture whose effect lasts at least kLogoSeconds and so times the logo. It
    // hangs on the canvas rather than on the logo, so hiding the logo does not switch it off.
    Engine::GameObject* measure = world.CreateObject("MeasureTime", &canvas.transform());
    auto* measureEffect = measure->AddComponent<Framework::Effect>();
    measureEffect->unscaledDeltaTime = true;
    measureEffect->minLifeTime = kLogoSeconds;
    curtain.measureTimeEffect = measureEffect;
}

// A sound through the game's "Sounds" group.
Engine::AudioSource* AddSound(Engine::GameObject& go, std::shared_ptr<Engine::AudioClip> clip) {
    auto* source = go.AddComponent<Engine::AudioSource>();
    source->clip = std::move(clip);
    source->outputAudioMixerGroup = Sounds::Mixer().FindGroup("Sounds");
    return source;
}

// A button with its face and its click (a button plays its first sound when clicked).
Framework::Button* AddButton(RectTransform& rt, std::shared_ptr<Engine::Sprite> face) {
    // Uses Ui::AddImage directly because Picture would turn pointers off, and a button's face has
    // to receive them.
    Ui::AddImage(rt, std::move(face));
    AddSound(rt.gameObject(), Sounds::Get("Click"));
    return rt.gameObject().AddComponent<Framework::Button>();
}

// A rectangle of the controls, placed in the tall arrangement and moved by the layout in the wide one.
RectTransform* Control(CurtainLayout& layout, const char* name, RectTransform& canvas, CurtainLayout::Place tall,
                       CurtainLayout::Place wide) {
    // Created straight in its tall place, then recorded with both places. A control made without
    // this helper would stay where it is when the arrangement changes.
    RectTransform* rt = Ui::CreateRect(name, &canvas, tall.anchor, tall.position, tall.size);
    layout.parts.push_back({rt, tall, wide});
    return rt;
}

// The spinner and the play button share the same centre in both arrangements, so they are meant to
// take turns; shown together, they would cover each other.
void BuildControls(Framework::Curtain& curtain, RectTransform& canvas, CurtainLayout& layout) {
    RectTransform* social = Control(layout, "Social", canvas, At({0, -150}, {700, 170}), At({0, 95}, {700, 170}));
    curtain.socialButtonsGo = &social->gameObject();
    // Each name serves as both the object's name and the picture's key in the Curtain set. Their
    // order is also the order of curtain.socialButtons, so code that uses an index there depends
    // on it.
    const char* badges[] = {"Community", "Video", "Rate"};
    for (int i = 0; i < 3; ++i) {
        // Centres at -210, 0 and 210 leave 60 units between badges 150 wide, and the row fits its
        // 700 wide parent.
        RectTransform* b = Ui::CreateRect(badges[i], social, {0.5f, 0.5f}, {-210 + 210.0f * i, 0}, {150, 150});
        curtain.socialButtons.push_back(AddButton(*b, Art::Get("Curtain", badges[i])));
    }

    RectTransform* spinner = Control(layout, "Spinner", canvas, At({0, -420}, {150, 150}), At({0, -120}, {150, 150}));
    Picture(*spinner, Art::Get("UI", "Spinner"));
    spinner->gameObject().AddComponent<Framework::Spinner>();
    spinner->gameObject().AddComponent<Framework::Button>();  // for its jelly
    curtain.spinnerGo = &spinner->gameObject();

    RectTransform* message = Control(layout, "Message", canvas, At({0, -590}, {900, 60}), At({0, -265}, {900, 60}));
    Ui::AddLabel(*message, "", 40, Color::FromBytes(200, 220, 255));
    curtain.messageLocalize = message->gameObject().AddComponent<Framework::Localize>();

    // Pinned to the bottom: a taller screen leaves more room above it.
    RectTransform* tips = Control(layout, "Tips", canvas, At({0, 200}, {920, 200}, {0.5f, 0}),
                                  At({0, 130}, {1100, 150}, {0.5f, 0}));
    Engine::Label* tipsLabel = Ui::AddLabel(*tips, "", 40, Color::FromBytes(190, 205, 235));
    Art::Get("Exclamation", "Exclamation");  // registers the set the tips' rich text names
    curtain.tipsLabel = tipsLabel;

    RectTransform* play = Control(layout, "PlayButton", canvas, At({0, -420}, {560, 190}), At({0, -120}, {560, 190}));
    curtain.playButton = AddButton(*play, Art::Get("UI", "PlayButton"));
    RectTransform* caption = Ui::CreateStretched("Caption", play);
    Engine::Label* captionLabel = Ui::AddLabel(*caption, "", 84, Color::White());
    captionLabel->bold = true;
    caption->gameObject().AddComponent<Framework::Localize>()->SetTerm("Curtain/Play");
}

// Slanted bars that cover the whole screen when in place.
void BuildBars(Framework::Curtain& curtain, RectTransform& canvas, CurtainLayout& layout) {
    RectTransform* root = Ui::CreateStretched("Bars", &canvas);
    auto* bars = root->gameObject().AddComponent<Framework::AnimatedBars>();
    bars->angle = 18;
    bars->step = 165;
    for (int i = 0; i < kBars; ++i) {
        // Much taller than the 1920 of the reference canvas because leaning shortens a bar's
        // reach: at 18 degrees, 2700 units still rise about 2700 * 0.951 = 2568.
        RectTransform* rt = Ui::CreateRect("Bar" + std::to_string(i), root, {0.5f, 0.5f}, {0, 0}, {190, 2700});
        Picture(*rt, Art::Get("Curtain", "Bar"), i % 2 ? Color(0.85f, 0.9f, 1, 1) : Color::White());
        Framework::AnimatedBars::Bar bar;
        bar.rt = rt;
        // The sweep passes along the bars: the last starts after 12 * 0.035 = 0.42 s and takes
        // 0.42 s, so the whole field needs 0.84 s.
        bar.delay = 0.035f * static_cast<float>(i);
        bar.time = 0.42f;
        bar.curve = Engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
        // Even and odd bars get opposite values, and the tint above alternates by the same parity.
        bar.top = i % 2 == 0;
        bar.sortingOrder = i;
        bars->bars.push_back(bar);
    }
    // Has to follow the loop, since it works on the list the loop fills.
    bars->Arrange();
    // Shown by the curtain when they sweep; hidden they cost nothing to draw.
    root->gameObject().SetActive(false);
    curtain.animatedBars = bars;
    layout.bars = bars;
}

}  // namespace

void BuildCurtainView(Framework::Curtain& curtain) {
    Engine::World& world = curtain.world();
    RectTransform* canvas = Ui::CreateCanvas(world, "CurtainCanvas", &curtain.transform(), {1080, 1920}, 0.5f, 100);
    // The layout must exist before the builders run, as each of them records its rectangles in it.
    auto* layout = canvas->gameObject().AddComponent<CurtainLayout>();
    BuildLogo(curtain, *canvas, *layout);
    BuildControls(curtain, *canvas, *layout);
    BuildBars(curtain, *canvas, *layout);
    // The chime sits on the curtain's own object rather than on the canvas, and is the only sound
    // here with its volume set.
    AddSound(curtain.gameObject(), Chime())->volume = 0.6f;
}

}  // namespace Content
