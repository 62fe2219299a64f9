/*
 * Builds the overlay of a run: the ring of charge widgets, the offer strip, the badges over the
 * rocket and the UFO, the edge arrows and the tutorial's hand. BuildRocketHud and
 * BuildTutorialHand create their objects under the canvas at once and store pointers to them in
 * CoreUI and the HUD components, which is how the game's code reaches them afterwards. The two
 * Add...Families functions instead register templates and list them in the pool's configuration.
 * Much of it starts transparent or inactive. Order matters in BuildRocketHud: the ring must be
 * filled and aligned before the shield's countdown copies a widget's position.
 */
#include "content/rocket_hud_view.h"

#include <iterator>
#include <string>

#include "content/art/art.h"
#include "content/board_looks.h"
#include "content/profile_looks.h"
#include "content/shop_looks.h"
#include "content/ui_sparkles.h"
#include "engine/anim/animator.h"
#include "engine/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "engine/world.h"
#include "framework/button.h"
#include "framework/effect.h"
#include "framework/localize.h"
#include "framework/pool.h"
#include "game/run/param.h"
#include "game/screens/core_ui.h"
#include "game/screens/hand.h"
#include "game/screens/rocket_hud.h"
#include "game/screens/sonar_arrow.h"
#include "game/screens/ufo_hud.h"
#include "game/screens/world_rocket_hud.h"
#include "game/screens/world_ufo_hud.h"
#include "game/world/timer.h"

