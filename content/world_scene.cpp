#include "content/world_scene.h"

#include <algorithm>
#include <cstdlib>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/art/art.h"
#include "content/mission_map.h"
#include "content/sprite_sets.h"
#include "engine/file_read.h"
#include "engine/format.h"
#include "engine/game_object.h"
#include "engine/input/input.h"
#include "engine/navigation/nav_agent.h"
#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/resources.h"
#include "engine/routine.h"
#include "engine/world.h"
#include "framework/build.h"
#include "framework/pool.h"
#include "game/data/balance_data.h"
#include "game/progress/balance.h"
#include "game/progress/crypto.h"
#include "game/run/core.h"
#include "game/world/action_camera.h"
#include "game/world/area.h"
#include "game/world/bullet.h"
#include "game/world/entity.h"
#include "game/world/meteor.h"
#include "game/world/meteor_rain.h"
#include "game/world/mission.h"
#include "game/world/nav_mesh.h"
#include "game/world/particle.h"
#include "game/world/particle_belt.h"
#include "game/world/plasma_bunch.h"
#include "game/world/ufo.h"

namespace Content {
namespace {

using Engine::GameObject;
using Engine::PhysicsLayer;
using Engine::Vector2;
using Engine::Vector3;
using Velorin::Core;
using Velorin::MeteorKind;

constexpr float kUfoBackAfter = 8;   // seconds between a UFO's end and the next one
constexpr float kUfoHealthPerHit[] = {12, 25};  // an asteroid or bullet, a meteor-layer object
constexpr int kBunchesOut = 3;
constexpr float kBunchEvery = 5;     // seconds between two new bunches while fewer are out

// The balance the game ships: its readable source in a source tree, else the enciphered asset with the
// key of the build settings beside the assets.
std::shared_ptr<const Velorin::Data::BalanceData> LoadBalance(Engine::World& world) {
    Engine::Resources& resources = world.resources();
    std::optional<std::string> text = resources.LoadText("balance/balance.json");
    std::string error;
    if (!text) {
        // The second source needs a chain of steps: the asset, the settings file, its parsing and
        // the key. If one of them fails, text stays empty and the common error below reports it.
        std::optional<std::string> sealed = resources.LoadText(Velorin::Balance::kShippedAsset);
        Engine::FileRead settings =
            Engine::ReadFile(resources.assetRoot().parent_path() / "config" / "build.json", Build::kMaxSettingsBytes);
        Build build;
        std::optional<Velorin::Crypto> crypto;
        if (sealed && settings.ok() && build.LoadSettings(settings.text, error)) crypto = Velorin::Crypto::FromBuild(build, error);
        if (crypto) text = crypto->AESDecryption(*sealed);
    }
    auto balance = std::make_shared<Velorin::Data::BalanceData>();
    // Loading counts as failed for a missing text and for one that does not parse. The reason may
    // be empty, for instance when no asset was found, and the log line then leaves it out.
    if (!text || !Velorin::Data::FromJson(*text, *balance, error)) {
        Engine::Log::Error("[WorldScene] No readable balance under " + Engine::Quoted(resources.assetRoot().string()) +
                           (error.empty() ? "" : ": " + error));
        return nullptr;
    }
    return balance;
}

// The stand-in for the rocket: it flies towards a point that runs along a figure through the map, around
// the bodies' rings, at a speed that swells and ebbs with a burst now and then; shoots the UFO when it is
// ahead; and reacts to what hits it with the camera's shakes and the hit's effect.
class StandIn : public Engine::Component {
public:
    // Parts of the viewer's own tree.
    std::shared_ptr<Core::RocketTask> task;
    // The pointers here are borrowed. BuildWorldScene fills them before the rocket is switched on,
    // so Update never meets them unset.
    Velorin::Mission* mission = nullptr;
    Velorin::ActionCamera* camera = nullptr;
    Framework::Pool* pool = nullptr;
    Engine::Transform* cameraTarget = nullptr;
    GameObject* ufo = nullptr;
    float bulletSpeed = 18;
    int hits = 0;

    // Kept at length one: speed, steering and the guns' offsets multiply by it directly.
    Vector2 heading{0, 1};
    float speed = 4;

