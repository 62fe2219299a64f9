/*
 * Drives the display of a run: widgets that fade in, hold and fade out, pooled messages, the
 * shield timer, the ring layout and the tutorial and shop layers. An event such as ChangeHealth
 * sets fills, takes or replays a message and restarts the widget's single routine through
 * ShowHide. A remembered message handle is cleared by the message's Returned event, and an empty
 * handle tells the next event to begin a new message and total. Show mainly sets flags;
 * StepLayers, run by Update, turns them into active objects and alphas.
 */
#include "game/screens/rocket_hud.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/particle_system.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "framework/button.h"
#include "framework/pool.h"
#include "game/screens/abilities_aligner.h"
#include "game/screens/message.h"
#include "game/screens/ordered_messages_advanced.h"
#include "game/screens/stopable_message.h"
#include "game/world/timer.h"

namespace Velorin {

namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// Halves to even, as the run's totals are shown.
int32_t Rounded(float v) { return static_cast<int32_t>(std::lrint(v)); }

}  // namespace

float RocketHUD::Widget::Value() const { return fill ? fill->fillAmount : 0; }
void RocketHUD::Widget::SetValue(float v) {
    if (fill) fill->fillAmount = Clamp01(v);
}

// ----- messages -----

Message* RocketHUD::TakeMessage(const char* name, Engine::Handle<Message>* remember, std::function<void()> ended) {
    Framework::Pool* p = pool.Get();
    if (!p) {
        Engine::Log::Error(std::string("[RocketHUD] No message pool for \"") + name + "\"");
        return nullptr;
    }
    Message* message = p->Get<Message>(name);
    if (!message) return nullptr;
    if (remember) *remember = message;
    Engine::Handle<Message> self = message;
    Engine::Handle<RocketHUD> hud = this;
    message->Returned.Subscribe([remember, self, hud, ended = std::move(ended)](Framework::Poolable*) {
        // Only while the HUD lives may its fields be touched.
        if (!hud) return;
        // The field may hold a newer message by now; the comparison keeps the old one's return
        // from clearing it. The ended callback runs in either case, after the field is cleared.
        if (remember && remember->Get() == self.Get()) *remember = nullptr;
        if (ended) ended();
    });
    MsgToOma(message, false);
    return message;
}

Message* RocketHUD::TakeOnce(const char* name, Engine::Handle<Message>& remember, bool& fresh,
                             std::function<void()> ended) {
    // When fresh is false the message is still live and the caller replays it instead of stacking
    // a second one. It is true even if the pool then gives nothing, so the returned pointer needs
    // its own check.
    fresh = !remember;
    if (!fresh) return remember.Get();
    return TakeMessage(name, &remember, std::move(ended));
}

void RocketHUD::MsgToOma(Framework::Poolable* message, bool pinnedFirst) {
    OrderedMessagesAdvanced* column = oma.Get();
    if (!message || !column) return;
    column->Add(message, pinnedFirst);
    // The column is held by handle, so a message that returns after the column is gone touches
    // nothing.
    Engine::Handle<OrderedMessagesAdvanced> to = column;
    message->Returned.Subscribe([to](Framework::Poolable* m) {
        if (OrderedMessagesAdvanced* c = to.Get()) c->Remove(m);
    });
}

void RocketHUD::ReturnAll(const char* name) {
    if (Framework::Pool* p = pool.Get())
        if (p->familyByName.count(name)) p->ReturnAll(name);
}

Message* RocketHUD::LiveMessage(const std::string& name) const {
    // Only messages taken with a remembered handle can be found here. Null means either a name
    // outside this table or a message that is not live; "Plasma" and "Died", taken without a
    // handle, give null too.
    const std::pair<const char*, const Engine::Handle<Message>*> live[] = {
        {"Damage", &damageMessage_},          {"Healing", &healMessage_},
        {"CoolManeuverShield", &shieldManeuver_}, {"CoolManeuverFire", &fireManeuver_},
        {"Drift", &driftMessage_},            {"SpeedUp", &speedUpMessage_},
        {"Shock", &shockMessage_},            {"ForsageCharged", &forsageCharged_},
        {"BulletsAdded", &bulletsAdded_},     {"CriticalDamage", &criticalDamage_}};
    for (auto& [n, h] : live)
        if (name == n) return h->Get();
    return nullptr;
}

