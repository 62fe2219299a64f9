/*
 * Builds the screen of a run on one canvas and hands its parts to the CoreUI component, which
 * works them. Creation order is drawing order: the pool's layer first, then the run group with
 * controls and top bar, the message column, the rocket HUD, the gems and the way back, with the
 * tutorial hand last. Two canvas groups let the run and the rocket HUD's extras fade separately.
 * Input reaches CoreUI through closures that hold a handle to it and do nothing once it is gone.
 */
#include "content/core_ui_view.h"

#include <string>

#include "content/art/art.h"
#include "content/board_looks.h"
#include "content/message_templates.h"
#include "content/plasma_material.h"
#include "content/profile_looks.h"
#include "content/profile_popups.h"
#include "content/rocket_hud_view.h"
#include "content/shop_stage.h"
#include "content/sound/sounds.h"
#include "content/ui_sparkles.h"
#include "engine/audio/audio_source.h"
#include "engine/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "engine/world.h"
#include "framework/button.h"
#include "framework/pool.h"
#include "framework/progress.h"
#include "game/screens/core_ui.h"
#include "game/screens/daily_prompts.h"
#include "game/screens/gems.h"
#include "game/screens/hud_late_update.h"
#include "game/screens/multi_button.h"
#include "game/screens/ordered_messages_advanced.h"
#include "game/screens/player_card.h"
#include "game/screens/stars_progress.h"