    // Starts again at p, facing the point it will fly to.
    void PlaceAt(Vector2 p) {
        // The place on the ring and the body toured are reset first, because Carrot depends on
        // both and the new heading is taken from it.
        s_ = 0;
        tour_ = 0;
        sinceTour_ = 0;
        heading = (Carrot() - p).Normalized();
        // With the point exactly at p there is no direction to normalise, so the rocket faces up.
        if (heading == Vector2()) heading = {0, 1};
        Move(p);
    }

protected:
    void Update() override {
        float dt = world().time().deltaTime;
        if (dt <= 0) return;
        t_ += dt;
        Vector2 p = transform().position().xy();
        // About ten seconds round each body in turn, then on to the next.
        sinceTour_ += dt;
        // Steps of three mix the order of the bodies, as Carrot takes the number modulo their
        // count: with five bodies the tour goes 0, 3, 1, 4, 2.
        if (sinceTour_ > 10) {
            sinceTour_ = 0;
            tour_ += 3;
        }
        // Pushes the point along the ring until it is at least 4 units ahead of the rocket, so it
        // is never caught. The limit of 200 steps, 4 radians in one frame, ends the loop on a ring
        // too small to offer that distance.
        for (int i = 0; i < 200 && Vector2::Distance(Carrot(), p) < 4; ++i) s_ += 0.02f;
        // The sine moves the wish between 2.3 and 5.3. In the last 3 of every 17 seconds 5 is
        // added, so a burst peaks at up to 10.3.
        float wanted = 3.8f + 1.5f * std::sin(t_ * 0.23f) + (std::fmod(t_, 17.0f) > 14 ? 5.0f : 0.0f);
        // Speed changes by at most 6 per second, so the extra 5 of a burst takes a little over 0.8
        // s to build up.
        speed = Engine::Mathf::MoveTowards(speed, wanted, 6 * dt);
        Vector2 desired = Steer(p);
        float turn = Vector2::SignedAngle(heading, desired);
        // Turns at most 170 degrees per second, about 2.8 degrees in a frame at 60 per second.
        // Normalising again keeps rounding errors from changing the length over time.
        heading = heading.Rotated(std::clamp(turn, -170 * dt, 170 * dt)).Normalized();
        Move(p + heading * speed * dt);
        Shoot(dt);
    }

    void OnTriggerEnter(Engine::Collider& other) override {
        switch (other.layer()) {
            case PhysicsLayer::Meteor: {
                auto* m = other.gameObject().GetComponent<Velorin::Meteor>();
                // An object on this layer without a Meteor component is treated as an ordinary
                // meteor: the stronger shake and the "Explosion" effect.
                bool comet = m && m->Kind() == MeteorKind::Comet;
                camera->Shake(comet ? 1 : 2);
                Show(comet ? "CometExplosion" : m && m->Kind() == MeteorKind::Lightning ? "LightningSparks" : "Explosion",
                     other.transform().position());
                ++hits;
                break;
            }
            case PhysicsLayer::Asteroid:
            case PhysicsLayer::UfoBullet:
                camera->Shake(2);
                Show("Sparks", other.transform().position());
                ++hits;
                break;
            case PhysicsLayer::MineExplosion:
                camera->Shake(1);
                ++hits;
                break;
            // Picking up a kit shows an effect but neither shakes the camera nor counts as a hit.
            case PhysicsLayer::Kit: Show("PickUp", other.transform().position()); break;
            default: break;
        }
    }

private:
    // A point going round the body being toured, between its ring and its outer belt.
    Vector2 Carrot() const {
        // Without bodies the point rests at the map's origin. The list is read on each call, so a
        // new layout takes effect at once.
        const auto& bodies = mission->Entities();
        if (bodies.empty()) return {};
        const Velorin::Entity* body = bodies[static_cast<size_t>(tour_) % bodies.size()];
        float radius = body->ProximityRadius() + 1.6f;
        return body->transform().position().xy() + Vector2::FromAngle(s_ * Engine::kRad2Deg) * radius;
    }

