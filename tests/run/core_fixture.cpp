/*
 * Builds a small playable scene in code and brings it up for the run tests. The constructor
 * creates the balance, the player, the director and the message pool, then an inactive Core object
 * that carries the run pool, the map, the rocket and the camera. While that branch is inactive a
 * test can still alter the balance, add effects or add the UFO. Start() then injects the
 * components under Core, activates the branch and steps frames until a run exists. The pools refer
 * to templates owned by the fixture, so the templates have to outlive the objects of the world.
 */
#include "core_fixture.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/synth.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/ui/rect_transform.h"
#include "game/progress/balance.h"
#include "game/world/action_camera.h"
#include "game/world/free_zones.h"
#include "engine/navigation/nav_agent.h"
#include "game/world/bullet.h"
#include "game/world/mine_explosion_effect.h"
#include "game/world/nav_mesh.h"
#include "game/world/plasma_bunch.h"

namespace RunTest {

using namespace Velorin;
using Engine::GameObject;
using Engine::PhysicsLayer;

// Returns a fresh tree by value, so a test that edits its copy cannot affect the next one. The
// tests state expected results worked out from these numbers, so changing one here means
// revisiting their arithmetic.
Data::BalanceData TestTree() {
    Data::BalanceData b;
    Data::RocketData r;
    r.health = 100;
    r.reaperRadius = 1.5f;
    r.maxSpeedSmoothTime = 1;
    r.maxSpeed = 8;
    r.forsageMaxSpeed = 14;
    r.acceleration = 10;
    r.forsageAcceleration = 20;
    r.maxAngleSpeed = 200;
    r.angleAcceleration = 1000;
    r.camCoef = 0.8f;
    r.pivotCoef = 0.3f;
    r.bulletDamage = 10;
    r.ultaDamage = 30;
    r.doubleClick = 0.3f;
    r.criticalDamageCoef = 0.2f;
    r.fireDamageCoef = 0.5f;
    b.rocket = r;
    Data::UltaSpeedData u;
    u.forsage = 0.01f;
    u.forsageRecharge = 0.02f;
    u.forsageWasting = 0.5f;
    u.slowMotion = 0.01f;
    u.slowMotionWasting = 0.2f;
    u.syringe = 12;
    u.plasmaWasting = 0.05f;
    b.ultaSpeed = u;
    b.damage = Data::DamageData{20, 30, 15};
    Data::UfoData ufo;
    ufo.bulletDamage = 7;
    ufo.score = 1000;  // no UFO unless a test brings one
    ufo.timeInterval = 5;
    ufo.gems = 5;
    b.ufo = ufo;
    b.fixedDelta = Data::FixedDelta{0.01f, 0.03f, 20, 60};
    b.optimization = Data::Optimization{10, 0};
    b.bunchesCount = 3;
    // With three layouts, a total score of 250 gives 250 / 100 = 2, and 300 gives 3, which wraps
    // to layout 0.
    b.shuffleInterval = 100;
    b.syringe = Data::Syringe{0.5f, 8};
    // Multipliers of 1 leave the balance as it is, so skin 21 shows the plain values, such as a
    // maximum health of 100 * 1.
    Data::ParamsData ones{1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    // The uneven factors make a missing multiplier visible: health becomes 100 * 2 = 200 and
    // maximum speed 8 * 0.5 = 4.
    Data::ParamsData tank{2, 0.5f, 0.5f, 0.5f, 1, 1, 1, 2, 1, 1};
    // Offers 1 and 2 are trails and carry no multipliers; 21 and 22 are skins and do. They match
    // the pool families Trail_1, Trail_2, Skin_1 and Skin_2 made in BuildRocket, so a new offer
    // here needs its template there.
    b.offers = {{1, 0, 1, false, std::nullopt}, {2, 10, 1, false, std::nullopt},
                {21, 0, 1, false, ones},          {22, 10, 1, false, tank}};
    return b;
}

namespace {

// Skin is added last, so the sprite, the collider and the anchor already exist when it arrives.
void BuildSkin(GameObject& go, float height) {
    auto* sprite = go.AddComponent<Engine::SpriteRenderer>();
    sprite->size = {1, height};
    go.AddComponent<Engine::CircleCollider>(0.4f);
    // Half the height down from the centre is the tail of the sprite: -0.95 for a height of 1.9,
    // -1.9 for 3.8.
    go.world().CreateObject("TrailAnchor", &go.transform())->transform().SetLocalPosition({0, -height / 2, 0});
    go.AddComponent<Skin>();
}

void BuildTrail(GameObject& go) {
    go.AddComponent<Engine::TrailRenderer>();
    for (const char* name : {"Thrust", "Forsage"}) {
        GameObject* child = go.world().CreateObject(name, &go.transform());
        // The particles stay off until something plays them, so an idle trail shows neither thrust
        // nor forsage.
        child->AddComponent<Engine::ParticleSystem>()->playOnAwake = false;
        auto* sound = child->AddComponent<Engine::AudioSource>();
        sound->loop = true;
        // The generator returns 0 for each sample, so the source has a real clip to loop but makes
        // no sound.
        sound->clip = Engine::Synth::Render(name, 0.1f, [](float) { return 0.0f; });
    }
    go.AddComponent<Trail>();
}

// Builds a ring of particles on the unit circle, inside the bunch's own collider of 1.5.
void BuildBunch(GameObject& go) {
    go.AddComponent<Engine::SpriteRenderer>();
    go.AddComponent<Engine::CircleCollider>(1.5f);
    for (int i = 0; i < 20; ++i) {
        GameObject* p = go.world().CreateObject(std::to_string(i + 1), &go.transform());
        // Twenty steps of 18 degrees make 360, so the ring closes without a gap or an overlap; a
        // different particle count needs a different step.
        p->transform().SetLocalPosition(Engine::Vector3(Engine::Vector2::FromAngle(18.0f * i)));
        p->AddComponent<Engine::SpriteRenderer>();
        p->AddComponent<Engine::CircleCollider>(0.2f);
        p->AddComponent<PlasmaParticle>();
    }
    // The count must agree with the number of particles created by the loop above.
    go.AddComponent<PlasmaBunch>()->count = 20;
}

}  // namespace

// Appending to a deque leaves references to its existing elements valid, so the address a pool
// config takes from the result survives later calls. A vector could move the templates when it
// grows and leave those pointers dangling.
Engine::Template& CoreFixture::Keep(Engine::Template t) {
    templates.push_back(std::move(t));
    return templates.back();
}

void CoreFixture::AddEffect(const std::string& name, float life, std::vector<Framework::Effect::Event> events) {
    // The pool sits under the inactive Core object, so this holds from the constructor until
    // Start() activates that branch.
    VELORIN_ASSERT(!pool->gameObject().activeInHierarchy(), "effects are added before Start");
    // The builder is stored in the template and outlives this call, so it captures the life and
    // the events by value; a reference to either parameter would dangle.
    Engine::Template& t = Keep({name, true, [life, events](GameObject& go) {
                                    auto* e = go.AddComponent<Framework::Effect>();
                                    e->minLifeTime = life;
                                    e->events = events;
                                }});
    pool->objectsConfigs.push_back({name, &t, 1, true});
}

CoreFixture::CoreFixture() {
    world.time().fixedDeltaTime = static_cast<float>(kFrame);
    world.screen().width = 400;
    world.screen().height = 800;
    // The balance service and the fixture share one tree, so an edit through Tree() reaches the
    // service without being assigned again.
    tree = std::make_shared<Data::BalanceData>(TestTree());
    pw.balance->balanceData = tree;
    player = pw.MakePlayer();

    GameObject* directorGo = world.CreateObject("Director");
    director = directorGo->AddComponent<Framework::Director>();
    // Created inactive and switched on after the loop, so the pool does not become active before
    // its configs are in place.
    GameObject* messagesGo = world.CreateObject("Messages", nullptr, false);
    messages = messagesGo->AddComponent<Framework::Pool>();
    for (auto [name, life] : {std::pair{"Desertion", 3.0f}, std::pair{"OutOfFuel", 1.0f}, std::pair{"Me", 1.0f}}) {
        // The init capture is needed because C++17 does not let a lambda capture a structured
        // binding by its plain name.
        Engine::Template& t = Keep({name, true, [life = life](GameObject& go) {
                                        go.AddComponent<Engine::RectTransform>()->SetSizeDelta({300, 60});
                                        go.AddComponent<Framework::Effect>()->minLifeTime = life;
                                    }});
        messages->objectsConfigs.push_back({name, &t, 1, true});
    }
    messagesGo->SetActive(true);
    auto scene = std::make_unique<Framework::Director::Scene>();
    scene->SetObject("Balance", &pw.balance->gameObject());
    scene->SetObject("Player", &player->gameObject());
    scene->SetObject("Messages", messagesGo);
    // Ownership of the scene passes to the director here, so its objects are registered
    // beforehand; the local pointer is empty afterwards.
    director->scenes.emplace_back("System", std::move(scene));

    // Being inactive, this root keeps the whole run branch inactive in the hierarchy while it is
    // assembled, whatever the state of the children themselves.
    GameObject* coreGo = world.CreateObject("Core", nullptr, false);
    core = coreGo->AddComponent<Core>();
    pool = world.CreateObject("Pool", &coreGo->transform())->AddComponent<Framework::Pool>();
    // The event can carry a null instance, which is skipped. The handler writes to a member of the
    // fixture, so it must not fire once the fixture is gone.
    pool->Got.Subscribe([this](Framework::Poolable* p) {
        if (p) taken.push_back(p->gameObject().name());
    });
    // Raises "YouLose" halfway through its life of one second; the tests of the rocket's death
    // time their waits by that 0.5.
    AddEffect("RocketExplosion", 1.0f, {{"YouLose", 0.5f}});
    AddEffect("Paralysed", 2.0f);
    AddEffect("UfoParalysed", 2.0f);
    for (const char* name : {"PlasmaEarned", "PlasmaEarnedWithoutWave", "AsteroidExplosion", "MeteorExplosion",
                             "LightningExplosion", "MineExplosionAnnihilation", "UltaShieldAnnihilation",
                             "GreenBodyExplosion", "LaserBodyExplosion", "UfoBulletShoot", "Lightning", "UltaShield",
                             "UltaSlowMotion", "UltaSlowMotionEnded"})
        AddEffect(name, 0.2f);
    Engine::Template& bunch = Keep({"PlasmaBunch", true, BuildBunch});
    pool->objectsConfigs.push_back({"PlasmaBunch", &bunch, 3, true});
    // Built by hand rather than through AddEffect, because the blast also needs a collider on its
    // own layer and its damage and radius values.
    Engine::Template& blast = Keep({"MineExplosion", true, [](GameObject& go) {
                                        go.AddComponent<Engine::CircleCollider>(2.0f)->SetLayer(PhysicsLayer::MineExplosion);
                                        auto* e = go.AddComponent<MineExplosionEffect>();
                                        e->damage = 40;
                                        e->maxRadius = 4;
                                    }});
    pool->objectsConfigs.push_back({"MineExplosion", &blast, 1, true});

    BuildMap(coreGo->transform());
    BuildRocket(coreGo->transform());

    GameObject* cameraGo = world.CreateObject("ActionCamera", &coreGo->transform());
    cameraGo->AddComponent<Engine::Camera>();
    auto* camera = cameraGo->AddComponent<ActionCamera>();
    cameraTarget = world.CreateObject("CameraTarget", &coreGo->transform());
    pivot = world.CreateObject("RocketPivot", &coreGo->transform());
    // The core moves this object along with the rocket and the camera has it as its target, so
    // both must point to the same one.
    camera->target = cameraTarget;
    core->cameraTarget = cameraTarget;
    core->rocketPivot = pivot;
}

// Builds the map bottom up: children come before the FreeZones, Entity and Mission components of
// their parents, so those components are added to finished branches.
void CoreFixture::BuildMap(Engine::Transform& parent) {
    GameObject* missionGo = world.CreateObject("Mission", &parent);
    GameObject* areaGo = world.CreateObject("Area", &missionGo->transform());
    areaGo->AddComponent<Engine::CapsuleCollider>(30.0f, 60.0f);
    area = areaGo->AddComponent<Area>();
    GameObject* zones = world.CreateObject("FreeZones", &missionGo->transform());
    GameObject* zone = world.CreateObject("Start", &zones->transform());
    zone->transform().SetPosition({0, -10, 0});
    // A radius of 0 shrinks the zone to a single point, which pins the start of the run to (0,
    // -10) and makes the expected angle exact.
    zone->AddComponent<Engine::CircleCollider>(0.0f);
    zones->AddComponent<FreeZones>();
    GameObject* to = world.CreateObject("To", &missionGo->transform());
    to->transform().SetPosition({10, 0, 0});
    GameObject* bunches = world.CreateObject("Bunches", &missionGo->transform());
    auto* bunchesCircle = bunches->AddComponent<Engine::CircleCollider>(25.0f);
    // Disabled because the circle serves as an area for the mission, which receives it below, and
    // not as something to collide with.
    bunchesCircle->SetEnabled(false);

    GameObject* planetGo = world.CreateObject("Planet", &missionGo->transform());
    planetGo->transform().SetPosition({-12, 0, 0});
    // Both children get the same 0.5 collider and differ by layer; the sizes that tell them apart
    // are given to the Entity below, 1 for the body and 3 for the proximity.
    for (auto [name, layer] : {std::pair{"Body", PhysicsLayer::Body}, std::pair{"Proximity", PhysicsLayer::Proximity}}) {
        GameObject* c = world.CreateObject(name, &planetGo->transform());
        c->AddComponent<Engine::CircleCollider>(0.5f)->SetLayer(layer);
        c->AddComponent<Engine::SpriteRenderer>();
    }
    GameObject* beltGo = world.CreateObject("Plasma", &planetGo->transform());
    for (int i = 0; i < 10; ++i) {
        GameObject* p = world.CreateObject(std::to_string(i + 1), &beltGo->transform());
        // Ten steps of 36 degrees close the circle at a distance of 5. The belt's count and radius
        // set below repeat these numbers and have to change with them.
        p->transform().SetLocalPosition(Engine::Vector3(Engine::Vector2::FromAngle(36.0f * i) * 5));
        p->AddComponent<Engine::SpriteRenderer>();
        p->AddComponent<Engine::CircleCollider>(0.2f);
        p->AddComponent<PlasmaParticle>();
    }
    plasma = beltGo->AddComponent<PlasmaBelt>();
    plasma->count = 10;
    plasma->radius = 5;
    planet = planetGo->AddComponent<Entity>();
    planet->bodyRadius = 1;
    planet->proximityRadius = 3;
    // A straight line from (-1, -1) to (2, 2), so the curve returns its own argument: 0.5 gives
    // 0.5.
    planet->gravityCurve = Engine::AnimationCurve::Linear(-1, -1, 2, 2);

    mission = missionGo->AddComponent<Mission>();
    mission->to = to;
    mission->bunchesAreaCollider = bunchesCircle;
}

// Skins and trails are pool families instead of fixed children, so the rocket can be given another
// look by name.
void CoreFixture::BuildRocket(Engine::Transform& parent) {
    GameObject* rocketGo = world.CreateObject("Rocket", &parent);
    rocket = rocketGo->AddComponent<Rocket>();
    GameObject* smoke = world.CreateObject("Smoke", &rocketGo->transform());
    rocket->smokePs = smoke->AddComponent<Engine::ParticleSystem>();
    rocket->smokePs->playOnAwake = false;
    GameObject* sparks = world.CreateObject("Sparcles", &rocketGo->transform());
    rocket->sparclesPs = sparks->AddComponent<Engine::ParticleSystem>();
    rocket->sparclesPs->playOnAwake = false;

    rocket->skins = world.CreateObject("Skins", &rocketGo->transform())->AddComponent<Framework::Pool>();
    // The second skin is exactly twice as tall as the first, which tells the two apart by size as
    // well as by name.
    for (auto [n, height] : {std::pair{1, 1.9f}, std::pair{2, 3.8f}}) {
        std::string name = "Skin_" + std::to_string(n);
        Engine::Template& t = Keep({name, true, [height = height](GameObject& go) { BuildSkin(go, height); }});
        rocket->skins->objectsConfigs.push_back({name, &t, 1, false});
    }
    rocket->trails = world.CreateObject("Trails", &rocketGo->transform())->AddComponent<Framework::Pool>();
    for (int n : {1, 2}) {
        std::string name = "Trail_" + std::to_string(n);
        Engine::Template& t = Keep({name, true, BuildTrail});
        rocket->trails->objectsConfigs.push_back({name, &t, 1, false});
    }
}

// Relies on the mission, core, rocket and pool made by the constructor. It changes the balance and
// adds to the run pool, so it belongs before Start().
void CoreFixture::AddUfo() {
    Engine::NavSurface surface;
    surface.size = 120;
    navigation = std::make_unique<Engine::Navigation>(world, surface);
    Data::UfoData& u = *Tree().ufo;
    // Replaces the 1000 set in TestTree, which kept the UFO out of ordinary tests.
    u.score = 5;
    u.speed = 6;
    u.stopingDistance = 3;
    u.acceleration = 10;
    u.stopingAcceleration = 20;
    u.bulletSpeed = 12;
    u.shoot = Data::UfoShootData{"100,100", "0,0", 0};  // it never shoots by itself

    GameObject* navGo = world.CreateObject("Navigation", &mission->transform());
    auto* nav = navGo->AddComponent<NavMesh>();
    GameObject* agentGo = world.CreateObject("UfoAgent", &navGo->transform());
    ufoAgent = agentGo->AddComponent<Engine::NavAgent>();
    // The UFO hangs under the core and the NavMesh under the mission, so the search in Start()
    // reaches both.
    GameObject* ufoGo = world.CreateObject("Ufo", &core->transform());
    ufoGo->AddComponent<Engine::SpriteRenderer>()->size = {2, 1};
    ufoGo->AddComponent<Engine::CircleCollider>(0.8f)->SetLayer(PhysicsLayer::Ufo);
    ufo = ufoGo->AddComponent<Ufo>();
    ufo->health = 50;
    ufo->ufoAgent = ufoAgent;
    nav->rocket = &rocket->gameObject();
    nav->ufo = ufoGo;
    // The UFO and the NavMesh are given the same agent, so the two work on one path.
    nav->ufoAgent = ufoAgent;
    nav->radius = 40;

    Engine::Template& syringes = Keep({"SyringeBunch", true, [](GameObject& go) {
                                           go.AddComponent<Engine::SpriteRenderer>();
                                           go.AddComponent<Engine::CircleCollider>(1.0f);
                                           GameObject* p = go.world().CreateObject("1", &go.transform());
                                           p->AddComponent<Engine::CircleCollider>(0.2f);
                                           p->AddComponent<SyringeParticle>();
                                           // One particle, so a count of 1; the same bunch
                                           // component as in BuildBunch carries a syringe here.
                                           go.AddComponent<PlasmaBunch>()->count = 1;
                                       }});
    pool->objectsConfigs.push_back({"SyringeBunch", &syringes, 1, true});
    Engine::Template& bullet = Keep({"UfoBullet", true, [](GameObject& go) {
                                         go.AddComponent<Engine::CircleCollider>(0.1f)->SetLayer(PhysicsLayer::UfoBullet);
                                         go.AddComponent<Bullet>();
                                     }});
    pool->objectsConfigs.push_back({"UfoBullet", &bullet, 1, true});
}

// Members are destroyed in reverse order, so the templates, the navigation and the physics would
// go before the world inside pw. Emptying the world first means its objects are destroyed while
// these still exist.
CoreFixture::~CoreFixture() { world.DestroyAll(); }

void CoreFixture::Start() {
    GameObject& coreGo = core->gameObject();
    // The flag includes inactive objects; without it the search would miss the components, since
    // the whole branch is still inactive.
    auto loadables = coreGo.GetComponentsInChildren<Framework::Director::Notified>(true);
    // Each phase finishes for all components before the next begins, so during injection a
    // component can count on the others having had Init.
    for (auto* n : loadables) n->Init(director);
    for (auto* n : loadables) n->InjectDependencies();
    // Activation falls between injection and the stage notice: components wake with their
    // dependencies set, and OnEnabledInStage finds them active.
    coreGo.SetActive(true);
    for (auto* n : loadables) n->OnEnabledInStage();
    Frames(3);
    // Task() dereferences this pointer without a check, so its presence is established here.
    ASSERT_TRUE(core->GetRocketTask()) << "the run has begun";
}

// An unknown family counts as 0, the same as a known one with no busy instance, so a test
// expecting 0 should be sure of the name.
int CoreFixture::Busy(const std::string& family) const {
    auto it = pool->familyByName.find(family);
    if (it == pool->familyByName.end()) return 0;
    int n = 0;
    for (const auto* instance : it->second.list) n += instance->IsBusy() ? 1 : 0;
    return n;
}

// The frame that follows the move also runs the game, so a flying rocket may end slightly away
// from the given point; at speed 3 that is about 3 / 60 = 0.05.
void CoreFixture::PlaceRocket(Engine::Vector2 at) {
    rocket->transform().SetPosition(Engine::Vector3(at));
    Frames();
}

}  // namespace RunTest