// ----- show-hide -----

void RocketHUD::ShowHide(Widget& w, float delay, float forcedAlphaTime, float forcedShowTime,
                         std::function<void()> onGonnaHide) {
    // Stopped before the checks, so the old routine ends even when no new one can start. Two
    // routines on one group would pull its alpha in opposite directions.
    StopRoutine(w.routine);
    if (!w.cg || !gameObject().activeInHierarchy()) return;
    // Zero or a negative time selects the HUD's own default.
    float a = forcedAlphaTime > 0 ? forcedAlphaTime : alphaTime;
    float h = forcedShowTime > 0 ? forcedShowTime : showTime;
    w.routine = StartRoutine(ShowHide_Routine(w.cg, delay, a, h, std::move(onGonnaHide)));
}

void RocketHUD::KeepShown(Widget& w) {
    StopRoutine(w.routine);
    if (!w.cg || !gameObject().activeInHierarchy()) return;
    w.routine = StartRoutine(KeepShown_Routine(w.cg));
}

Engine::Routine RocketHUD::ShowHide_Routine(Engine::CanvasGroup* cg, float delay, float a, float h,
                                            std::function<void()> onGonnaHide) {
    if (delay > 0) co_await Engine::Seconds{delay};
    // Fading starts from the present alpha, so a repeated event extends the display without a
    // blink. With a = 0.5 and frames of 0.1 s, alpha rises by 0.2 a frame, about five frames from
    // 0 to 1.
    while (cg->alpha < 1) {
        cg->alpha = std::min(1.0f, cg->alpha + world().time().deltaTime / a);
        co_await Engine::NextFrame{};
    }
    co_await Engine::Seconds{h};
    // The callback runs after the hold and before the fade, the last point where it can ask to
    // keep the group shown. The flag is shared by the widgets, so it is consumed at once, with no
    // wait in between where another routine could pick it up.
    if (onGonnaHide) onGonnaHide();
    if (keepShownAfterHide_) {
        keepShownAfterHide_ = false;
        co_return;  // the group stays as it is: shown
    }
    while (cg->alpha > 0) {
        cg->alpha = std::max(0.0f, cg->alpha - world().time().deltaTime / a);
        co_await Engine::NextFrame{};
    }
}

Engine::Routine RocketHUD::KeepShown_Routine(Engine::CanvasGroup* cg) {
    while (cg->alpha < 1) {
        cg->alpha = std::min(1.0f, cg->alpha + world().time().deltaTime / alphaTime);
        co_await Engine::NextFrame{};
    }
}

void RocketHUD::Jelly(Widget& w) {
    if (w.button) w.button->Jellify(1);
}

void RocketHUD::ClickEffect(Widget& w) {
    if (!w.button || !gameObject().activeInHierarchy()) return;
    StartRoutine(Click_Routine(w.button));
}

Engine::Routine RocketHUD::Click_Routine(Engine::Handle<Framework::Button> button) {
    if (Framework::Button* b = button.Get()) b->SetState("Pressed");
    co_await Engine::RealSeconds{0.1f};
    // Real time keeps the press short whatever the game's time scale. The state is put back only
    // if it is still "Pressed", so one set during the wait is not overwritten.
    if (Framework::Button* b = button.Get())
        if (b->StateName() == "Pressed") b->SetState(b->Selected ? "Selected" : "Normal");
}

void RocketHUD::PlayPs(Engine::ParticleSystem* ps) {
    if (ps) ps->Play();
}

void RocketHUD::StopPs(Engine::ParticleSystem* ps, bool clear) {
    if (!ps) return;
    ps->Stop(clear ? Engine::ParticleSystem::StopBehavior::StopEmittingAndClear
                   : Engine::ParticleSystem::StopBehavior::StopEmitting);
}

// ----- run events -----