    // Towards the carrot, bent away from every ring it would come near, along the ring's tangent.
    Vector2 Steer(Vector2 p) const {
        Vector2 toCarrot = (Carrot() - p).Normalized();
        Vector2 desired = toCarrot;
        for (const Velorin::Entity* body : mission->Entities()) {
            Vector2 away = p - body->transform().position().xy();
            float d = away.Magnitude();
            // The distance to hold from the body's centre. Bending starts 2.5 further out: a ring
            // of radius 3 gives 4.2 here and an influence from 6.7 inwards.
            float keep = body->ProximityRadius() + 1.2f;
            // Bodies too far away have no say. A distance of zero is skipped because the next line
            // divides by it.
            if (d >= keep + 2.5f || d <= 0) continue;
            Vector2 out = away / d;
            Vector2 tangent{-out.y, out.x};
            // Of the two ways round the ring, takes the one that leads towards the carrot.
            if (Vector2::Dot(tangent, toCarrot) < 0) tangent = -tangent;
            // The weight grows from 0 at the edge of the influence to 1 at the distance to keep:
            // with keep at 4.2 and d at 5.45 it is 1.25 / 2.5 = 0.5.
            float k = std::clamp((keep + 2.5f - d) / 2.5f, 0.0f, 1.0f);
            // Inside the kept distance a push outwards joins the tangent and grows with the depth;
            // one unit too deep, it is as strong as the tangent. Bodies are blended one after
            // another, so a later one at full weight replaces what the earlier ones gave.
            desired = desired * (1 - k) + (tangent + out * std::max(0.0f, keep - d)) * k;
        }
        // If the pulls cancel out there is no direction left, and the present heading is kept.
        return desired.Normalized() == Vector2() ? heading : desired.Normalized();
    }

    void Move(Vector2 p) {
        transform().SetPosition(Vector3(p));
        // The picture points up at angle zero, hence the 90 degrees taken off: a heading of {0, 1}
        // gives 90 - 90 = 0.
        transform().SetAngle(std::atan2(heading.y, heading.x) * Engine::kRad2Deg - 90);
        // The task is how the rest of the map learns of the rocket's motion, so it is updated on
        // every move, including the jump to a new start.
        task->velocity = Vector3(heading * speed);
        task->direction = Vector3(heading);
        // The viewer's camera leans towards a UFO close by, so that the duel stays in the picture.
        Vector2 look = p + heading * 1.5f;
        if (ufo && ufo->activeInHierarchy()) {
            Vector2 to = ufo->transform().position().xy() - p;
            // Shifts the view by 40 percent of the way to the UFO: one 10 units straight ahead
            // moves the target from 1.5 to 5.5 ahead.
            if (to.Magnitude() < 14) look += to * 0.4f;
        }
        cameraTarget->SetPosition(Vector3(look));
    }

    // Two guns, one shot every 0.2 s, while the UFO is out, near and nearly ahead.
    void Shoot(float dt) {
        // Keeps counting down while there is nothing to shoot at, so the first shot at a new
        // target comes without a wait.
        reload_ -= dt;
        if (!ufo || !ufo->activeInHierarchy() || reload_ > 0) return;
        Vector2 to = ufo->transform().position().xy() - transform().position().xy();
        // A dot product of 0.9 allows about 26 degrees to either side of the heading.
        if (to.Magnitude() > 14 || Vector2::Dot(to.Normalized(), heading) < 0.9f) return;
        // Set before the pool is asked, so a pool with no bullet to give is tried again after 0.2
        // s and not in every frame.
        reload_ = 0.2f;
        auto* bullet = pool->Get<Velorin::Bullet>("Bullet");
        if (!bullet) return;
        Vector2 side{-heading.y, heading.x};
        // Flips between -1 and 1 and so picks the side, 0.28 left or right of the axis, for this
        // shot.
        gun_ = -gun_;
        std::shared_ptr<Core::RocketTask> shooter = task;
        bullet->Init(pool, &gameObject(), [shooter] { return shooter->velocity; }, 14,
                     transform().position() + Vector3(side * 0.28f * gun_ + heading * 0.4f), Vector3(heading),
                     bulletSpeed);
    }

    void Show(const char* effect, Vector3 at) {
        // If the pool has no such object, the effect is left out and the flight goes on.
        if (GameObject* go = pool->Get(effect)) go->transform().SetPosition(at);
    }

    // The total time t_ drives just the speed and is not reset by PlaceAt, so the rhythm of bursts
    // runs on across layouts.
    float t_ = 0, s_ = 0, reload_ = 0, gun_ = 1, sinceTour_ = 0;
    int tour_ = 0;
};

// The viewer's own run: layouts on keys, the rains falling, bunches coming, the UFO's comings and goings
// and its shots.
class WorldShow : public Engine::Component {
public:
    // Parts of the viewer's own tree.
    std::shared_ptr<const Velorin::Data::BalanceData> balance;
    Core* core = nullptr;
    Velorin::Mission* mission = nullptr;
    Velorin::NavMesh* navMesh = nullptr;
    Velorin::ActionCamera* camera = nullptr;
    Velorin::Ufo* ufo = nullptr;
    StandIn* standIn = nullptr;
    Framework::Pool* pool = nullptr;
    std::array<Velorin::MeteorRain*, kMissionRainCount> rains{};