namespace Content {
namespace {

namespace Ui = Engine::Ui;
using Engine::Color;
using Engine::RectTransform;
using Engine::Vector2;

constexpr Vector2 kReference{1080, 1920};
constexpr int kCanvasOrder = 5;  // over the world, under the popups
constexpr Color kFace = Color::FromBytes(60, 80, 170, 200);
constexpr Color kThrustFace = Color::FromBytes(220, 110, 40, 210);
constexpr Color kUltaFace = Color::FromBytes(40, 50, 110, 210);
// The score bar leaves room for the corner buttons on the narrowest phones (a canvas about 940 wide).
constexpr float kBarWidth = 440;

// Makes a layer the size of its parent with a canvas group on it, so what is put inside can be
// faded as one. The group is handed back through cg, the layer is returned.
RectTransform* Group(const char* name, RectTransform& parent, Engine::CanvasGroup** cg) {
    RectTransform* rt = Ui::CreateStretched(name, &parent);
    *cg = rt->gameObject().AddComponent<Engine::CanvasGroup>();
    return rt;
}

// A round button at an anchor of its parent.
Framework::Button* Round(RectTransform& parent, const char* name, Vector2 anchor, Vector2 position, float size,
                         std::shared_ptr<Engine::Sprite> icon, Color face = kFace) {
    Framework::Button* b = Boards::AddRoundButton(parent, name, {}, size, std::move(icon), face);
    auto* rt = b->GetComponent<RectTransform>();
    // The anchors are set before the position because the position is measured from them. At
    // anchor {1, 1}, for example, {-90, -100} means 90 in from the right edge and 100 down from
    // the top.
    rt->SetAnchors(anchor, anchor);
    rt->SetAnchoredPosition(position);
    return b;
}

// An inner button of a multi-button panel: it takes no pointers of its own (the panel does).
Framework::Button* Inner(Velorin::MultiButton& panel, RectTransform& panelRt, const char* name, Vector2 position,
                         float size, std::shared_ptr<Engine::Sprite> icon, Color face,
                         std::function<void(bool, Vector2)> onEnter, std::function<void(bool)> onExit,
                         bool freq = false) {
    // The handlers go into the panel's entry and not onto the button, so the button supplies the
    // look while the panel decides when a finger enters or leaves it.
    Framework::Button* b = Boards::AddRoundButton(panelRt, name, position, size, std::move(icon), face);
    auto* rt = b->GetComponent<RectTransform>();
    Boards::PassPointers(*rt);
    Velorin::MultiButton::InnerButton inner;
    inner.rt = rt;
    inner.button = b;
    inner.onEnter = std::move(onEnter);
    inner.onExit = std::move(onExit);
    inner.freqEnabled = freq;
    panel.innerButtons.push_back(inner);
    return b;
}

// A panel of inner buttons along the bottom edge, taking every finger that enters it.
Velorin::MultiButton* Panel(RectTransform& parent, const char* name, Vector2 anchor, Vector2 size,
                            RectTransform** rtOut) {
    // The anchor serves as the pivot too, so {0, 0} puts the panel exactly into the bottom left
    // corner and {1, 0} into the bottom right. Two panels of 440 take 880, which still fits a
    // canvas 940 wide without overlap.
    RectTransform* rt = Ui::CreateRect(name, &parent, anchor, {}, size, anchor);
    // A clear image shows nothing but gives the panel an area that pointers can hit.
    Ui::AddImage(*rt, nullptr, Color::Clear());
    *rtOut = rt;
    return rt->gameObject().AddComponent<Velorin::MultiButton>();
}

void BuildControls(Velorin::CoreUI& ui, RectTransform& run) {
    Engine::Handle<Velorin::CoreUI> self = &ui;
    // Turns a press method of CoreUI into a closure for the panel. The handle is copied into it,
    // so the closure may outlive this function and the screen; release and the stick's onOver work
    // the same way.
    auto call = [self](void (Velorin::CoreUI::*press)(bool, Vector2)) {
        return [self, press](bool freq, Vector2 at) {
            if (Velorin::CoreUI* c = self.Get()) (c->*press)(freq, at);
        };
    };
    auto release = [self](void (Velorin::CoreUI::*handler)(bool)) {
        return [self, handler](bool freq) {
            if (Velorin::CoreUI* c = self.Get()) (c->*handler)(freq);
        };
    };

    RectTransform* controls = Ui::CreateStretched("Controls", &run);
    ui.controlsRt = controls;
    ui.pointRt = Ui::CreateRect("Point", controls, {0.5f, 0.5f}, {}, {10, 10});

    // The left panel: thrust, and the two ultas fired by hand.
    RectTransform* leftRt = nullptr;
    ui.leftMultiButton = Panel(*controls, "LeftControls", {0, 0}, {440, 470}, &leftRt);
    Velorin::MultiButton& left = *ui.leftMultiButton;
    // Thrust reaches up to -90 + 115 = 25, while the shock wave begins at 110 - 65 = 45 and slow
    // motion at 75, so there is a clear gap between thrust and the two ultas above it.
    ui.thrustButton = Inner(left, *leftRt, "Thrust", {-50, -90}, 230, Art::Get("HUD", "Thrust"), kThrustFace,
                            call(&Velorin::CoreUI::OnThrustPress), release(&Velorin::CoreUI::OnThrustRelease));
    Framework::Button* slow = Inner(left, *leftRt, "SlowMotion", {-110, 140}, 130, Art::Get("Icons", "SlowMotion"),
                                    kUltaFace, call(&Velorin::CoreUI::OnSlowMotionPress),
                                    release(&Velorin::CoreUI::OnSlowMotionRelease), true);
    Framework::Button* shock = Inner(left, *leftRt, "ShockWave", {90, 110}, 130, Art::Get("Icons", "ShockWave"),
                                     kUltaFace, call(&Velorin::CoreUI::OnShockWavePress),
                                     release(&Velorin::CoreUI::OnShockWaveRelease), true);
    // Their gauges: a ring filled by the charge.
    auto gauge = [](Framework::Button* b, Color color) {
        auto* rt = b->GetComponent<RectTransform>();
        // The ring is 12% larger than its button, so it shows round the rim: 145.6 across for an
        // ulta button of 130.
        RectTransform* g = Ui::CreateRect("Gauge", rt, {0.5f, 0.5f}, {}, rt->sizeDelta() * 1.12f);
        Engine::Image* image = Ui::AddImage(*g, Art::Get("UI", "Ring"), color);
        image->type = Engine::Image::Type::Filled;
        image->fillMethod = Engine::Image::FillMethod::Radial360;
        // Empty until CoreUI sets the charge.
        image->fillAmount = 0;
        // The ring extends past the button, so it must not catch pointers meant for the panel.
        image->raycastTarget = false;
        return image;
    };
    ui.slowMotionUltaImage = gauge(slow, Color::FromBytes(170, 140, 255));
    ui.shockWaveUltaImage = gauge(shock, Color::FromBytes(255, 150, 70));
    // The forsage has no button of its own here; its gauge goes round the thrust button.
    ui.forsageUltaImage = gauge(ui.thrustButton, Color::FromBytes(255, 220, 90));
    // Glints round the thrust button for a new player's first run.
    ui.gasAccentuationPs = AddSparkles(*ui.thrustButton->GetComponent<RectTransform>(), "GasAccentuation", {}, 260,
                                       Color::FromBytes(255, 200, 90), SparklesKind::Glow);

    // The right panel: the turn buttons, or the stick over the whole panel.
    RectTransform* rightRt = nullptr;
    ui.rightMultiButton = Panel(*controls, "RightControls", {1, 0}, {440, 470}, &rightRt);
    Velorin::MultiButton& right = *ui.rightMultiButton;
    // The turn buttons are not stored in CoreUI; their presses reach it through the panel's
    // handlers alone. They span -185 to -5 and 15 to 195 across, with 20 between them.
    Inner(right, *rightRt, "TurnLeft", {-95, -100}, 180, Art::Get("HUD", "TurnLeft"), kFace,
          call(&Velorin::CoreUI::OnTurnLeftPress), release(&Velorin::CoreUI::OnTurnLeftRelease));
    Inner(right, *rightRt, "TurnRight", {105, -100}, 180, Art::Get("HUD", "TurnRight"), kFace,
          call(&Velorin::CoreUI::OnTurnRightPress), release(&Velorin::CoreUI::OnTurnRightRelease));
    // As large as the panel, so it also covers both turn buttons. Both sets are added here, and
    // nothing in this function chooses between them.
    RectTransform* stick = Ui::CreateRect("Stick", rightRt, {0.5f, 0.5f}, {}, {440, 470});
    Ui::AddImage(*stick, nullptr, Color::Clear())->raycastTarget = false;
    // The entry is filled by hand because the stick has no button. It also needs onOver, which
    // passes on the finger's moves between press and release.
    Velorin::MultiButton::InnerButton stickInner;
    stickInner.rt = stick;
    stickInner.onEnter = call(&Velorin::CoreUI::OnStickPress);
    stickInner.onOver = [self](Vector2 at) {
        if (Velorin::CoreUI* c = self.Get()) c->OnStickMove(at);
    };
    stickInner.onExit = release(&Velorin::CoreUI::OnStickRelease);
    right.innerButtons.push_back(stickInner);
    ui.stickParentRt = stick;
    ui.stickRt = Ui::CreateRect("StickBase", stick, {0.5f, 0.5f}, {0, -40}, {300, 300});
    Ui::AddImage(*ui.stickRt, Art::Get("HUD", "StickBase"))->raycastTarget = false;
    ui.stickIcon = Ui::CreateRect("StickIcon", ui.stickRt, {0.5f, 0.5f}, {}, {120, 120});
    Ui::AddImage(*ui.stickIcon, Art::Get("Ships", "Rocket"), Color(1, 1, 1, 0.35f))->raycastTarget = false;
    // The thumb is a sibling of the base, not its child, so it can move while the base stays put.
    // Both start at {0, -40}, which centres it, and being created later it is drawn on top. The
    // icon is a child of the base and goes with it.
    ui.stickThumbRt = Ui::CreateRect("StickThumb", stick, {0.5f, 0.5f}, {0, -40}, {130, 130});
    Ui::AddImage(*ui.stickThumbRt, Art::Get("HUD", "StickThumb"))->raycastTarget = false;
}

void BuildTopBar(Velorin::CoreUI& ui, RectTransform& run) {
    Engine::Handle<Velorin::CoreUI> self = &ui;
    // The same wrapping as in BuildControls, for handlers that take no arguments.
    auto click = [self](void (Velorin::CoreUI::*handler)()) {
        return [self, handler] {
            if (Velorin::CoreUI* c = self.Get()) (c->*handler)();
        };
    };
    ui.pauseButton = Round(run, "Pause", {0, 1}, {90, -100}, 120, Art::Get("HUD", "Pause"));
    ui.pauseButton->onClick = click(&Velorin::CoreUI::OnPauseButtonClick);
    // The right-hand column is Map at -100, RocketHud at -250 and Shop at -400. RocketHud is built
    // in BuildCoreUI on the canvas itself, so the gap left here is taken, and that button does not
    // fade with these two.
    ui.mapButton = Round(run, "Map", {1, 1}, {-90, -100}, 120, Art::Get("HUD", "Map"));
    ui.mapButton->onClick = click(&Velorin::CoreUI::OnMapButtonClick);
    ui.noAdsButton = Round(run, "NoAds", {0, 1}, {90, -250}, 110, Art::Get("Shop", "Advert"),
                           Color::FromBytes(200, 70, 100, 220));
    ui.noAdsButton->onClick = click(&Velorin::CoreUI::OnNoAdsButtonClick);
    ui.removedAdsPs = AddSparkles(*ui.noAdsButton->GetComponent<RectTransform>(), "RemovedAdsSparkles", {}, 160,
                                  Color::FromBytes(255, 140, 170), SparklesKind::Burst);
    // Hidden until CoreUI shows it. The sparkles are its child, so they cannot be seen before that
    // either.
    ui.noAdsButton->gameObject().SetActive(false);
    // The shop's way into customize mode: the rocket HUD with the offer strip.
    ui.helpButton = Round(run, "Shop", {1, 1}, {-90, -400}, 110, Art::Get("Icons", "Gem"), Color::FromBytes(120, 70, 190, 220));
    // This button reports the press as well as the click; the other buttons of the top bar report
    // only the click.
    ui.helpButton->onPress = click(&Velorin::CoreUI::OnHelpButtonPress);
    ui.helpButton->onClick = click(&Velorin::CoreUI::OnHelpButtonClick);

    // The score bar with its stars, the record and the UFO's marks, and the timer under it.
    RectTransform* bar = Ui::CreateRect("StarsProgress", &run, {0.5f, 1}, {0, -90}, {kBarWidth, 34});
    auto* stars = bar->gameObject().AddComponent<Velorin::StarsProgress>();
    ui.starsProgress = stars;
    Ui::AddImage(*bar, Boards::Panel(static_cast<int>(kBarWidth), 34, 17, Color::FromBytes(20, 24, 60, 220), Color::FromBytes(10, 12, 30, 220),
                                     Color(1, 1, 1, 0.35f)))
        ->raycastTarget = false;
    // The fill is fixed at its left end and starts with no width, so it grows to the right as its
    // width is set. It begins 4 in from the bar's end, and its height of 24 leaves 5 above and
    // below within the 34.
    RectTransform* fill = Ui::CreateRect("Fill", bar, {0, 0.5f}, {4, 0}, {0, 24}, {0, 0.5f});
    Ui::AddImage(*fill, nullptr, Color::FromBytes(80, 230, 255))->raycastTarget = false;
    // Tied to the right end of the fill, so the sparks travel with its moving edge.
    stars->sparks =
        AddSparkles(*fill, "Sparks", {}, 70, Color::FromBytes(160, 240, 255), SparklesKind::Burst, {1, 0.5f});
    auto* progress = bar->gameObject().AddComponent<Framework::Progress>();
    progress->barRt = bar;
    progress->fillRt = fill;
    stars->scoreProgress = progress;
    // The stars, the record and the UFO's mark each get a root as wide as the bar, so an offset
    // inside it is a place along the bar counted from the middle: -220 is the left end and 220 the
    // right.
    stars->starsRoot = Ui::CreateRect("Stars", bar, {0.5f, 0.5f}, {}, {kBarWidth, 34});
    // The three stars start on the same spot in the middle; their places along the bar are not set
    // here.
    for (int i = 0; i < 3; ++i) {
        RectTransform* star = Ui::CreateRect("Star", stars->starsRoot, {0.5f, 0.5f}, {}, {54, 54});
        Engine::Image* image = Ui::AddImage(*star, Art::Get("UI", "Star"));
        image->raycastTarget = false;
        stars->stars.push_back(image);
    }
    stars->recordRoot = Ui::CreateRect("Record", bar, {0.5f, 0.5f}, {}, {kBarWidth, 34});
    stars->recordThumbRt = Ui::CreateRect("RecordThumb", stars->recordRoot, {0.5f, 0.5f}, {}, {6, 50});
    Ui::AddImage(*stars->recordThumbRt, nullptr, Color::FromBytes(255, 214, 90))->raycastTarget = false;
    stars->recordLabel = Boards::AddText(*stars->recordThumbRt, "RecordLabel", {0, -46}, {160, 40}, "", 30,
                                         Boards::kGold, true);
    stars->ufoRoot = Ui::CreateRect("UfoMark", bar, {0.5f, 0.5f}, {}, {kBarWidth, 34});
    stars->ufoThumbRt = Ui::CreateRect("UfoThumb", stars->ufoRoot, {0.5f, 0.5f}, {}, {48, 48});
    Ui::AddImage(*stars->ufoThumbRt, Art::Get("Ships", "Ufo"))->raycastTarget = false;
    // The label is centred 262 from the middle and reaches to 302. On a canvas 940 wide the corner
    // button begins 470 - 150 = 320 from the middle, so 18 remain between them; a wider bar would
    // use that up.
    stars->maxLabel = Boards::AddText(*bar, "Max", {kBarWidth / 2 + 42, 0}, {80, 44}, "", 34, Boards::kScore, true);
    // Two places for the label: the common one, where it starts, and one 40 higher.
    stars->maxCommonAnchor = {kBarWidth / 2 + 42, 0};
    stars->maxTopAnchor = {kBarWidth / 2 + 42, 40};
    ui.timer = Boards::AddText(run, "Timer", {0, 0}, {400, 60}, "", 44, Boards::kText, true);
    auto* timerRt = ui.timer->GetComponent<RectTransform>();
    // AddText takes no anchor, so the label is tied to the top middle afterwards. At -160 with a
    // height of 60 its upper edge is at -130, clear of the bar, which ends at -107.
    timerRt->SetAnchors({0.5f, 1}, {0.5f, 1});
    timerRt->SetAnchoredPosition({0, -160});
}

}  // namespace

void BuildCoreUI(Engine::GameObject& go) {
    Engine::World& world = go.world();
    auto* ui = go.AddComponent<Velorin::CoreUI>();
    RectTransform* canvas = Ui::CreateCanvas(world, "Canvas", &go.transform(), kReference, 0.5f, kCanvasOrder);

    // Its pool: the edge arrows and the screen's messages, drawn on its canvas.
    RectTransform* arrowsRt = Ui::CreateStretched("Arrows", canvas);
    // This layer is the canvas's first child, so arrows and messages that stay in it are drawn
    // under the controls.
    arrowsRt->gameObject().AddComponent<Engine::CanvasGroup>();
    auto* pool = arrowsRt->gameObject().AddComponent<Framework::Pool>();
    AddHudMessageFamilies(*pool);
    AddArrowFamilies(*pool);
    AddCellEffectFamilies(*pool);
    ui->pool = pool;

    // The controls and the top bar both go into this group, so its alpha fades them together.
    RectTransform* run = Group("Run", *canvas, &ui->hidableCg);
    BuildControls(*ui, *run);
    BuildTopBar(*ui, *run);

    // The message column above the rocket.
    RectTransform* column = Ui::CreateRect("Oma", canvas, {0.5f, 0.5f}, {0, 180}, {900, 10});
    column->gameObject().AddComponent<Engine::CanvasGroup>();
    ui->oma = column->gameObject().AddComponent<Velorin::OrderedMessagesAdvanced>();

    // Built after the run group, so it is drawn over the run's controls.
    BuildRocketHud(*ui, *canvas);

    // The gem counter under the timer, in the run and over the offer strip alike; gems fly to it from
    // where the run gives them.
    ui->gems = BuildGems(*canvas, *canvas);
    auto* gemsRt = ui->gems->GetComponent<RectTransform>();
    gemsRt->SetAnchors({0.5f, 1}, {0.5f, 1});
    // The timer ends at -190, so the counter sits below it.
    gemsRt->SetAnchoredPosition({0, -250});
    ui->gemsFromRt = Ui::CreateRect("GemsFrom", canvas, {0.5f, 0.5f}, {}, {10, 10});

    // What stays with the rocket HUD: the way back to the run.
    RectTransform* unhidable = Group("Unhidable", *canvas, &ui->unhidableCg);
    // The screen opens in the run, so the rocket HUD's extras start unseen while the run group
    // shows.
    ui->unhidableCg->alpha = 0;
    // The player's card over the rocket's fittings, where the run's score bar is in a run.
    ui->playerCard = AddPlayerCard(*unhidable);
    auto* cardRt = ui->playerCard->GetComponent<RectTransform>();
    cardRt->SetAnchors({0.5f, 1}, {0.5f, 1});
    cardRt->SetAnchoredPosition({0, -100});
    cardRt->transform().SetLocalScale({0.75f, 0.75f, 1});
    // Back has the same corner, offset and size as Pause, so the way out of customize mode is
    // where the pause button is during the run.
    Framework::Button* back = Round(*unhidable, "Back", {0, 1}, {90, -100}, 120, Art::Get("Board", "Close"),
                                    Looks::kDanger);
    // One handle serves the button handlers and the daily message hook below; each closure keeps
    // its own copy.
    Engine::Handle<Velorin::CoreUI> self = ui;
    back->onClick = [self] {
        if (Velorin::CoreUI* c = self.Get()) c->OnRocketHudButtonClick();
    };
    // The rocket-HUD button stays reachable in both: it opens and closes customize mode.
    ui->rocketHudButton = Round(*canvas, "RocketHud", {1, 1}, {-90, -250}, 120, Art::Get("Ships", "Rocket"),
                                Color::FromBytes(46, 160, 140, 220));
    // The same handler as on Back: one call switches customize mode either way, so the two buttons
    // need no separate open and close.
    ui->rocketHudButton->onClick = [self] {
        if (Velorin::CoreUI* c = self.Get()) c->OnRocketHudButtonClick();
    };
    // After the tutorial, glints ask for the rocket HUD once more.
    ui->helpPs = AddSparkles(*ui->rocketHudButton->GetComponent<RectTransform>(), "HelpSparkles", {}, 190,
                             Color::FromBytes(120, 255, 220), SparklesKind::Glow);
    ui->mapAudioSource = go.AddComponent<Engine::AudioSource>();
    ui->mapAudioSource->clip = Sounds::Get("MapWhoosh");
    // Routed through the "Sounds" group of the mixer, so the whoosh follows that group's level.
    ui->mapAudioSource->outputAudioMixerGroup = Sounds::Mixer().FindGroup("Sounds");
    ui->plasmaMaterial = PlasmaMaterial(world);
    // The last thing put on the canvas here, so the hand is drawn over the buttons it may point
    // at.
    BuildTutorialHand(*ui, *canvas);

    ui->dailyPrompts = go.AddComponent<Velorin::DailyPrompts>();
    // The term doubles as the name of a pool family. A term with no family of that name is passed
    // over, so a new daily message needs one in this pool before it can show. The message is taken
    // from the pool and then handed to the column above the rocket.
    ui->dailyPrompts->showMessage = [self](const std::string& term) {
        Velorin::CoreUI* c = self.Get();
        Framework::Pool* p = c ? c->Pool() : nullptr;
        if (p && p->familyByName.count(term))
            if (Engine::GameObject* m = p->Get(term)) c->MsgToOma(m->GetComponent<Framework::Poolable>());
    };
    go.AddComponent<Velorin::HUDLateUpdate>();
}

}  // namespace Content