void RocketHUD::Init(int32_t, float h, float maxHealth, float shield, float shockWave, float forsageUlta,
                     float bullets, float slow) {
    // Both health fills start equal, so no difference shows between bar and strip. A maximum of
    // zero or less gives an empty bar instead of a division by zero.
    float c = maxHealth > 0 ? Clamp01(h / maxHealth) : 0;
    SetHealthFills(c, c);
    electro.SetValue(shield);
    fire.SetValue(shockWave);
    forsage.SetValue(forsageUlta);
    bullet.SetValue(bullets);
    slowMotion.SetValue(slow);
    bulletUltaInProgress = false;
}

void RocketHUD::ChangeScore(int32_t, int32_t current, int32_t) {
    // A message appears for a positive total that is a multiple of 20: 40 shows one, 0 and 45 do
    // not.
    if (current <= 0 || current % 20 != 0) return;
    if (Message* m = TakeMessage("Plasma")) m->SetText(std::to_string(current) + "<sprite=\"Plasma\" index=0>");
}

void RocketHUD::SetHealthFills(float bar, float strip) {
    if (health.fill) health.fill->fillAmount = bar;
    if (healthDiffImage) healthDiffImage->fillAmount = strip;
}

void RocketHUD::ChangeHealth(float prev, float current, float max) {
    const float c = max > 0 ? Clamp01(current / max) : 0;
    const float p = max > 0 ? Clamp01(prev / max) : 0;
    const float d = current - prev;
    if (d < 0) {
        if (healthDiffImage) healthDiffImage->color = damageColor;
        // An empty handle means a new streak: the total restarts and the strip is pinned to the
        // health before this hit. This has to precede TakeOnce, which fills the handle.
        if (!damageMessage_) {
            damage = 0;
            damagePrevCoef = p;
        }
        bool fresh = false;
        Engine::Handle<RocketHUD> self = this;
        Message* m = TakeOnce("Damage", damageMessage_, fresh, [self] {
            if (RocketHUD* hud = self.Get()) hud->damage = 0;
        });
        // The bar drops at once while the strip stays where the streak began. Going 100, 80, 70 of
        // 100 while the message lives, the bar shows 0.8 then 0.7, the strip stays at 1, and the
        // text reads -20, then -30.
        SetHealthFills(c, damagePrevCoef);
        if (health.ps) health.ps->startColorMin = health.ps->startColorMax = damageColor;
        // Each hit is rounded before it is added, halves to even, so two hits of 2.5 make -4. The
        // sum is negative and brings its own minus sign to the text.
        damage += Rounded(d);
        if (m) {
            m->SetText(std::to_string(damage));
            if (!fresh) m->Replay();
        }
    } else if (d > 0) {
        if (healthDiffImage) healthDiffImage->color = healColor;
        if (!healMessage_) {
            heal = 0;
            healPrevCoef = p;
        }
        bool fresh = false;
        Engine::Handle<RocketHUD> self = this;
        Message* m = TakeOnce("Healing", healMessage_, fresh, [self] {
            if (RocketHUD* hud = self.Get()) hud->heal = 0;
        });
        // Healing works the other way round: the strip jumps to the new health and the bar waits
        // where the healing began. From 40 to 60 of 100, the bar stays at 0.4 and the strip shows
        // 0.6 until the callback below moves the bar.
        SetHealthFills(healPrevCoef, c);
        if (health.ps) health.ps->startColorMin = health.ps->startColorMax = healColor;
        heal += Rounded(d);
        if (m) {
            m->SetText("+" + std::to_string(heal));
            if (!fresh) m->Replay();
        }
        PlayPs(health.ps);
        ClickEffect(health);
    } else {
        SetHealthFills(c, c);
    }
    Jelly(health);
    Engine::Handle<RocketHUD> self = this;
    const float coef = fireDamageCoef;
    // Once the hold ends the bar settles at the new health. Below fireDamageCoef the strip joins
    // it and the group stays visible: with a coefficient of 0.3, health at 0.25 stays on screen
    // and 0.3 fades out.
    ShowHide(health, 0, 0, 0, [self, c, coef] {
        RocketHUD* hud = self.Get();
        if (!hud) return;
        if (hud->health.fill) hud->health.fill->fillAmount = c;
        if (c < coef) {
            if (hud->healthDiffImage) hud->healthDiffImage->fillAmount = c;
            hud->keepShownAfterHide_ = true;
        }
    });
    // This comes after ShowHide because HideOnDeath has to stop the routine just started, which
    // would otherwise bring the health widget back.
    if (current == 0) {
        for (const char* name : {"Drift", "CoolManeuverShield", "CoolManeuverFire", "SuperReaper"}) ReturnAll(name);
        TakeMessage("Died");
        HideOnDeath();
    }
}