    // To be called once, when all fields are filled: each call would subscribe to the UFO's events
    // again, and one hit would then cost health several times.
    void Begin(int shuffle) {
        for (size_t i = 0; i < rains.size(); ++i)
            if (const Velorin::Data::RainData* data = MissionRainData(*balance, i); data && rains[i]) rains[i]->Init(*data);
        ufo->Shoot += [this](Vector3 direction) { FireUfoBullet(direction); };
        // The kind is an index into kUfoHealthPerHit, so 0 costs 12 and 1 costs 25. Each handler
        // gets its own copy of this small function.
        auto hit = [this](int kind) { ufoHealth_ -= kUfoHealthPerHit[kind]; };
        ufo->AsteroidCollided += [hit](Velorin::Particle*, Vector3) { hit(0); };
        ufo->RocketBullet += [hit](Velorin::Bullet*) { hit(0); };
        // These three events share one signature, so a loop over their addresses subscribes the
        // same handler to each.
        for (auto* e : {&ufo->MeteorCollided, &ufo->CometCollided, &ufo->LightningCollided})
            *e += [hit](Velorin::Meteor*, Vector3) { hit(1); };
        Lay(std::max(0, shuffle));
        StartRoutine(Ufo_Routine());
    }

    // Lays layout gen out and starts the try again on it.
    void Lay(int gen) {
        pool->ReturnAll("PlasmaBunch");
        bunches_.clear();
        mission->LoadShuffle(gen, Velorin::TutorialSteps::None);
        mission->RememberInitState();
        mission->Restart();
        navMesh->SetStaticObstacles();
        for (Velorin::MeteorRain* rain : rains) {
            rain->SetFunc("Meteor", [] { return true; });
            // Mines wait for the score at which the UFO comes, while meteors have no condition.
            // The score is read at each call, so the answer can change during the run.
            rain->SetFunc("Mine", [this] { return core->rocketTask->score >= balance->ufo->score; });
        }
        standIn->PlaceAt(mission->GetStartPosition().xy());
        core->maxScore = mission->GetMaxScore();
        camera->Restart();
        camera->SetStartZ();
        camera->SetReturningBack();
        Engine::Log::Info(Engine::Format("[WorldScene] Layout {0}", mission->ShuffleGen()));
    }

protected:
    void Update() override {
        const Engine::Input& input = world().input();
        int layouts = navMesh->GetShuffleConfigsCount();
        // Key 1 is layout 0 and key 3 is layout 2. Keys beyond the number of layouts do nothing.
        for (int k = 0; k < 9 && k < layouts; ++k)
            if (input.GetKeyDown(static_cast<Engine::KeyCode>(static_cast<int>(Engine::KeyCode::Alpha1) + k))) Lay(k);
        // Goes round: after the last layout comes 0 again. The lower bound of 1 keeps the
        // remainder from dividing by zero when there are no layouts.
        if (input.GetKeyDown(Engine::KeyCode::N)) Lay((mission->ShuffleGen() + 1) % std::max(1, layouts));
        if (input.GetKeyDown(Engine::KeyCode::M)) camera->SetMapMode(!camera->mapMode);

        // The viewer joins a run in its middle: every rain is falling and the UFO is out.
        core->rocketTask->score = std::min(9999, static_cast<int>(balance->ufo->score) + Collected());
        for (Velorin::MeteorRain* rain : rains) rain->Play(true);
        KeepBunches(world().time().deltaTime);
        if (ufo->gameObject().activeInHierarchy()) {
            // Health may fall below zero on the last hit, so the share is held at zero. At a full
            // health of 100, five light hits leave 40, a share of 0.4, which is compared with the
            // rocket's own limits for smoke and sparks.
            float f = std::max(0.0f, ufoHealth_) / ufo->Health();
            ufo->ShowSmoke(f < balance->rocket->fireDamageCoef);
            ufo->ShowSparcles(f < balance->rocket->criticalDamageCoef);
        }
    }

private:
    // Counts the belt particles that are switched off, as a taken one is. Counting afresh each
    // time means there is no counter to reset when a layout starts again.
    int Collected() const {
        int taken = 0;
        for (const Velorin::Entity* body : mission->Entities())
            for (const Velorin::PlasmaBelt* belt : body->PlasmaBelts)
                for (const Velorin::Particle* p : belt->particles) taken += p->gameObject().activeSelf() ? 0 : 1;
        return taken;
    }

