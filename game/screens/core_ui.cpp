/*
 * Connects the run to the screen: it hands the HUD parts their pools and data sources, then
 * forwards the core's events to widgets, gauges, badges and arrows. InjectDependencies finds the
 * core and subscribes; HangBadges needs the core's rocket as well, so Awake and OnEnabledInStage
 * both try it. Core_Sync loads a task's whole state, and the change events then update it piece by
 * piece. Listeners to the player and the settings last only while the screen is enabled. Callbacks
 * hold handles and test them, so one that fires after its target is gone does nothing.
 */
#include "game/screens/core_ui.h"

#include <cmath>
#include <cstdio>

#include "engine/format.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "engine/world.h"
#include "framework/button.h"
#include "framework/hud_flagpole.h"
#include "framework/pool.h"
#include "game/data/balance_data.h"
#include "game/data/player_profile.h"
#include "game/progress/player.h"
#include "game/run/rocket.h"
#include "game/screens/gems.h"
#include "game/screens/global_messages.h"
#include "game/screens/hud_late_update.h"
#include "game/screens/ordered_messages_advanced.h"
#include "game/screens/player_card.h"
#include "game/screens/profile_settings.h"
#include "game/screens/rocket_hud.h"
#include "game/screens/sonar_arrow.h"
#include "game/screens/stars_progress.h"
#include "game/screens/ufo_hud.h"
#include "game/screens/world_rocket_hud.h"
#include "game/screens/world_ufo_hud.h"
#include "game/world/action_camera.h"
#include "game/world/ufo.h"
#include "platform/cloud/cloud_app.h"
#include "platform/cloud/remote_config.h"