void RocketHUD::HideOnDeath() {
    for (Widget* w : {&health, &electro, &fire, &forsage, &bullet, &slowMotion}) {
        // Stopped before alpha is set, or a running fade would raise it again on a later frame.
        StopRoutine(w->routine);
        if (w->cg) w->cg->alpha = 0;
        StopPs(w->ps, true);
    }
    if (shopCg) shopCg->alpha = 0;
}

void RocketHUD::Hide() {
    HideOnDeath();
    HideShieldTimer();
}

void RocketHUD::ShowShieldTimer(float seconds) {
    if (!shieldTimer) return;
    shieldTimer->gameObject().SetActive(true);
    shieldTimer->Init(seconds);
}

void RocketHUD::HideShieldTimer() {
    if (shieldTimer) shieldTimer->gameObject().SetActive(false);
}

float RocketHUD::GetAlpha() const { return hazeCg ? hazeCg->alpha : 0; }

void RocketHUD::Shock() {
    bool fresh = false;
    if (Message* m = TakeOnce("Shock", shockMessage_, fresh); m && !fresh) m->Replay();
}

void RocketHUD::CriticalDamage() {
    bool fresh = false;
    if (Message* m = TakeOnce("CriticalDamage", criticalDamage_, fresh); m && !fresh) m->Replay();
}

void RocketHUD::Drift(bool on) {
    drift = on;
    if (on) {
        // A full forsage gets no drift message, and a live message is left to run without a second
        // one.
        if (driftMessage_ || forsage.Value() >= 1) return;
        PlayPs(forsage.ps);
        Jelly(forsage);
        TakeMessage("Drift", &driftMessage_);
        return;
    }
    // The cast of an empty handle gives null, so ending a drift with no live message does nothing.
    // Particles already emitted are left to live out their time.
    if (auto* m = dynamic_cast<StopableMessage*>(driftMessage_.Get())) {
        StopPs(forsage.ps, false);
        m->RestoreSpeed();
    }
}

void RocketHUD::Forsage(bool on) {
    // Compared before forsageOn is overwritten, so the effects play on the change from off to on
    // and not on repeated calls.
    bool turnedOn = on && !forsageOn;
    forsageOn = on;
    if (!turnedOn) return;
    Jelly(forsage);
    ClickEffect(forsage);
    if (auto* m = dynamic_cast<StopableMessage*>(speedUpMessage_.Get())) m->RestoreSpeed();
}

void RocketHUD::SpeedUpMessage(Engine::ParticleSystem* ps) {
    if (speedUpMessage_) return;
    Engine::Handle<Engine::ParticleSystem> emitter = ps;
    // The message's return stops the emitter and clears its particles. It is held by handle
    // because it may be gone before the message is.
    TakeMessage("SpeedUp", &speedUpMessage_, [emitter] { StopPs(emitter.Get(), true); });
    PlayPs(ps);
}

void RocketHUD::Show(bool on, bool fromShop) {
    if (fromShop) {
        if (abilitiesAligner) abilitiesAligner->UpdateFillDiff();
        show = on;
        // StepLayers reads this to choose the layer to open: the shop when true, the tutorial when
        // false. It stays true when the shop is being closed.
        fromShopButton = fromShop;
        // Until a cell is selected there is nothing to buy or equip.
        for (Framework::Button* b : {buyButton, equipButton})
            if (b) b->gameObject().SetActive(false);
        return;
    }
    show = on;
    fromShopButton = false;
}

// ----- the ulta ring -----

