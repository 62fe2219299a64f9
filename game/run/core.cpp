// The run controller's states, restarts, derived values and messages; the flight step is in
// core_flight.cpp, the contacts in core_contacts.cpp.
#include "game/run/core.h"

#include <algorithm>
#include <cmath>

#include "engine/format.h"
#include "engine/log.h"
#include "engine/navigation/nav_agent.h"
#include "engine/render/sprite_renderer.h"
#include "engine/world.h"
#include "framework/curtain.h"
#include "framework/director.h"
#include "framework/effect.h"
#include "framework/pool.h"
#include "game/app.h"
#include "game/data/balance_data.h"
#include "game/data/player_profile.h"
#include "game/monetization/advertiser.h"
#include "game/progress/player.h"
#include "game/run/cannon_range.h"
#include "game/run/rocket.h"
#include "game/run/skin.h"
#include "game/screens/ordered_messages_advanced.h"
#include "game/world/action_camera.h"
#include "game/world/area.h"
#include "game/world/meteor.h"
#include "game/world/meteor_rain.h"
#include "game/world/mission.h"
#include "game/world/plasma_bunch.h"
#include "game/world/nav_mesh.h"
#include "game/world/shuffle_choice.h"
#include "game/world/shuffle_loader.h"
#include "game/world/ufo.h"
#include "platform/analytics.h"
#include "platform/cloud/cloud_app.h"
#include "platform/cloud/remote_config.h"