    void KeepBunches(float dt) {
        // Drops handles whose bunch is gone or was switched off, so that the size below is the
        // number really out.
        std::erase_if(bunches_, [](const Engine::Handle<Velorin::PlasmaBunch>& b) { return !b || !b->gameObject().activeSelf(); });
        sinceBunch_ += dt;
        // The timer runs on while the limit is reached. If a bunch goes after a long wait, its
        // replacement comes at once; it also starts at the full interval, so the first bunch does
        // not wait.
        if (static_cast<int>(bunches_.size()) >= kBunchesOut || sinceBunch_ < kBunchEvery) return;
        sinceBunch_ = 0;
        auto* bunch = pool->Get<Velorin::PlasmaBunch>("PlasmaBunch");
        if (!bunch) return;
        // The place is chosen with the list of bunches already out, before this one joins it.
        bunch->transform().SetPosition(mission->GetBunchNewPosition(*bunch, bunches_));
        bunch->Init(0.3f, -1, {}, camera->Camera());
        bunches_.emplace_back(bunch);
    }

    void FireUfoBullet(Vector3 direction) {
        auto* bullet = pool->Get<Velorin::Bullet>("UfoBullet");
        if (!bullet) return;
        Vector3 at = ufo->transform().position();
        if (GameObject* flash = pool->Get("UfoBulletShoot")) flash->transform().SetPosition(at);
        // A handle and not a pointer, because the bullet may ask for the velocity later; with the
        // agent gone it gets zero.
        Engine::Handle<Engine::NavAgent> agent = navMesh->ufoAgent;
        auto velocity = [agent] { return agent ? Vector3(agent->velocity()) : Vector3(); };
        bullet->Init(pool, &ufo->gameObject(), velocity, navMesh->Agent()->speed(), at, direction,
                     balance->ufo->bulletSpeed);
    }

    // Comes once the score allows, is shot down, comes back.
    Engine::Routine Ufo_Routine() {
        // Runs for as long as the component does, one UFO per round of the loop.
        co_await Engine::Until{[this] { return core->rocketTask->score >= balance->ufo->score; }};
        navMesh->gameObject().SetActive(true);
        while (true) {
            // Refilled before the UFO appears. With the old value, still at or below zero, the
            // wait for its end would pass at once.
            ufoHealth_ = ufo->Health();
            navMesh->Restart();
            co_await Engine::NextFrame{};
            ufo->gameObject().SetActive(true);
            ufo->Restart();
            co_await Engine::NextFrame{};
            ufo->PlayTrail();
            co_await Engine::Until{[this] { return ufoHealth_ <= 0; }};
            // The explosion and the shake take the UFO's position, so they come before it is
            // switched off.
            if (GameObject* boom = pool->Get("Explosion")) boom->transform().SetPosition(ufo->transform().position());
            camera->TryShake(ufo->transform().position(), 1);
            ufo->gameObject().SetActive(false);
            co_await Engine::Seconds{kUfoBackAfter};
        }
    }