void RocketHUD::Align() {
    const size_t n = alignPortions.size();
    if (n == 0) return;
    // The ring leaves a gap of extrudedAngle centred at the top, and entries run clockwise from
    // its right edge to its left. With a gap of 60 degrees and four entries the step is 300 / 3 =
    // 100, giving 60, -40, -140 and -240 degrees. A single entry has step 0 and sits at the right
    // edge.
    const float e = extrudedAngle * Engine::kDeg2Rad;
    const float step = n > 1 ? (2 * Engine::kPi - e) / static_cast<float>(n - 1) : 0;
    for (size_t i = 0; i < n; ++i) {
        const float angle = Engine::kPi / 2 - e / 2 - step * static_cast<float>(i);
        const Engine::Vector2 dir{std::cos(angle), std::sin(angle)};
        AlignPortion& p = alignPortions[i];
        for (Engine::RectTransform* rt : {p.ultaRoot, p.tutorialRoot})
            if (rt) rt->SetAnchoredPosition(dir * alignRadius1);
        const bool right = dir.x > 0;
        auto place = [&](Engine::Label* label, float offset) {
            if (!label) return;
            auto* rt = label->GetComponent<Engine::RectTransform>();
            if (!rt) return;
            // The pivot is on the side facing the ring, so a longer text grows outward and not
            // over the icons. An entry with dir.x of exactly 0 counts as left.
            rt->SetPivot({right ? 0.0f : 1.0f, 0.5f});
            rt->SetAnchoredPosition(dir * alignRadius2 + Engine::Vector2{0, offset});
            label->alignment = right ? Engine::HorizontalAlignment::Left : Engine::HorizontalAlignment::Right;
        };
        place(p.caption, alignCaptionOffset);
        place(p.text1, alignTextOffset);
    }
}

// ----- layers -----

void RocketHUD::Update() { StepLayers(); }

void RocketHUD::StepLayers() {
    // The timer and the electro widget trade places: as one fades in, the other fades out by the
    // same amount.
    if (shieldTimerCg && electro.cg) shieldTimerCg->alpha = 1 - electro.cg->alpha;
    const float tutorialAlpha = tutorialCg ? tutorialCg->alpha : 0;
    const float stripAlpha = shopCg ? shopCg->alpha : 0;
    // A layer counts as on while any alpha remains, so its object stays active through the
    // fade-out and is switched off on the frame after alpha reaches 0. A layer being opened is
    // forced on, since its alpha still starts at 0.
    bool t = tutorialAlpha > 0, s = stripAlpha > 0;
    if (show && fromShopButton) s = true;
    else if (show) t = true;

    if (t != tutorialOn_) {
        tutorialOn_ = t;
        if (tutorialGo) tutorialGo->SetActive(t);
    }
    if (s != stripOn_) {
        stripOn_ = s;
        // The list empties while it is still active, and fills once it is.
        if (!s) StripOpened(false);
        if (shopGo) shopGo->SetActive(s);
        if (s) StripOpened(true);
    }
    // Unscaled time lets the layers fade while the game is slowed or paused. With a fade time of
    // 0.25 s, a frame of 0.05 s moves alpha by 0.2; a time of zero or less completes the fade in
    // one frame.
    const float step = tutorialAlphaTime > 0 ? world().time().unscaledDeltaTime / tutorialAlphaTime : 1;
    auto fade = [&](Engine::CanvasGroup* cg) {
        if (cg) cg->alpha = Clamp01(cg->alpha + (show ? step : -step));
    };
    if (t) {
        fade(hazeCg);
        fade(tutorialCg);
        for (Widget* w : {&health, &electro, &fire, &forsage, &bullet, &slowMotion}) fade(w->cg);
    }
    if (s) {
        // The haze is shared by both layers. When the tutorial branch has stepped it already, a
        // second step would make it fade at double speed.
        if (!t) fade(hazeCg);
        fade(shopCg);
    }
    // Read after the fades, so messages and sonar follow the haze within the same frame: haze at
    // 0.3 leaves them at 0.7. The ulta ring yields to the shop alone and stays visible under the
    // tutorial.
    const float haze = hazeCg ? hazeCg->alpha : 0;
    if (omaCg) omaCg->alpha = 1 - haze;
    if (sonarCg) sonarCg->alpha = 1 - haze;
    if (Engine::CanvasGroup* g = globalOmaCg.Get()) g->alpha = 1 - haze;
    if (ultaCg) ultaCg->alpha = 1 - (shopCg ? shopCg->alpha : 0);
}

}  // namespace Velorin