namespace Velorin {
namespace {

constexpr int32_t kSkinsFrom = 20;  // offer ids above are skins

// Multipliers of 1 for a skin without its own. A field added to ParamsData needs its 1 here too,
// or it takes its default.
const Data::ParamsData& Unit() {
    static const Data::ParamsData ones{1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    return ones;
}

// The first object of the world carrying T whose object has the tag.
template <class T>
T* FindTagged(const Engine::World& world, const std::string& tag) {
    for (Engine::Transform* root : world.roots())
        for (T* t : root->gameObject().GetComponentsInChildren<T>(true))
            if (t->gameObject().tag == tag) return t;
    return nullptr;
}

}  // namespace

// --- creation and the stage ---

void Core::Awake() {
    // References already set are kept; only empty ones are looked up, inactive objects included. A
    // child named Pool is preferred to any other pool below this object.
    if (!pool)
        if (Engine::Transform* own = transform().Find("Pool")) pool = own->gameObject().GetComponent<Framework::Pool>();
    if (!pool) pool = gameObject().GetComponentInChildren<Framework::Pool>(true);
    if (!mission) mission = gameObject().GetComponentInChildren<Mission>(true);
    if (!rocket) rocket = gameObject().GetComponentInChildren<Rocket>(true);
    if (!actionCamera) actionCamera = gameObject().GetComponentInChildren<ActionCamera>(true);
    if (!ufo) ufo = gameObject().GetComponentInChildren<Ufo>(true);
    // The map's own parts are found here too: they have not been created yet.
    if (!navMesh) navMesh = gameObject().GetComponentInChildren<NavMesh>(true);
    if (!ufoAgent && ufo) ufoAgent = ufo->ufoAgent;
    rains = gameObject().GetComponentsInChildren<MeteorRain>(true);
    AwakeUltas();
    if (rocket) {
        gunGo = rocket->GunGo;
        gunLeftGo = rocket->GunLeftGo;
        gunRightGo = rocket->GunRightGo;
    }

    // The callbacks hold a handle and look the run up at each call, so one raised after the run is
    // gone does nothing.
    Engine::Handle<Core> self = this;
    if (ufo) SubscribeUfo(*ufo);
    if (pool)
        pool->Got.Subscribe([self](Framework::Poolable* p) {
            if (Core* c = self.Get()) c->Pool_Got(p);
        }, this);
    for (MeteorRain* rain : rains) {
        rain->Got.Subscribe([self](Meteor* m) {
            if (Core* c = self.Get()) c->MeteorGot.Invoke(m);
        }, this);
        rain->Returned.Subscribe([self](Framework::Poolable* p) {
            if (Core* c = self.Get()) c->MeteorReturned.Invoke(p);
        }, this);
    }
    if (Engine::NavAgent* agent = ufoAgent.Get()) ufoInitSpeed = agent->speed();
    globalOma = FindTagged<OrderedMessagesAdvanced>(world(), "GlobalOma");
    if (Area* area = gameObject().GetComponentInChildren<Area>(true)) area->ShowZone(false);
    app = world().FindObjectOfType<App>(true);
    curtain = world().FindObjectOfType<Framework::Curtain>(true);
    advertiser = Advertiser::Find(world());
}

// Connects the UFO's events to their handlers. The helper binds a member function to a handle of
// this run and passes the event's arguments straight on, so a handler's parameters must fit its
// event.
void Core::SubscribeUfo(Ufo& u) {
    Engine::Handle<Core> self = this;
    auto to = [self](auto handler) {
        return [self, handler](auto... args) {
            if (Core* c = self.Get()) (c->*handler)(args...);
        };
    };
    u.Shoot.Subscribe(to(&Core::Ufo_Shoot), this);
    u.Crashed.Subscribe(to(&Core::Ufo_Crashed), this);
    u.AsteroidCollided.Subscribe(to(&Core::Ufo_AsteroidCollided), this);
    u.MeteorCollided.Subscribe(to(&Core::Ufo_MeteorCollided), this);
    u.CometCollided.Subscribe(to(&Core::Ufo_CometCollided), this);
    u.LightningCollided.Subscribe(to(&Core::Ufo_LightningCollided), this);
    u.RocketBullet.Subscribe(to(&Core::Ufo_RocketBullet), this);
    u.Shield.Subscribe(to(&Core::Ufo_Shield), this);
}

void Core::InjectDependencies() {
    RichNotified::InjectDependencies();
    const Framework::Director* d = director.Get();
    if (!d) return;
    effects = d->Get<Framework::Pool>("Effects");
    popups = d->Get<Framework::Pool>("Popups");
    messages = d->Get<Framework::Pool>("Messages");
    coreUI = d->Get("CoreUI");
    // Screen() looks through coreUI, so this has to follow its assignment above. A pool or
    // advertiser already set is kept, while the director's curtain replaces the one Awake found.
    if (!uiPool) uiPool = Screen().Pool();
    if (Framework::Curtain* c = d->curtain.Get()) curtain = c;
    if (!advertiser) advertiser = Advertiser::Find(world());
}

// The skin and the rains are set up before Restart, whose switch to Go starts the flight and UFO
// routines. The skin lookup also precedes the subscription, so an Equiped raised by its fallback
// does not reach Player_Equiped.
void Core::OnEnabledInStage() {
    LookUpEquipedSkin();
    ResizeReaper();
    if (Player* p = player.Get()) {
        Engine::Handle<Core> self = this;
        equipedFrom_ = p;
        equipedToken_ = p->Equiped.Subscribe([self](int64_t id) {
            if (Core* c = self.Get()) c->Player_Equiped(id);
        });
    }
    InitRains();
    if (rocket) rocket->BindTrailAndSkin();
    missionId = 1;
    Restart(false);
    BindCannonRange();
    // StopRunRoutines does not end this routine, so it may still be running from before and must
    // not be started twice.
    if (!lightning_.IsRunning()) lightning_ = StartRoutine(Lightning_Routine());
    if (playerProfile && playerProfile->fpsCalculationStep58 > 0)
        AdjustFixedDeltaTime(static_cast<float>(playerProfile->fpsBeforeAdjust));
}

void Core::OnDisabledInStage() {
    // Leaves the player it subscribed to, which need not be the one that player holds now.
    if (Player* p = equipedFrom_.Get()) p->Equiped.Unsubscribe(equipedToken_);
    equipedFrom_ = nullptr;
}

// --- the skin's multipliers ---

void Core::LookUpEquipedSkin() {
    // An equipped id missing from the balance is replaced by the default skin, in the player's
    // saved choice as well. If the default is missing too, the result is an empty offer with only
    // its id set, and the rocket flies without multipliers.
    const Data::BalanceData* b = balanceData.get();
    Player* p = player.Get();
    auto find = [b](int32_t id) -> const Data::OfferData* {
        if (!b) return nullptr;
        for (const Data::OfferData& offer : b->offers)
            if (offer.id == id) return &offer;
        return nullptr;
    };
    int32_t id = p ? p->GetSkinId() : kDefaultSkinId;
    const Data::OfferData* offer = find(id);
    if (!offer && id != kDefaultSkinId) {
        Engine::Log::Error(Engine::Format("[Core] The equipped skin {0} is not in the balance; skin {1} is put on", id,
                                          kDefaultSkinId));
        if (p) {
            p->Equip(kDefaultSkinId);
            p->SaveCache();
        }
        offer = find(kDefaultSkinId);
    }
    if (!offer) {
        Engine::Log::Error(Engine::Format("[Core] The balance has no skin {0}; the rocket flies on plain values", id));
        equipedSkinData = Data::OfferData{};
        equipedSkinData.id = id;
        return;
    }
    equipedSkinData = *offer;
}

// An id of 20 or less is no skin and leaves the multipliers alone: 21 is looked up, 20 is not. A
// skin the balance does not know leaves them too. The reaper is resized in every case.
void Core::Player_Equiped(int64_t id) {
    if (id > kSkinsFrom && balanceData) {
        auto it = std::find_if(balanceData->offers.begin(), balanceData->offers.end(),
                               [id](const Data::OfferData& o) { return o.id == id; });
        if (it != balanceData->offers.end()) equipedSkinData = *it;
        else Engine::Log::Error(Engine::Format("[Core] Skin {0} is not in the balance; the multipliers stay", id));
    }
    ResizeReaper();
}

const Data::ParamsData& Core::Params() const {
    if (equipedSkinData.prms) return *equipedSkinData.prms;
    return Unit();
}

namespace {
const Data::RocketData& RocketOf(const Data::BalanceData* b) {
    static const Data::RocketData none;
    return b && b->rocket ? *b->rocket : none;
}
// A multiplier that divides: one left at 0 (not set) keeps the base rate instead of an infinite one.
float Inverse(float k) { return k > 0 ? 1 / k : 1; }
const Data::UltaSpeedData& UltaSpeedOf(const Data::BalanceData* b) {
    static const Data::UltaSpeedData none;
    return b && b->ultaSpeed ? *b->ultaSpeed : none;
}
}  // namespace

float Core::GetRocketAcceleration() const { return RocketOf(balanceData.get()).acceleration * Params().acceleration; }
float Core::GetRocketMaxSpeed() const { return RocketOf(balanceData.get()).maxSpeed * Params().maxSpeed; }
// The forsage multiplier scales only the gain over plain flight, not the whole value. With a base
// of 10, a forsage value of 30 and the acceleration multiplier at 1, a forsage multiplier of 1
// gives 10 + 20 = 30 and one of 1.5 gives 10 + 30 = 40.
float Core::GetRocketForsageAcceleration() const {
    float a = GetRocketAcceleration();
    return a + (RocketOf(balanceData.get()).forsageAcceleration * Params().acceleration - a) * Params().forsage;
}
float Core::GetRocketForsageMaxSpeed() const {
    float s = GetRocketMaxSpeed();
    return s + (RocketOf(balanceData.get()).forsageMaxSpeed * Params().maxSpeed - s) * Params().forsage;
}
float Core::GetRocketMaxHealth() const { return RocketOf(balanceData.get()).health * Params().health; }
float Core::GetReaperRadius() const { return RocketOf(balanceData.get()).reaperRadius * Params().reaper; }
float Core::GetShieldTime() const { return UltaSpeedOf(balanceData.get()).shieldTime * Params().shield; }
float Core::GetShockWaveRadius() const { return UltaSpeedOf(balanceData.get()).shockWaveRadius * Params().shockWave; }
// A larger multiplier means less spending, so it divides: a base rate of 6 with a multiplier of 2
// gives 3.
float Core::GetSlowMotionWasting() const {
    return UltaSpeedOf(balanceData.get()).slowMotionWasting * Inverse(Params().slowMotion);
}
float Core::GetBulletWasting() const { return UltaSpeedOf(balanceData.get()).bulletWasting * Inverse(Params().bullet); }
float Core::GetAngleAcceleration() const { return RocketOf(balanceData.get()).angleAcceleration; }
float Core::GetMaxAngleSpeed() const { return RocketOf(balanceData.get()).maxAngleSpeed * Params().turn; }

// 0 when the camera, the skin or its sprite is missing, so a caller must not divide by it
// unchecked.
float Core::GetRocketScreenRelativeSize() const {
    const Skin* s = rocket ? rocket->GetSkin() : nullptr;
    if (!actionCamera || !s || !s->SpriteRenderer()) return 0;
    return actionCamera->GetScreenRelativeSize(*s->SpriteRenderer());
}

// --- the rains ---

void Core::InitRains() {
    const Data::BalanceData* b = balanceData.get();
    const Data::MeteorsData* m = b && b->rains && b->rains->meteors ? &*b->rains->meteors : nullptr;
    const Data::KitsData* k = b && b->rains && b->rains->kits ? &*b->rains->kits : nullptr;
    // Two things can be missing from the balance, and both are logged: the whole group, for which
    // data is null, and a single rain in it, for which the optional is empty. A rain the scene
    // lacks is passed over silently. The other rains are set up in each case.
    auto init = [](MeteorRain* rain, const std::optional<Data::RainData>* data, const char* name) {
        if (!rain) return;
        if (!data || !*data) {
            Engine::Log::Error(std::string("[Core] The balance has no rain ") + Engine::Quoted(name));
            return;
        }
        rain->Init(**data);
    };
    init(lightningRain, m ? &m->lightning : nullptr, "lightning");
    init(meteorRain, m ? &m->meteor : nullptr, "meteor");
    init(cometRain, m ? &m->comet : nullptr, "comet");
    init(bulletKitRain, k ? &k->bullet : nullptr, "bullet");
    init(shieldKitRain, k ? &k->shield : nullptr, "shield");
    init(shockWaveKitRain, k ? &k->shockwave : nullptr, "shockwave");
    init(forsageKitRain, k ? &k->forsage : nullptr, "forsage");
    init(slowMotionKitRain, k ? &k->slowMotion : nullptr, "slowMotion");
    init(medKitRain, k ? &k->med : nullptr, "med");
}

// --- restarts and states ---

void Core::Restart(bool) {
    // Brings the stage back to the start of a run and sets it going. Objects still taken from the
    // pools go back first, and the rocket is placed only after a possible reshuffle of the map.
    // SetState comes last because it starts the flight routine, which then finds all of this in
    // place. The argument is not read.
    if (rocketTask) {
        rocketTask->crushedAsteroids = 0;
        rocketTask->annihilatedAsteroids = 0;
        rocketTask->score = 0;
    }
    maxScore = mission ? mission->GetMaxScore() : 0;
    deserting = false;  // the returns below are no desertion
    if (Framework::Pool* m = messages.Get()) m->ReturnAll();
    if (Framework::Pool* e = effects.Get()) e->ReturnAll();
    if (pool) pool->ReturnAll();
    if (mission) mission->Restart();
    Screen().Restart();

    if (actionCamera) {
        actionCamera->Restart();
        actionCamera->SetMapZ();
        actionCamera->SetReturningBack();
    }
    if (cannonRange) cannonRange->Restart();

    // A map without layouts keeps the one it is built with.
    const ShuffleLoader* layouts = mission ? mission->GetNavMesh() : nullptr;
    if (layouts && layouts->GetShuffleConfigsCount() > 0) {
        const int64_t total = ownPlayerData ? ownPlayerData->totalScore : 0;
        // The reshuffle stands before the camera test so that it happens without a camera too.
        // Missing player data counts as a score of 0, a missing balance as an interval of 0.
        if (ReshuffleIfChanged(*mission, total, balanceData ? balanceData->shuffleInterval : 0) && actionCamera) {
            actionCamera->SetStartZ();
            actionCamera->SetReturningBack();
        }
    }

    Screen().ShowRemovedAds(adsWasShown);
    PlaceRocket();
    SetState(State::Go);
}

void Core::PlaceRocket() {
    Engine::Transform* t = RocketTransform();
    if (!t || !mission) return;
    Engine::Vector3 start = mission->GetStartPosition();
    t->SetPosition(start);
    Engine::Vector2 to = (mission->GetToPosition() - start).xy();
    // Angle 0 points the rocket's up along +y while atan2 measures from +x, hence the 90: a goal
    // straight above gives 90 - 90 = 0, one to the right 0 - 90 = -90. When the two positions
    // nearly coincide there is no direction to take, and the old angle stays.
    if (to.SqrMagnitude() > 1e-12f) t->SetAngle(std::atan2(to.y, to.x) * Engine::kRad2Deg - 90);
    UpdatePivotAndCameraTarget();
}

// The old flight and UFO routines end before the new state's actions start theirs. Setting the
// state it already has is not filtered out, and Restart relies on that: Go after Go begins a fresh
// flight.
void Core::SetState(State value) {
    state = value;
    StopRunRoutines();
    StateActions();
}

void Core::StateActions() {
    Engine::Log::Info("Core.State: " + std::string(ToString(state)));
    if (Area* area = GetArea()) area->ForceContains();
    // Subscribers hear of the state before its own actions run; on a Go set through SetState no
    // flight routine exists yet.
    StateChanged.Invoke(state);
    if (state == State::Defeat) Defeat();
    if (state != State::Go) return;
    LoadAdvertIfNeeded();
    plasma_earned_wave_enabled = RemoteFlag("plasma_earned_wave_enabled");
    // Without its rocket (a scene that shows the world alone) there is no run to fly.
    if (!rocket || !gameObject().activeInHierarchy()) return;
    ufoCycle_ = StartRoutine(UfoCycle_Routine());
    flight_ = StartRoutine(Flight_Routine());
}

// Ends what belongs to a single Go; the lightning and video routines are left alone here.
void Core::StopRunRoutines() {
    StopRoutine(flight_);
    StopRoutine(ufoCycle_);
    StopSuperReaper();
}

// Only the routines end: the state stays as it was and StateChanged is not raised.
void Core::Quit(bool) { StopRunRoutines(); }

// --- what follows the rocket ---

Engine::Transform* Core::RocketTransform() const { return rocket ? &rocket->transform() : nullptr; }

float Core::SkinScale() const {
    const Skin* s = rocket ? rocket->GetSkin() : nullptr;
    return s ? s->GetScaleFactor() : 1;
}

// Both points lie on the rocket's axis, measured from its position in parts of its size: a
// coefficient of 0.5 is the position itself. With a size of 4 and a coefficient of 0.75 the point
// lies 4 * 0.25 = 1 unit ahead along up.
void Core::UpdatePivotAndCameraTarget() {
    Engine::Transform* t = RocketTransform();
    if (!t) return;
    const Data::RocketData& r = RocketOf(balanceData.get());
    Engine::Vector3 p = t->position();
    Engine::Vector3 u(t->up());
    float l = rocket->Size().x;
    if (Engine::GameObject* pivot = rocketPivot.Get()) pivot->transform().SetPosition(p + u * l * (r.pivotCoef - 0.5f));
    if (Engine::GameObject* target = cameraTarget.Get()) {
        Engine::Vector3 at = p + u * l * (r.camCoef - 0.5f);
        // These shifts follow the world's y whichever way the rocket points, and they move only
        // the camera target, not the pivot.
        if (customizeCameraOffset) at.y -= Screen().GetCustomizeOffset();
        if (killedForVideo) at.y -= 5;
        target->transform().SetPosition(at);
    }
}

// --- messages, effects and the screen ---

RunScreen& Core::Screen() const {
    // The lookup runs at each call and so follows a replaced coreUI. Without a RunScreen on that
    // object the fallback screen is returned, so callers need no null check.
    if (Engine::GameObject* ui = coreUI.Get())
        for (const auto& c : ui->components())
            if (auto* screen = dynamic_cast<RunScreen*>(c.get())) return *screen;
    return loggedScreen_;
}

// Without a column of its own the run hands the message to the screen, even a null one; with a
// column, null is ignored. The column drops the message when it returns to its pool, through a
// handle because the column may be gone by then.
void Core::MsgToOma(Framework::Poolable* message) {
    OrderedMessagesAdvanced* column = oma.Get();
    if (!column) {
        Screen().MsgToOma(message);
        return;
    }
    if (!message) return;
    column->Add(message, false);
    Engine::Handle<OrderedMessagesAdvanced> to = column;
    message->Returned.Subscribe([to](Framework::Poolable* m) {
        if (OrderedMessagesAdvanced* c = to.Get()) c->Remove(m);
    });
}

// Unlike MsgToOma this has no screen to fall back on: without a column the message is only logged.
// Null is tested first because that log line reads the message's name.
void Core::MsgToGlobalOma(Framework::Poolable* message) {
    if (!message) return;
    OrderedMessagesAdvanced* column = globalOma.Get();
    if (!column) {
        Engine::Log::Debug("[Core] (no global message column) " + Engine::Quoted(message->gameObject().name()));
        return;
    }
    column->Add(message, false);
    Engine::Handle<OrderedMessagesAdvanced> held = column;
    message->Returned.Subscribe([held](Framework::Poolable* p) {
        if (OrderedMessagesAdvanced* c = held.Get()) c->Remove(p);
    });
}

// Null when there is no pool or it gives no such effect, so a caller that goes on to use the
// effect must check. Position and scale are set at each take because a pooled effect may still
// carry those of its last use.
Framework::Effect* Core::TakeEffect(std::string_view name, Engine::Vector3 at, float scale) {
    if (!pool) return nullptr;
    auto* effect = pool->Get<Framework::Effect>(name);
    if (!effect) return nullptr;
    effect->transform().SetPosition(at);
    effect->transform().SetLocalScale({scale, scale, scale});
    return effect;
}

Framework::Poolable* Core::TakeMessage(std::string_view name) {
    Framework::Pool* m = messages.Get();
    if (!m) {
        Engine::Log::Debug("[Core] (no messages) " + Engine::Quoted(name));
        return nullptr;
    }
    Engine::GameObject* go = m->Get(name);
    return go ? go->GetComponent<Framework::Poolable>() : nullptr;
}

void Core::ReturnMessages(std::string_view name) {
    Framework::Pool* m = messages.Get();
    // A name the pool has no family for is skipped before the pool is asked to return it.
    if (m && m->familyByName.count(name)) m->ReturnAll(name);
}

bool Core::EffectOut(std::string_view name) const {
    return pool && pool->familyByName.count(name) && pool->IsGot(name);
}

void Core::Vibrate(int32_t amplitude) const {
    if (!playerProfile || !playerProfile->vibrationOn) return;
    Engine::Log::Debug(Engine::Format("[Core] (no vibrator) {0} ms at {1}", vibrationDuration, amplitude));
}

void Core::LogEvent(const std::string& name, const std::string& key, const std::string& value) const {
    Platform::Analytics::Parameters parameters;
    if (!key.empty()) parameters.emplace_back(key, value);
    Platform::LogEvent(world(), name, parameters);
}

// A flag reads as false when the cloud or its remote configuration is absent, so what depends on
// it stays off.
bool Core::RemoteFlag(const std::string& key) const {
    const Platform::CloudApp* cloud = Platform::CloudApp::Of(world());
    return cloud && cloud->remoteConfig && cloud->remoteConfig->GetBoolean(key);
}

// --- development tools ---

void Core::StartVideoMode() {
    // From here on UpdatePivotAndCameraTarget lowers the camera target by 5. A repeated call
    // starts no second routine while one is running.
    killedForVideo = true;
    if (rocketTask) {
        SetSlowMotionUlta(1);
        UseSlowMotionUlta(false);
    }
    if (!video_.IsRunning() && gameObject().activeInHierarchy()) video_ = StartRoutine(VideoMode_Routine());
}

Engine::Routine Core::VideoMode_Routine() {
    static const char* const kBlasts[] = {"SilentExplosion", "LightningExplosion", "GreenBodyExplosion"};
    Engine::Random& random = world().random();
    for (;;) {
        // The wait heads the loop so that a pass without a rocket goes through it too, instead of
        // spinning without end.
        co_await Engine::Seconds{random.Range(0.2f, 0.4f)};
        Engine::Transform* t = RocketTransform();
        if (!t) continue;
        const char* name = kBlasts[random.Range(0, 3)];
        Engine::Vector3 at = t->position() + Engine::Vector3(random.Direction() * random.Range(16.0f, 20.0f));
        TakeEffect(name, at);
    }
}

// --- unchanged from the world's seam ---

Engine::Vector3 Core::GetRocketVelocity() const { return rocketTask ? rocketTask->velocity : Engine::Vector3(); }

Area* Core::GetArea() const { return mission ? mission->GetArea() : nullptr; }

bool Core::IsDirectorPaused() const {
    // The run's own director goes first, then the world's; with neither the game counts as not
    // paused.
    const Framework::Director* d = director ? director.Get() : Framework::Director::Of(world());
    return d && d->InPause();
}

std::string_view Core::ToString(State value) {
    switch (value) {
        case State::Undefined: return "Undefined";
        case State::Go: return "Go";
        case State::Defeat: return "Defeat";
        case State::Victory: return "Victory";
    }
    // Reached only by a value outside the named states. The switch has no default, so a compiler
    // can warn of a state added without a name.
    return "Undefined";
}

}  // namespace Velorin