namespace Content {
namespace {

namespace Ui = Engine::Ui;
using Engine::Color;
using Engine::RectTransform;
using Engine::Vector2;

constexpr float kWidget = 160;  // a widget's size on the ring round the rocket
constexpr float kArrowRadius = 420;  // how far from the screen's centre the edge arrows sit

// The object stays active and is merely transparent, so its components can go on running. Raycasts
// are turned off too, or an invisible widget would swallow taps meant for what lies under it.
// Raising alpha makes it visible but does not bring its touches back: blocksRaycasts has to be set
// as well.
Engine::CanvasGroup* Hidden(Engine::GameObject& go) {
    auto* cg = go.AddComponent<Engine::CanvasGroup>();
    cg->alpha = 0;
    cg->blocksRaycasts = false;
    return cg;
}

// A widget of the ring: a dark disc, the charge as a filled ring, the icon over it; hidden at first.
Velorin::RocketHUD::Widget Widget(RectTransform& parent, const char* name, const char* icon, Color color) {
    // The struct holds plain pointers into the object tree and is returned by value; the objects
    // belong to the parent. The order of creation is the order of drawing: disc, charge ring,
    // icon, sparkles.
    Velorin::RocketHUD::Widget w;
    RectTransform* rt = Ui::CreateRect(name, &parent, {0.5f, 0.5f}, {}, {kWidget, kWidget});
    Ui::AddImage(*rt, Art::Get("UI", "Disc"), Color::FromBytes(14, 18, 44, 200))->raycastTarget = false;
    w.button = Looks::AddPlainButton(rt->gameObject());
    w.cg = Hidden(rt->gameObject());
    RectTransform* fillRt = Ui::CreateRect("Fill", rt, {0.5f, 0.5f}, {}, {kWidget, kWidget});
    w.fill = Ui::AddImage(*fillRt, Art::Get("UI", "Ring"), color);
    w.fill->type = Engine::Image::Type::Filled;
    w.fill->fillMethod = Engine::Image::FillMethod::Radial360;
    // The ring is drawn in proportion to this value: 0 shows nothing, 0.5 half a circle, 1 the
    // whole. A new widget therefore starts without charge.
    w.fill->fillAmount = 0;
    w.fill->raycastTarget = false;
    Boards::AddPicture(*rt, "Icon", {}, {kWidget * 0.55f, kWidget * 0.55f}, Art::Get("Icons", icon));
    // Its sparkles fly over it and fade with it.
    w.ps = AddSparkles(*rt, "Sparkles", {}, kWidget * 1.4f, color, SparklesKind::Burst);
    return w;
}

// One line of the arrow table. The name serves as the template's name and the pool's key, while
// set and icon together pick the picture from Art.
struct ArrowKind {
    const char* name;
    const char* set;
    const char* icon;
    Color color;
    // Chooses the UfoArrow component and adds the message; entries that leave it out get the plain
    // SonarArrow.
    bool ufo = false;
};
// AddArrowFamilies walks this table, so a new line here is enough to get a template and a pool
// entry for another arrow.
const ArrowKind kArrows[] = {
    {"MeteorArrow", "Icons", "Meteor", Color::FromBytes(255, 120, 90)},
    {"LightningArrow", "World", "Lightning", Color::FromBytes(170, 200, 255)},
    {"MineArrow", "World", "Mine", Color::FromBytes(255, 90, 90)},
    {"MedKitArrow", "Icons", "MedKit", Color::FromBytes(120, 255, 150)},
    {"PlasmaArrow", "Icons", "Plasma", Color::FromBytes(90, 230, 255)},
    {"UfoArrow", "Ships", "Ufo", Color::FromBytes(190, 255, 110), true},
};

// Registration and lookup both go through here, so the two paths cannot drift apart: "MineArrow"
// gives "Prefabs/HUD/MineArrow" in both.
std::string HudPath(const char* name) { return std::string("Prefabs/HUD/") + name; }

// An arrow: a node at the screen's centre turned towards the target, with the head and the target's
// sign out at the edge.
void BuildArrow(const ArrowKind& k, Engine::GameObject& go) {
    auto* rt = go.AddComponent<RectTransform>();
    rt->SetSizeDelta({10, 10});
    // Held through the base type so that the code below is shared by both kinds; the UFO's own
    // field is reached by a cast at the end.
    Velorin::SonarArrow* arrow = k.ufo ? go.AddComponent<Velorin::UfoArrow>() : go.AddComponent<Velorin::SonarArrow>();
    arrow->cg = go.AddComponent<Engine::CanvasGroup>();
    arrow->cg->blocksRaycasts = false;
    arrow->cg->alpha = 0;
    // Rotating this node alone aims the arrow. The head sits at (420, 0) inside it, so no turn
    // points right, and a quarter turn counterclockwise carries the head to (0, 420) with no
    // further arithmetic.
    RectTransform* turn = Ui::CreateRect("Turn", rt, {0.5f, 0.5f}, {}, {10, 10});
    arrow->arrowGo = &turn->gameObject();
    Boards::AddPicture(*turn, "Head", {kArrowRadius, 0}, {70, 70}, Art::Get("HUD", "Arrow"), k.color);
    // Nearer the centre than the head: the sign, 64 wide round 350, ends at 382, and the head, 70
    // wide round 420, begins at 385. As a child of Turn it goes round with the head.
    RectTransform* sign = Ui::CreateRect("Sign", turn, {0.5f, 0.5f}, {kArrowRadius - 70, 0}, {64, 64});
    arrow->msgGo = &sign->gameObject();
    Boards::AddPicture(*sign, "Icon", {}, {64, 64}, Art::Get(k.set, k.icon));
    if (!k.ufo) return;
    // The UFO's arrow says it has come, once, when it is taken.
    RectTransform* says = Ui::CreateRect("Message", sign, {0.5f, 0.5f}, {0, 60}, {240, 50}, {0.5f, 0.5f});
    Engine::Label* label = Ui::AddLabel(*says, "", 34, k.color);
    label->bold = true;
    label->raycastTarget = false;
    says->gameObject().AddComponent<Framework::Localize>()->SetTerm("HUD/UfoComes");
    // The message fades in over 0.2 seconds, holds until 1.6 and is gone at 2, while its scale
    // jumps from 0.5 to 1.1 and settles at 1 by 0.3. The track names no child, unlike the one in
    // BuildCellEffect, so it moves the animator's own object.
    auto clip = std::make_shared<Engine::AnimationClip>();
    clip->name = "Play";
    clip->length = 2;
    Engine::AnimationTrack track;
    track.alpha = Engine::AnimationCurve({{0, 0, 0, 0}, {0.2f, 1, 0, 0}, {1.6f, 1, 0, 0}, {2, 0, 0, 0}});
    track.scaleX = track.scaleY = Engine::AnimationCurve({{0, 0.5f, 0, 0}, {0.2f, 1.1f, 0, 0}, {0.3f, 1, 0, 0}});
    clip->tracks.push_back(track);
    says->gameObject().AddComponent<Engine::Animator>()->AddState("Play", clip);
    auto* effect = says->gameObject().AddComponent<Framework::Effect>();
    effect->unscaledDeltaTime = true;
    // The cast holds because this point is reached only with k.ufo set, and then the component
    // added above is a UfoArrow. Keep the two conditions the same.
    static_cast<Velorin::UfoArrow*>(arrow)->message = effect;
    // Inactive until the message is wanted, so it does not play along with the building of the
    // arrow.
    says->gameObject().SetActive(false);
}

// The offer strip's layer (shown from the shop's button): the two tabs, the cells, the selected offer's
// name and its buy or equip button, along the bottom under the rocket.
void BuildOfferStrip(Velorin::RocketHUD& hud, RectTransform& root) {
    RectTransform* layer = Ui::CreateStretched("OfferStrip", &root);
    hud.shopGo = &layer->gameObject();
    hud.shopCg = Hidden(layer->gameObject());
    // Hidden has just turned raycasts off, but the strip's buttons need them. The layer is made
    // inactive at the end of this function, so it catches no taps meanwhile. Showing it takes both
    // activating the object and raising alpha from 0.
    hud.shopCg->blocksRaycasts = true;
    RectTransform* strip = Ui::CreateRect("Strip", layer, {0.5f, 0}, {0, 330}, {1040, 600});
    Ui::AddImage(*strip, Boards::Panel(1040, 600, 48, Color::FromBytes(30, 36, 84, 235), Color::FromBytes(12, 14, 36, 235),
                                       Color(1, 1, 1, 0.3f)))
        ->raycastTarget = false;
    // The click handlers run long after this function has returned, so they keep a copy of this
    // pointer. The HUD component sits on the root above these buttons.
    Velorin::RocketHUD* self = &hud;
    const char* const tabs[] = {"HUD/Rockets", "HUD/Trails"};
    for (int i = 0; i < 2; ++i) {
        Framework::Button* tab = Looks::AddTermPill(*strip, i == 0 ? "Rockets" : "Trails", {i == 0 ? -250.0f : 250.0f, 240},
                                                    {320, 84}, tabs[i], Looks::kFace);
        // The index is captured by value, so each tab keeps its own number; a reference to the
        // loop variable would dangle. 0 is Rockets and 1 is Trails, and SelectTab has to count
        // them in the same order.
        tab->onClick = [self, i] { self->SelectTab(i); };
        hud.tabButtons[i] = tab;
    }
    Shop::List list = Shop::AddList(*strip, "Offers", {0, 20}, {1000, 330}, "OfferItem", true);
    hud.offersItems = list.items;
    hud.offersScrollRect = list.scroll;
    hud.offersScrollRoller = list.roller;
    // The turn buttons share the tabs' height in the strip: a tab ends at 410 from the middle and
    // this button begins at 420.
    Framework::Button* left = Boards::AddRoundButton(*strip, "StripLeft", {-460, 240}, 80, Art::Get("HUD", "TurnLeft"));
    left->onClick = [self] { self->OnLeftButtonClick(); };
    Framework::Button* right = Boards::AddRoundButton(*strip, "StripRight", {460, 240}, 80, Art::Get("HUD", "TurnRight"));
    right->onClick = [self] { self->OnRightButtonClick(); };
    hud.nameLabel = Boards::AddText(*strip, "Name", {-200, -220}, {520, 70}, "", 42, Boards::kGold, true);
    hud.nameButton = Looks::AddPlainButton(hud.nameLabel->gameObject());
    // Buy and Equip stand on the same spot, so at most one should be active at a time. The price
    // is a child of Buy and disappears with it.
    hud.buyButton = Looks::AddTermPill(*strip, "Buy", {300, -220}, {320, 90}, "HUD/Buy", Shop::kBuy,
                                       Art::Get("Icons", "Gem"));
    hud.buyButton->onClick = [self] { self->OnBuyButtonClick(); };
    hud.priceLabel = Boards::AddText(*hud.buyButton->GetComponent<RectTransform>(), "Price", {0, 70}, {300, 50}, "", 34,
                                     Boards::kGold, true);
    hud.equipButton = Looks::AddTermPill(*strip, "Equip", {300, -220}, {320, 90}, "HUD/Equip", Looks::kFace);
    hud.equipButton->onClick = [self] { self->OnEquipButtonClick(); };
    // Both start inactive, since which of them fits depends on the offer selected later.
    hud.buyButton->gameObject().SetActive(false);
    hud.equipButton->gameObject().SetActive(false);

    // The rocket's multipliers, the one worn against the one tried, above the strip (rockets' tab only).
    RectTransform* prms = Ui::CreateRect("Parameters", layer, {0.5f, 0}, {0, 780}, {1040, 250});
    Ui::AddImage(*prms, Boards::Panel(1040, 250, 36, Color::FromBytes(30, 36, 84, 215), Color::FromBytes(12, 14, 36, 215),
                                      Color(1, 1, 1, 0.25f)))
        ->raycastTarget = false;
    hud.parametersGo = &prms->gameObject();
    struct Bar {
        const char* id;
        const char* set;
        const char* icon;
    };
    // The order sets the layout: the first five fill the left column from the top, the other five
    // the right. The id becomes the bar's node name and the Param's key, so it is more than a
    // label.
    const Bar bars[] = {{"h", "Icons", "MedKit"},     {"s", "Icons", "Fuel"},          {"a", "HUD", "Thrust"},
                        {"t", "HUD", "TurnLeft"},     {"r", "Icons", "Plasma"},        {"b", "Icons", "Bullets"},
                        {"sw", "Icons", "ShockWave"}, {"f", "Icons", "Forsage"},       {"sm", "Icons", "SlowMotion"},
                        {"sh", "Icons", "Shield"}};
    for (size_t i = 0; i < std::size(bars); ++i) {
        // Index 0 gives (-255, 90), 4 gives (-255, -90), 5 starts the right column at (255, 90)
        // and 9 ends it at (255, -90). Ten entries fill the grid: an eleventh would land on top of
        // index 5.
        const Vector2 at{i < 5 ? -255.0f : 255.0f, 90 - 45.0f * static_cast<float>(i % 5)};
        Boards::AddPicture(*prms, "Icon", at - Vector2{200, 0}, {40, 40}, Art::Get(bars[i].set, bars[i].icon));
        RectTransform* barRt = Ui::CreateRect(bars[i].id, prms, {0.5f, 0.5f}, at + Vector2{30, 0}, {380, 22});
        Ui::AddImage(*barRt, nullptr, Color(1, 1, 1, 0.12f))->raycastTarget = false;
        auto* param = barRt->gameObject().AddComponent<Velorin::Param>();
        param->id = bars[i].id;
        // Makes a layer stretched over the bar and filled along its width, starting at 0.
        // Capturing by reference is fine here, because the lambda is used within the same turn of
        // the loop.
        auto fill = [&](const char* name, Color color) {
            RectTransform* rt = Ui::CreateStretched(name, barRt);
            Engine::Image* image = Ui::AddImage(*rt, nullptr, color);
            image->type = Engine::Image::Type::Filled;
            image->fillMethod = Engine::Image::FillMethod::Horizontal;
            image->fillAmount = 0;
            image->raycastTarget = false;
            return image;
        };
        // Created before the white layer, so it is drawn under it and shows where it reaches
        // further. With white at 0.5 and this one at 0.7, the tint appears between 0.5 and 0.7.
        param->colorImage = fill("Color", param->better);
        param->whiteImage = fill("White", Color::White());
        hud.parameters.push_back(param);
    }
    // Switched off last, once everything in the layer has been built and its pointers handed to
    // the HUD.
    layer->gameObject().SetActive(false);
}

// A cell's "Bought" or "Equiped" effect: a ring that swells and fades over the cell, and a puff of
// sparkles; on real time, as the strip is open over a paused run.
void BuildCellEffect(Engine::GameObject& go, Color color) {
    auto* rt = go.AddComponent<RectTransform>();
    rt->SetSizeDelta({200, 200});
    RectTransform* ring = Ui::CreateRect("Ring", rt, {0.5f, 0.5f}, {}, {200, 200});
    Ui::AddImage(*ring, Art::Get("UI", "Ring"), color)->raycastTarget = false;
    // Over 0.6 seconds the ring of 200 grows from 120 to 300 across while its alpha falls from 1
    // to 0, so it has vanished when the clip ends.
    auto clip = std::make_shared<Engine::AnimationClip>();
    clip->name = "Play";
    clip->length = 0.6f;
    Engine::AnimationTrack track;
    // The track finds its target by the child's name, so "Ring" must match the node created above.
    // Aiming at the child leaves the sparkles beside it unscaled.
    track.path = "Ring";
    track.scaleX = track.scaleY = Engine::AnimationCurve({{0, 0.6f, 0, 0}, {0.6f, 1.5f, 0, 0}});
    track.alpha = Engine::AnimationCurve({{0, 1, 0, 0}, {0.6f, 0, 0, 0}});
    clip->tracks.push_back(track);
    auto* animator = go.AddComponent<Engine::Animator>();
    animator->AddState("Play", clip);
    animator->updateMode = Engine::Animator::UpdateMode::UnscaledTime;
    AddSparkles(*rt, "Sparkles", {}, 220, color, SparklesKind::Burst);
    auto* effect = go.AddComponent<Framework::Effect>();
    // The effect keeps its own clock apart from the animator's, so both have to be put on real
    // time; otherwise one would stop in a pause while the other ran on.
    effect->unscaledDeltaTime = true;
}

}  // namespace

// The effects are known by the names in this table, "Equiped" included, so code that asks the pool
// for one must spell it in the same way.
void AddCellEffectFamilies(Framework::Pool& pool) {
    Engine::Resources& resources = pool.world().resources();
    const std::pair<const char*, Color> kinds[] = {{"Bought", Color::FromBytes(255, 214, 90)},
                                                   {"Equiped", Color::FromBytes(110, 255, 170)}};
    for (const auto& kind : kinds) {
        const std::string path = HudPath(kind.first);
        const Color color = kind.second;
        // The template has to be registered before the next line looks it up by the same path. The
        // builder captures the colour by value, because the table is local and is gone when the
        // pool comes to build an effect.
        resources.Register(path, {kind.first, false, [color](Engine::GameObject& go) { BuildCellEffect(go, color); }});
        pool.objectsConfigs.push_back({kind.first, resources.Find(path), 1, true, "Self", false});
    }
}

void AddArrowFamilies(Framework::Pool& pool) {
    Engine::Resources& resources = pool.world().resources();
    for (const ArrowKind& k : kArrows) {
        // The whole entry is copied into the builder; its strings are literals, so the copied
        // pointers stay good for as long as the program runs.
        resources.Register(HudPath(k.name), {k.name, false, [k](Engine::GameObject& go) { BuildArrow(k, go); }});
        pool.objectsConfigs.push_back({k.name, resources.Find(HudPath(k.name)), 2, true, "Self", false});
    }
}

// The rocket's and the UFO's HUD components share one stretched root, while the badges hang from
// the canvas itself and so do not depend on that root being shown. Later siblings are drawn over
// earlier ones, so the order of the blocks below is also the order of the layers.
void BuildRocketHud(Velorin::CoreUI& ui, RectTransform& canvas) {
    RectTransform* root = Ui::CreateStretched("RocketHUD", &canvas);
    auto* hud = root->gameObject().AddComponent<Velorin::RocketHUD>();
    ui.rocketHud = hud;
    ui.ufoHud = root->gameObject().AddComponent<Velorin::UfoHUD>();

    // First child of the root, so the widgets and the offer strip are drawn over the dimming. Its
    // image takes no raycasts, so the full-screen sheet does not block touches even when visible.
    RectTransform* haze = Ui::CreateStretched("Haze", root);
    Ui::AddImage(*haze, nullptr, Color(0.02f, 0.03f, 0.1f, 0.6f))->raycastTarget = false;
    hud->hazeCg = Hidden(haze->gameObject());

    // The widgets on a ring round the rocket (the screen's centre in a run), raised a little.
    RectTransform* ultas = Ui::CreateRect("Ultas", root, {0.5f, 0.5f}, {0, -20}, {10, 10});
    // Not made with Hidden: the group's alpha is left alone, because each widget already has a
    // group of its own at 0. This one can fade the whole ring without touching the state of single
    // widgets.
    hud->ultaCg = ultas->gameObject().AddComponent<Engine::CanvasGroup>();
    hud->ultaCg->blocksRaycasts = false;
    // Placed at the same offset as Ultas, so equal positions inside the two nodes fall on the same
    // point of the screen and a mark can sit exactly behind its widget.
    RectTransform* tutorial = Ui::CreateRect("Tutorial", root, {0.5f, 0.5f}, {0, -20}, {10, 10});
    hud->tutorialGo = &tutorial->gameObject();
    hud->tutorialCg = Hidden(tutorial->gameObject());
    // Points at a field of the HUD, so the loop below fills the HUD in place. The name is used
    // three times: for the widget, for its tutorial mark and for the caption's term, as in
    // "HUD/ForsageUlta".
    struct Slot {
        Velorin::RocketHUD::Widget* widget;
        const char* name;
        const char* icon;
        Color color;
    };
    const Slot slots[] = {
        {&hud->health, "Health", "MedKit", Color::FromBytes(110, 255, 140)},
        {&hud->electro, "ShieldUlta", "Shield", Color::FromBytes(110, 190, 255)},
        {&hud->fire, "ShockWaveUlta", "ShockWave", Color::FromBytes(255, 150, 70)},
        {&hud->forsage, "ForsageUlta", "Forsage", Color::FromBytes(255, 220, 90)},
        {&hud->bullet, "BulletUlta", "Bullets", Color::FromBytes(255, 200, 120)},
        {&hud->slowMotion, "SlowMotionUlta", "SlowMotion", Color::FromBytes(170, 140, 255)},
    };
    for (const Slot& s : slots) {
        *s.widget = Widget(*ultas, s.name, s.icon, s.color);
        // Ties together the widget, its tutorial mark and its caption, so Align gets the three as
        // one set. They are created at zero and depend on Align for their places on the ring.
        Velorin::RocketHUD::AlignPortion portion;
        portion.ultaRoot = s.widget->cg->GetComponent<RectTransform>();
        // The tutorial's ring under the widget, and its name beside it, outside the ring.
        RectTransform* mark = Ui::CreateRect(s.name, tutorial, {0.5f, 0.5f}, {}, {kWidget * 1.3f, kWidget * 1.3f});
        Ui::AddImage(*mark, Art::Get("UI", "Ring"), s.color.WithAlpha(0.5f))->raycastTarget = false;
        portion.tutorialRoot = mark;
        portion.caption = Boards::AddText(*tutorial, "Caption", {}, {320, 50}, "", 32, Boards::kText, true);
        portion.caption->gameObject().AddComponent<Framework::Localize>()->SetTerm(std::string("HUD/") + s.name);
        hud->alignPortions.push_back(portion);
    }
    // The health's difference strip, under its bar.
    RectTransform* healthRt = hud->health.cg->GetComponent<RectTransform>();
    RectTransform* diff = Ui::CreateRect("Diff", healthRt, {0.5f, 0.5f}, {}, {kWidget, kWidget});
    // A new child goes last and would cover the charge ring and the icon. Index 0 moves it behind
    // them, so the difference shows just where the ring above leaves it uncovered.
    diff->transform().SetSiblingIndex(0);
    hud->healthDiffImage = Ui::AddImage(*diff, Art::Get("UI", "Ring"), hud->damageColor);
    hud->healthDiffImage->type = Engine::Image::Type::Filled;
    hud->healthDiffImage->fillMethod = Engine::Image::FillMethod::Radial360;
    hud->healthDiffImage->raycastTarget = false;
    // The angle and both radii must be set, and alignPortions filled, before Align is called
    // below.
    hud->extrudedAngle = 50;
    hud->alignRadius1 = 230;
    hud->alignRadius2 = 330;
    hud->Align();

    // The shield's countdown where its widget is, while the widget is away.
    RectTransform* timerRt = Ui::CreateRect("ShieldTimer", ultas, {0.5f, 0.5f},
                                            hud->electro.cg->GetComponent<RectTransform>()->anchoredPosition(),
                                            {kWidget, kWidget});
    // The position was read from the shield's widget after Align; any earlier and the countdown
    // would have been left at the ring's centre. It is copied once, so a later change of the
    // ring's layout does not carry over to it from here.
    hud->shieldTimerCg = timerRt->gameObject().AddComponent<Engine::CanvasGroup>();
    hud->shieldTimerCg->blocksRaycasts = false;
    auto* timer = timerRt->gameObject().AddComponent<Velorin::Timer>();
    timer->timerLabel = Boards::AddText(*timerRt, "Seconds", {}, {kWidget, kWidget}, "", 56, Boards::kText, true);
    hud->shieldTimer = timer;
    timerRt->gameObject().SetActive(false);

    // Built after the ring, so the open strip is drawn over the widgets where they meet.
    BuildOfferStrip(*hud, *root);

    // The badges over the rocket and the UFO's health ring, kept over them by their anchors.
    RectTransform* badges = Ui::CreateRect("WorldRocketHUD", &canvas, {0.5f, 0.5f}, {}, {200, 200});
    auto* world = badges->gameObject().AddComponent<Velorin::WorldRocketHUD>();
    ui.worldRocketHud = world;
    // Stores the badge's hidden group in the struct passed in and returns the icon's image. The
    // health badge alone keeps that image; for the rest the group is enough.
    auto badge = [&](Velorin::WorldRocketHUD::Badge& b, const char* name, const char* set, const char* icon,
                     Vector2 at, float size) {
        RectTransform* rt = Ui::CreateRect(name, badges, {0.5f, 0.5f}, at, {size, size});
        b.cg = Hidden(rt->gameObject());
        return Boards::AddPicture(*rt, "Icon", {}, {size, size}, Art::Get(set, icon));
    };
    badge(world->present, "Present", "Ships", "Rocket", {}, 120);
    badge(world->plasma, "Plasma", "Icons", "Plasma", {0, 110}, 70);
    world->healthImage = badge(world->health, "Health", "Icons", "MedKit", {-90, 80}, 64);
    // Shield, shock wave and bullet share the place at (90, 80), as health and slow motion share
    // (-90, 80). Separate groups let each be shown by itself, but two raised at once on one place
    // would overlap.
    badge(world->shield, "Shield", "Icons", "Shield", {90, 80}, 64);
    badge(world->shockWave, "ShockWave", "Icons", "ShockWave", {90, 80}, 64);
    badge(world->bullet, "Bullet", "Icons", "Bullets", {90, 80}, 64);
    badge(world->slowMotion, "SlowMotion", "Icons", "SlowMotion", {-90, 80}, 64);
    badge(world->forsage, "Forsage", "Icons", "Forsage", {0, -110}, 64);

    RectTransform* ufoBadge = Ui::CreateRect("WorldUfoHUD", &canvas, {0.5f, 0.5f}, {}, {150, 150});
    auto* ufoHud = ufoBadge->gameObject().AddComponent<Velorin::WorldUfoHUD>();
    ui.worldUfoHud = ufoHud;
    ufoHud->healthCg = Hidden(ufoBadge->gameObject());
    // The ring sits on the badge's own object, next to the group, so a single alpha fades it. It
    // gets no colour here: the gradient set below, from green to red, is there for that.
    ufoHud->healthFillImage = Ui::AddImage(*ufoBadge, Art::Get("UI", "Ring"));
    ufoHud->healthFillImage->raycastTarget = false;
    ufoHud->healthGradientColor =
        Engine::Gradient::TwoColors(Color::FromBytes(120, 255, 120), Color::FromBytes(255, 60, 60));

    // Where the rocket should stand in customize mode: low, under the widgets' ring.
    ui.hudWantedRt = Ui::CreateRect("HudWanted", root, {0.5f, 0.5f}, {0, 0}, {10, 10});
}

// Anchored to the canvas's top right corner, so the hand keeps its distance from that corner on
// screens of any size.
void BuildTutorialHand(Velorin::CoreUI& ui, RectTransform& canvas) {
    // The hand points at the rocket-HUD button and taps.
    RectTransform* hand = Ui::CreateRect("Hand", &canvas, {1, 1}, {-150, -360}, {110, 140});
    Ui::AddImage(*hand, Art::Get("HUD", "Hand"))->raycastTarget = false;
    // One second, looped: the hand shrinks to 0.85 at 0.4, swells to 1.05 at 0.6 and returns to 1.
    // The first and last values are equal, so the loop has no visible jump.
    auto clip = std::make_shared<Engine::AnimationClip>();
    clip->name = "Play";
    clip->length = 1;
    clip->loop = true;
    Engine::AnimationTrack track;
    track.scaleX = track.scaleY =
        Engine::AnimationCurve({{0, 1, 0, 0}, {0.4f, 0.85f, 0, 0}, {0.6f, 1.05f, 0, 0}, {1, 1, 0, 0}});
    clip->tracks.push_back(track);
    // The finger is down at the bottom of the squeeze: its tap's sparkles then.
    Engine::AnimationEvent tap;
    tap.time = 0.4f;
    // The event is tied to its handler by this string alone, so the compiler will not notice if
    // the handler is renamed.
    tap.functionName = "HandTapEffect";
    clip->events.push_back(tap);
    auto* animator = hand->gameObject().AddComponent<Engine::Animator>();
    animator->AddState("Play", clip);
    // Runs on real time, so the hand goes on tapping while the game's time is stopped.
    animator->updateMode = Engine::Animator::UpdateMode::UnscaledTime;
    auto* handComponent = hand->gameObject().AddComponent<Velorin::Hand>();
    // At the fingertip (the picture's top left), drawn over the hand.
    handComponent->handTapPs =
        AddSparkles(*hand, "HandTap", {-35, 55}, 110, Color::FromBytes(255, 250, 200), SparklesKind::Burst);
    ui.handGo = &hand->gameObject();
}

}  // namespace Content