namespace Velorin {

void CoreUI::Awake() {
    HangBadges();
    if (stickRt) stickOriginInitial = stickRt->anchoredPosition();
    if (handGo) handGo->SetActive(false);
    if (gasAccentuationPs) gasAccentuationPs->Stop(Engine::ParticleSystem::StopBehavior::StopEmittingAndClear);
    // With raycasts off the group is still drawn but lets touches through to what lies beneath it.
    if (unhidableCg) unhidableCg->blocksRaycasts = false;
    if (thrustButton && forsageButton) {
        // The forsage button repeats the thrust button's state changes, one way only. The handle
        // lets the listener do nothing once the forsage button is gone.
        Engine::Handle<Framework::Button> mirror = forsageButton;
        thrustButton->StateChanged.Subscribe(
            [mirror](Framework::Button*, const std::string&, const std::string& state, bool) {
                if (Framework::Button* b = mirror.Get()) b->SetState(state);
            });
    }
}

void CoreUI::InjectDependencies() {
    RichNotified::InjectDependencies();
    // Falls back to the world's director when none was injected. With neither, the method ends
    // before any wiring.
    const Framework::Director* d = director ? director.Get() : Framework::Director::Of(world());
    if (!d) return;
    if (auto* c = d->Get<Core>("Core")) {
        core = c;
        Subscribe(*c);
    } else {
        Engine::Log::Error("[CoreUI] No \"Core\"");
    }
    popups = d->Get<Framework::Pool>("Popups");
    messages = d->Get<Framework::Pool>("Messages");
    profileSettings = d->Get<ProfileSettings>("ProfileSettings");
    if (rocketHud) {
        rocketHud->pool = pool;
        rocketHud->oma = oma;
        if (OrderedMessagesAdvanced* global = GlobalOma(world()))
            rocketHud->globalOmaCg = global->GetComponent<Engine::CanvasGroup>();
        // The HUD may ask after the core is gone, so the closures below hold a handle; the wasting
        // then reads 0.
        Engine::Handle<Core> c = core;
        rocketHud->bulletWasting = [c] { return c ? c->GetBulletWasting() : 0.0f; };
        if (const auto* b = CurrentBalance().get(); b && b->rocket) rocketHud->fireDamageCoef = b->rocket->fireDamageCoef;
        rocketHud->player = player;
        Engine::Handle<CoreUI> self = this;
        rocketHud->offers = [self]() -> const std::vector<Data::OfferData>* {
            const CoreUI* ui = self.Get();
            const auto tree = ui ? ui->CurrentBalance() : nullptr;
            // The tree stays alive in the balance while the strip fills.
            return tree ? &tree->offers : nullptr;
        };
        rocketHud->Try.Subscribe(
            [c](int64_t id) {
                if (Core* run = c.Get(); run && run->rocket) run->rocket->Try(static_cast<int32_t>(id));
            },
            this);
    }
    if (ufoHud) {
        ufoHud->pool = pool;
        ufoHud->oma = oma;
    }
    if (starsProgress) {
        // The stars take their messages from the "Messages" pool, while the two HUDs above use
        // this screen's own pool.
        starsProgress->pool = messages;
        starsProgress->oma = oma;
    }
    if (Core* c = core.Get()) {
        // The core shares the screen's pool, so the ReturnAll in Restart also takes back what the
        // core took from it.
        c->uiPool = pool;
        c->oma = oma;
    }
}

void CoreUI::HangBadges() {
    Core* c = core.Get();
    // The run's parts are found when it wakes, after the injection: the badges go on at the first chance.
    if (badgesHung_ || !c || !c->rocket) return;
    // Set only once the rocket is there, so a call that comes too early leaves the work to a later
    // one, and a repeated call cannot add the badges to their poles twice.
    badgesHung_ = true;
    if (worldUfoHud) c->worldUfoHUD = static_cast<Engine::Component*>(worldUfoHud);
    if (c->rocket && worldRocketHud) c->rocket->worldRocketHUD = static_cast<Engine::Component*>(worldRocketHud);
    // The badges follow the rocket and the UFO through the action camera, placed after it has moved.
    Engine::Camera* camera = c->GetActionCamera() ? c->GetActionCamera()->Camera() : nullptr;
    auto* late = GetComponent<HUDLateUpdate>();
    // Treats each pair on its own, so a run without a UFO still gets its rocket badge.
    auto hang = [camera](Framework::HUDFlagpole* pole, Engine::Component* badge) {
        if (!pole || !badge) return;
        pole->SetWorldCamera(camera);
        pole->AddHUD(badge->GetComponent<Engine::RectTransform>());
    };
    Framework::HUDFlagpole* rocketPole = c->rocket ? c->rocket->HudFlagpole() : nullptr;
    Framework::HUDFlagpole* ufoPole = c->ufo ? c->ufo->HudFlagpole() : nullptr;
    hang(rocketPole, worldRocketHud);
    hang(ufoPole, worldUfoHud);
    if (late) {
        late->rocketHudFlagpole = rocketPole;
        late->ufoHudFlagpole = ufoPole;
    }
}

void CoreUI::Subscribe(Core& c) {
    Engine::Handle<CoreUI> self = this;
    // Wraps a member function as a listener: the handle is tested at the time of the call, and the
    // arguments pass through as the event gives them.
    auto on = [self](auto member) {
        return [self, member](auto&&... args) {
            if (CoreUI* ui = self.Get()) (ui->*member)(std::forward<decltype(args)>(args)...);
        };
    };
    c.Sync.Subscribe(on(&CoreUI::Core_Sync), this);
    c.StateChanged.Subscribe(on(&CoreUI::Core_StateChanged), this);
    c.ScoreChanged.Subscribe(
        [self](int32_t delta, int32_t score, int32_t limit) {
            CoreUI* ui = self.Get();
            if (!ui) return;
            if (ui->rocketHud) ui->rocketHud->ChangeScore(delta, score, limit);
            // The badge takes the score before and after the change: delta 5 with score 20 gives
            // 15 and 20.
            if (ui->worldRocketHud) ui->worldRocketHud->ChangePlasma(score - delta, score, limit);
            if (ui->starsProgress) ui->starsProgress->Set(static_cast<float>(score), false);
        },
        this);
    c.HealthChanged.Subscribe(
        [self](float previous, float current, float maximum) {
            CoreUI* ui = self.Get();
            if (!ui) return;
            if (ui->rocketHud) ui->rocketHud->ChangeHealth(previous, current, maximum);
            // The last argument is true only below full health; Core_Sync passes false whatever
            // the health is.
            if (ui->worldRocketHud) ui->worldRocketHud->ChangeHealth(previous, current, maximum, current < maximum);
        },
        this);
    c.UfoHealthChanged.Subscribe(
        [self](float previous, float current, float maximum) {
            CoreUI* ui = self.Get();
            if (!ui) return;
            if (ui->ufoHud) ui->ufoHud->ChangeHealth(previous, current, maximum);
            if (ui->worldUfoHud) ui->worldUfoHud->ChangeHealth(previous, current, maximum);
        },
        this);
    c.TimeChanged.Subscribe(
        [self](float time) {
            if (CoreUI* ui = self.Get(); ui && ui->timer) ui->timer->SetText(FormatTime(time));
        },
        this);
    c.CriticalDamage.Subscribe(
        [self] {
            if (CoreUI* ui = self.Get(); ui && ui->rocketHud) ui->rocketHud->CriticalDamage();
        },
        this);
    c.Paralyzed.Subscribe(
        [self] {
            if (CoreUI* ui = self.Get(); ui && ui->rocketHud) ui->rocketHud->Shock();
        },
        this);
    c.Drift.Subscribe(
        [self](bool drift) {
            CoreUI* ui = self.Get();
            if (!ui || !ui->rocketHud) return;
            // Read before Drift is called below, which may change what IsDrift answers. The badge
            // is told only of the start of a drift, not of repeated reports while it lasts.
            const bool starts = drift && !ui->rocketHud->IsDrift();
            ui->rocketHud->Drift(drift);
            if (starts && ui->worldRocketHud) ui->worldRocketHud->ForsageCharged(true);
        },
        this);
    c.Forsage.Subscribe(
        [self](bool forsage) {
            if (CoreUI* ui = self.Get(); ui && ui->rocketHud) ui->rocketHud->Forsage(forsage);
        },
        this);
    // The charges: the rocket HUD's widget, the gauge, and the badge's flash (full when filled, quick on
    // a rise that did not fill, none on a fall).
    using Flash = void (WorldRocketHUD::*)(bool);
    auto flash = [self](Flash badge, float previous, float current) {
        CoreUI* ui = self.Get();
        if (!ui || !ui->worldRocketHud) return;
        // A change from 0.4 to 0.6 calls the badge with true and one from 0.9 to 1 with false.
        // Staying at 1 calls nothing, so a full charge does not flash again.
        if (current >= 1 && previous < 1) (ui->worldRocketHud->*badge)(false);
        else if (current > previous && current < 1) (ui->worldRocketHud->*badge)(true);
    };
    c.ShieldUltaChanged.Subscribe(
        [self, flash](float previous, float current, bool kit) {
            CoreUI* ui = self.Get();
            if (!ui) return;
            if (ui->rocketHud) ui->rocketHud->ChangeElectroUlta(current, kit);
            flash(&WorldRocketHUD::ShieldCharged, previous, current);
        },
        this);
    c.ShockWaveUltaChanged.Subscribe(
        [self, flash](float previous, float current, bool kit) {
            CoreUI* ui = self.Get();
            if (!ui) return;
            if (ui->rocketHud) ui->rocketHud->ChangeFireUlta(current, kit);
            ui->SetGauge(ui->shockWaveUltaImage, current);
            flash(&WorldRocketHUD::ShockWaveCharged, previous, current);
        },
        this);
    c.BulletUltaChanged.Subscribe(
        [self, flash](float previous, float current) {
            CoreUI* ui = self.Get();
            if (!ui) return;
            if (ui->rocketHud) ui->rocketHud->ChangeBulletUlta(current);
            flash(&WorldRocketHUD::BulletCharged, previous, current);
        },
        this);
    c.SlowMotionUltaChanged.Subscribe(
        [self](float previous, float current) {
            CoreUI* ui = self.Get();
            if (!ui) return;
            if (ui->rocketHud) ui->rocketHud->ChangeSlowMotionUlta(current);
            ui->SetGauge(ui->slowMotionUltaImage, current);
            // Flashes only when the charge fills; a partial rise gives no quick flash here, unlike
            // the charges that go through the flash helper.
            if (current >= 1 && previous < 1 && ui->worldRocketHud) ui->worldRocketHud->SlowMotionCharged(false);
        },
        this);
    c.ForsageUltaChanged.Subscribe(
        [self](float, float current, bool kit) {
            CoreUI* ui = self.Get();
            if (!ui) return;
            if (ui->rocketHud) ui->rocketHud->ChangeForsageUlta(current, kit);
            ui->SetGauge(ui->forsageUltaImage, current);
            // The previous value is not looked at, so a report with kit set flashes whenever the
            // charge is full, even if it was full before. A charge that fills without kit does not
            // flash.
            if (kit && current >= 1 && ui->worldRocketHud) ui->worldRocketHud->ForsageCharged(false);
        },
        this);
    c.MeteorGot.Subscribe(on(&CoreUI::Core_MeteorGot), this);
    c.MeteorReturned.Subscribe(
        [self](Framework::Poolable* p) {
            if (CoreUI* ui = self.Get(); ui && p) ui->ReturnArrow(&p->gameObject());
        },
        this);
    c.PlasmaBunchGot.Subscribe(
        [self](Framework::Poolable* p) {
            if (CoreUI* ui = self.Get(); ui && p) ui->TakeArrow("PlasmaArrow", &p->gameObject());
        },
        this);
    c.SyringeBunchGot.Subscribe(
        [self](Framework::Poolable* p) {
            CoreUI* ui = self.Get();
            if (!ui || !p) return;
            Engine::Handle<Core> c = ui->core;
            // A med kit is worth pointing at only while the rocket is hurt.
            ui->TakeArrow("MedKitArrow", &p->gameObject(), [c] {
                // Reads the health when asked, not when the bunch appeared, so the answer follows
                // later damage and healing. Without a core or a task it is false.
                const Core* core = c.Get();
                return core && core->rocketTask && core->rocketTask->health < core->GetRocketMaxHealth();
            });
        },
        this);
    // Both kinds of bunch end alike, so one listener body serves both events. The arrow is given
    // back by the same object it was taken for.
    for (Engine::Event<Framework::Poolable*>* returned : {&c.PlasmaBunchReturned, &c.SyringeBunchReturned})
        returned->Subscribe(
            [self](Framework::Poolable* p) {
                if (CoreUI* ui = self.Get(); ui && p) ui->ReturnArrow(&p->gameObject());
            },
            this);
    c.UfoAppeared.Subscribe(
        [self](Ufo* u) {
            if (CoreUI* ui = self.Get(); ui && u) ui->TakeArrow("UfoArrow", &u->gameObject());
        },
        this);
    c.UfoDisappeared.Subscribe(
        [self](Ufo* u) {
            if (CoreUI* ui = self.Get(); ui && u) ui->ReturnArrow(&u->gameObject());
        },
        this);
}

void CoreUI::SetGauge(Engine::Image* gauge, float value) {
    // Holds the value within 0 to 1: 1.3 gives 1 and -0.2 gives 0.
    if (gauge) gauge->fillAmount = value < 0 ? 0 : (value > 1 ? 1 : value);
}

std::string CoreUI::FormatTime(float seconds) {
    // Written as a negated comparison so that NaN, which fails the test, becomes 0 just as a
    // negative time does.
    if (!(seconds >= 0)) seconds = 0;
    // Rounding to whole hundredths before splitting lets a carry reach the seconds and minutes:
    // 59.996 becomes 6000 and reads 1:00.00, not 0:60.00. In the same way 75.5 becomes 7550 and
    // reads 1:15.50.
    const auto hundredths = static_cast<int64_t>(std::floor(seconds * 100 + 0.5f));
    char text[64];
    std::snprintf(text, sizeof text, "%lld:%02lld.%02lld", static_cast<long long>(hundredths / 6000),
                  static_cast<long long>(hundredths / 100 % 60), static_cast<long long>(hundredths % 100));
    return std::string("<sprite=\"Time\" index=0> ") + text;
}

void CoreUI::Core_Sync(Core::RocketTask& task) {
    Core* c = core.Get();
    // Without a core the task's own health serves as the maximum, so the rocket counts as unhurt.
    const float maxHealth = c ? c->GetRocketMaxHealth() : task.health;
    if (rocketHud) {
        rocketHud->Hide();
        rocketHud->Init(task.score, task.health, maxHealth, task.shieldUlta, task.shockWaveUlta, task.forsageUlta,
                        task.bulletUlta, task.slowMotionUlta);
    }
    if (worldRocketHud) {
        // Previous and current health are equal, so the call sets the badge's values without
        // reporting a gain or a loss.
        worldRocketHud->ChangeHealth(task.health, task.health, maxHealth, false);
        worldRocketHud->Hide();
    }
    if (starsProgress) {
        const auto tree = CurrentBalance();
        starsProgress->Init(tree ? tree->starsPercents : std::vector<float>{});
        // Comes after Init, since it sets the maximum, the score and the marks on the bar that
        // Init has just prepared. A maximum of 0 leaves the bar as Init made it.
        if (c && c->maxScore > 0) UpdateProgressBar(task.score, c->maxScore);
    }
    // The gauges are written straight from the task, because the change events tell only of what
    // happens after the sync.
    SetGauge(slowMotionUltaImage, task.slowMotionUlta);
    SetGauge(forsageUltaImage, task.forsageUlta);
    SetGauge(shockWaveUltaImage, task.shockWaveUlta);
    if (timer) timer->SetText(FormatTime(task.time));
    if (playerCard) playerCard->Refresh();
}

void CoreUI::Core_StateChanged(Core::State state) {
    if (state == Core::State::Defeat) {
        // Both calls are toggles, so each is made only when its mode is on; otherwise a defeat
        // would switch the mode on.
        if (customizeMode) ToggleCustomizeMode();
        if (mapMode) ToggleMapMode();
    } else if (state == Core::State::Go) {
        RunStartPrompts();
    }
}

void CoreUI::OnEnabledInStage() {
    HangBadges();
    if (stickRt) {
        const float r = StickRadius();
        // The stick is a square as wide as the diameter, so a radius of 80 gives 160 by 160. A
        // radius of 0 or less leaves the size as it is.
        if (r > 0) stickRt->SetSizeDelta({2 * r, 2 * r});
        // Read again at each enabling, while stickOriginInitial keeps the position found in Awake.
        stickOrigin = stickRt->anchoredPosition();
    }
    // The arrows are returned before the map is cleared; clearing alone would drop the handles and
    // leave the arrows out. A handle that yields null is skipped.
    for (auto& [target, arrow] : sonarArrows)
        if (SonarArrow* a = arrow.Get()) a->Return();
    sonarArrows.clear();
    // Recorded once per object and before UpdateControlsSide is called below, so the kept poses
    // are those the controls had before this method updates their side.
    if (controlsRt && !recorded_) {
        recorded_ = true;
        for (Engine::Transform* child : controlsRt->transform().children()) {
            Pose pose;
            if (auto* rt = child->gameObject().GetComponent<Engine::RectTransform>())
                pose = {rt->anchorMin(), rt->anchorMax(), rt->pivot(), rt->anchoredPosition(), {}};
            // A child without a RectTransform still gets an entry with its scale, so entry i stays
            // matched to child i.
            pose.scale = child->localScale();
            controlsInitPoses_.push_back(pose);
        }
        for (Engine::RectTransform* rt : toFlip) toFlipInitScales_.push_back(rt->transform().localScale());
    }
    if (playerProfile) {
        const auto& record = playerProfile->playerData;
        // A player with no record or a total score of 0 counts as new: the choice comes from the
        // remote setting, or is false without a cloud or its config, and is saved. Once a score
        // exists, later enablings keep the stored choice.
        if (!record || record->totalScore == 0) {
            const Platform::CloudApp* cloud = Platform::CloudApp::Of(world());
            playerProfile->stickOriginEverytimeNew =
                cloud && cloud->remoteConfig && cloud->remoteConfig->GetBoolean("sea_stick_everytime_new");
            if (Player* p = player.Get()) p->SaveCache();
        }
    }
    // Called directly once, because the subscriptions below report only later changes and the
    // settings may have changed while the screen was disabled.
    UpdateStick();
    UpdateControlsSide();
    Engine::Handle<CoreUI> self = this;
    if (Player* p = player.Get()) {
        // Remembers which player was subscribed to, so OnDisabledInStage returns the token to that
        // one even if player points elsewhere by then.
        removeAdsFrom_ = p;
        removeAdsToken_ = p->RemoveAdsChanged.Subscribe([self](bool removed) {
            // The event tells whether ads are removed, ShowRemovedAds takes whether the button is
            // to be shown, hence the negation.
            if (CoreUI* ui = self.Get()) ui->ShowRemovedAds(!removed);
        });
    }
    if (ProfileSettings* s = profileSettings.Get()) {
        stickToken_ = s->StickChanged.Subscribe([self] {
            if (CoreUI* ui = self.Get()) ui->UpdateStick();
        });
        sideToken_ = s->ControlsSideChanged.Subscribe([self] {
            if (CoreUI* ui = self.Get()) ui->UpdateControlsSide();
        });
    }
    StartUpdateCheck();
    if (helpPs) helpPs->Stop(Engine::ParticleSystem::StopBehavior::StopEmittingAndClear);
    if (firstTime) {
        // Cleared at once, so a later enabling does not start the routine again. The hand below
        // differs: it starts at each enabling until the profile marks the tutorial as shown.
        firstTime = false;
        collectPlasma_ = StartRoutine(CollectPlasma_Routine());
    }
    if (playerProfile && !playerProfile->tutorialHudShowed) hand_ = StartRoutine(TutorialHand_Routine());
}

void CoreUI::OnDisabledInStage() {
    // Each enabling subscribes anew, so without this step the listeners would pile up and one
    // event would run them several times.
    if (Player* p = removeAdsFrom_.Get()) p->RemoveAdsChanged.Unsubscribe(removeAdsToken_);
    removeAdsFrom_ = nullptr;
    if (ProfileSettings* s = profileSettings.Get()) {
        s->StickChanged.Unsubscribe(stickToken_);
        s->ControlsSideChanged.Unsubscribe(sideToken_);
    }
}

// ----- RunScreen -----

void CoreUI::Restart() {
    if (pool) pool->ReturnAll();
    // Dropped so that no arrow stays listed for a target of the finished run.
    sonarArrows.clear();
}

void CoreUI::ShowRemovedAds(bool show) {
    if (noAdsButton) noAdsButton->gameObject().SetActive(show);
    if (show && removedAdsPs) removedAdsPs->Play();
}

void CoreUI::UpdateProgressBar(int32_t score, int32_t maxScore) {
    if (startProgressMaxLabel) startProgressMaxLabel->SetText(std::to_string(maxScore));
    if (!starsProgress) return;
    starsProgress->SetMax(static_cast<float>(maxScore));
    starsProgress->Set(static_cast<float>(score), false);
    const Player* p = player.Get();
    const Data::ResultData* best = p ? p->BestResult() : nullptr;
    // Only the field is written here; SetRecord follows so that the bar takes up the new value, as
    // SetUfo does for ufoScore. Having no best result, or no UFO in the balance, counts as 0.
    starsProgress->best = best ? best->score : 0;
    starsProgress->SetRecord();
    const auto tree = CurrentBalance();
    starsProgress->ufoScore = tree && tree->ufo ? tree->ufo->score : 0;
    starsProgress->SetUfo();
}

void CoreUI::HideOnDeath() {
    if (rocketHud) rocketHud->HideOnDeath();
}

void CoreUI::HideRocketHUD() {
    if (rocketHud) rocketHud->Hide();
}

void CoreUI::ShowShieldTimer(float seconds) {
    if (rocketHud) rocketHud->ShowShieldTimer(seconds);
}

void CoreUI::HideShieldTimer() {
    if (rocketHud) rocketHud->HideShieldTimer();
}

void CoreUI::ShowSlowMotionUlta() {
    if (rocketHud) rocketHud->ShowSlowMotionUlta();
}

void CoreUI::MsgToOma(Framework::Poolable* message) {
    if (!message || !oma) return;
    oma->Add(message, false);
    // The message may outlive the queue, so its listener holds a handle. Without the removal the
    // queue would go on listing a message that has already been returned.
    Engine::Handle<OrderedMessagesAdvanced> to = oma;
    message->Returned.Subscribe([to](Framework::Poolable* m) {
        if (OrderedMessagesAdvanced* c = to.Get()) c->Remove(m);
    });
}

void CoreUI::MsgToGlobalOma(Framework::Poolable* message) {
    if (Core* c = core.Get()) c->MsgToGlobalOma(message);
}

void CoreUI::FlyGems(int32_t count, Engine::Vector3 from, float seconds, std::function<void()> arrived) {
    Gems* g = gems.Get();
    const Core* c = core.Get();
    const ActionCamera* camera = c ? c->GetActionCamera() : nullptr;
    if (!g || !gemsFromRt || !camera || !camera->Camera()) {
        // No counter to fly to: the gems count at once.
        if (arrived) arrived();
        return;
    }
    // The world point goes to the screen through the action camera and then into the local space
    // of the marker's parent, where its position is set. If the parent has no RectTransform, the
    // flight starts from where the marker already stands.
    const Engine::Vector3 screen = camera->Camera()->WorldToScreenPoint(from);
    Engine::Transform* parent = gemsFromRt->transform().parent();
    if (auto* parentRt = parent ? parent->gameObject().GetComponent<Engine::RectTransform>() : nullptr)
        gemsFromRt->SetAnchoredPosition(Engine::LocalPointOf(*parentRt, screen.xy()));
    g->Give(count, seconds, std::move(arrived), gemsFromRt);
}

float CoreUI::GetCustomizeOffset() const {
    const Core* c = core.Get();
    const ActionCamera* ac = c ? c->GetActionCamera() : nullptr;
    const Engine::Camera* camera = ac ? ac->Camera() : nullptr;
    if (!camera || !hudWantedRt) return 0;
    // Projects the marker's screen point through the action camera onto the plane at 0 and
    // measures the hit from the camera's own y: a hit at 7 with the camera at 4 gives 3. The
    // result is 0 when the ray does not meet the plane.
    const Engine::Vector2 screen = Engine::ScreenPointOf(*hudWantedRt);
    const auto hit = camera->ScreenPointToPlane(screen, 0);
    return hit ? hit->y - camera->transform().position().y : 0;
}

}  // namespace Velorin