    float ufoHealth_ = 0;
    float sinceBunch_ = kBunchEvery;
    std::vector<Engine::Handle<Velorin::PlasmaBunch>> bunches_;
};

// Makes the rocket's picture, flame, trail and collider, but leaves the object inactive; the
// caller adds StandIn, fills its fields and then switches it on.
GameObject* BuildStandIn(Engine::World& world, Engine::Transform& parent) {
    GameObject* go = world.CreateObject("Rocket", &parent, false);
    auto* picture = go->AddComponent<Engine::SpriteRenderer>();
    picture->sprite = Art::Get("Ships", "Rocket");
    if (picture->sprite) {
        Vector2 s = picture->sprite->size();
        // Scales the picture to a height of 1.3 and keeps its proportions: a sprite of 2 by 4
        // becomes 0.65 by 1.3. The lower bound avoids a division by zero.
        picture->size = s * (1.3f / std::max(s.y, 0.01f));
    }
    picture->sortingOrder = 11;
    GameObject* flame = world.CreateObject("Flame", &go->transform());
    // Half a unit below the centre, near the tail of the 1.3 high picture. As a child of the
    // rocket the flame turns with it, and its lower sorting order puts it behind the hull.
    flame->transform().SetLocalPosition({0, -0.55f, 0});
    auto* fire = flame->AddComponent<Engine::SpriteRenderer>();
    fire->sprite = Art::Get("Ships", "Flame");
    fire->size = {0.35f, 0.7f};
    fire->blend = Engine::BlendMode::Additive;
    fire->sortingOrder = 10;
    auto* trail = go->AddComponent<Engine::TrailRenderer>();
    trail->time = 0.9f;
    trail->startWidth = 0.3f;
    trail->minVertexDistance = 0.1f;
    trail->blend = Engine::BlendMode::Additive;
    trail->sortingOrder = 9;
    trail->colorGradient = Engine::Gradient::TwoColors(Engine::Color::FromBytes(120, 230, 255, 200),
                                                       Engine::Color::FromBytes(170, 80, 255, 0));
    // The collider and its layer let the rocket take part in the trigger contacts that StandIn
    // answers.
    go->AddComponent<Engine::CircleCollider>(0.4f)->SetLayer(PhysicsLayer::Rocket);
    return go;
}

}  // namespace

// Returns null when the balance is missing or incomplete, before an object has been created, so
// nothing is left to clean up.
Engine::GameObject* BuildWorldScene(Engine::World& world, int shuffle) {
    auto balance = LoadBalance(world);
    if (!balance) return nullptr;
    // Checked here once, because the code above reads both parts without asking again.
    if (!balance->ufo || !balance->rocket) {
        Engine::Log::Error("[WorldScene] The balance has no \"ufo\" or \"rocket\"");
        return nullptr;
    }
    GameObject* root = world.CreateObject("WorldViewer");
    // Outside a stage nobody injects the "Planets" set: the layout loader finds the scene object of that name.
    BuildSpriteSet(*world.CreateObject("Planets"), "Planets");

    // Created inactive, so that its parts do not start before balance, task and camera target are
    // in place.
    GameObject* coreGo = world.CreateObject("Core", &root->transform(), false);
    auto* core = coreGo->AddComponent<Core>();
    core->balanceData = balance;
    GameObject* map = BuildMissionMap(*coreGo);
    Velorin::ActionCamera* camera = BuildActionCamera(*coreGo);
    core->actionCamera = camera;
    auto* mission = map->GetComponent<Velorin::Mission>();
    auto* navMesh = map->GetComponentInChildren<Velorin::NavMesh>(true);
    auto* ufo = map->GetComponentInChildren<Velorin::Ufo>(true);
    // The list's type is spelled out because the four pointers have different types and share just
    // the base; a plain list in braces would not compile.
    for (Velorin::RichNotified* notified : std::initializer_list<Velorin::RichNotified*>{mission, navMesh, ufo, camera})
        notified->balanceData = balance;
    ufo->core = core;

    GameObject* rocket = BuildStandIn(world, root->transform());
    auto task = std::make_shared<Core::RocketTask>();
    task->rocket = rocket;
    task->health = balance->rocket->health;
    core->rocketTask = task;
    navMesh->rocket = rocket;
    GameObject* cameraTarget = world.CreateObject("CameraTarget", &root->transform());
    camera->target = cameraTarget;

    // Found by position: the pool sits on the first child of the map, so the order in which the
    // map's builder creates its children matters here.
    auto* pool = map->transform().GetChild(0)->gameObject().GetComponent<Framework::Pool>();
    auto* standIn = rocket->AddComponent<StandIn>();
    standIn->task = task;
    standIn->mission = mission;
    standIn->camera = camera;
    standIn->pool = pool;
    standIn->cameraTarget = &cameraTarget->transform();
    standIn->ufo = &ufo->gameObject();
    standIn->bulletSpeed = balance->rocket->bulletSpeed;
    // The wiring of the run is complete at this point. WorldShow is added afterwards and does its
    // setup in Begin, so it needs no such care.
    coreGo->SetActive(true);
    rocket->SetActive(true);
    if (Velorin::Area* area = mission->GetArea()) area->ShowZone(true);

    auto* show = root->AddComponent<WorldShow>();
    show->balance = balance;
    show->core = core;
    show->mission = mission;
    show->navMesh = navMesh;
    show->camera = camera;
    show->ufo = ufo;
    show->standIn = standIn;
    show->pool = pool;
    show->rains = MissionRains(*map);
    core->SetState(Core::State::Go);
    // Tests whether the variable exists, not what it holds, so a value of 0 counts as well.
    if (std::getenv("WD_MAP")) camera->SetMapMode(true);
    show->Begin(shuffle);
    return root;
}

}  // namespace Content
