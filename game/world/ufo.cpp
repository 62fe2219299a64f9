/*
 * Turns the distance to the rocket into behaviour. Each frame Update measures it, starts or stops
 * the one shooting routine and picks the navigation agent's acceleration. Restart supplies the
 * numbers that the routine and the agent work with; until it has run, the field defaults apply.
 * References are found in Awake and InjectDependencies, and the other methods check them for null
 * before use. Shots and contacts leave only as events, so nothing here changes health or the
 * objects that were touched.
 */
#include "game/world/ufo.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/format.h"
#include "engine/log.h"
#include "engine/navigation/nav_agent.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"  // the flagpole's header holds a camera handle
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/world.h"
#include "framework/director.h"
#include "framework/hud_flagpole.h"
#include "game/data/balance_data.h"
#include "game/run/core.h"
#include "game/world/bullet.h"
#include "game/world/meteor.h"
#include "game/world/particle.h"
#include "game/world/ufo_picture_holder.h"

namespace Velorin {
namespace {

// Strips spaces and tabs by narrowing the view, without copying, so the result is valid only while
// the caller's text lives. NumberPair needs it because from_chars does not skip leading blanks:
// without it "1, 2" would be refused.
std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// "min,max" with '.' as the decimal point, whatever the locale; none unless it is exactly two numbers.
std::optional<std::pair<float, float>> NumberPair(std::string_view text) {
    // Only the first comma splits. "1,2,3" gives "1" and "2,3", and the second part then fails
    // because parsing stops before its end.
    size_t comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    float v[2];
    std::string_view parts[2] = {Trimmed(text.substr(0, comma)), Trimmed(text.substr(comma + 1))};
    for (int i = 0; i < 2; ++i) {
        const char* end = parts[i].data() + parts[i].size();
        auto [at, ec] = std::from_chars(parts[i].data(), end, v[i]);
        // The check at != end refuses trailing text such as "1.5s", and isfinite refuses "inf" and
        // "nan", which from_chars accepts as numbers.
        if (parts[i].empty() || ec != std::errc() || at != end || !std::isfinite(v[i])) return std::nullopt;
    }
    return std::pair{v[0], v[1]};
}

// min and max are written together or not at all, so a bad text leaves the previous pair whole.
// With pauses set, negative numbers are refused too, since they are waiting times: "-1,2" fails as
// timeInterval but passes as vangaTime, where a negative lead aims behind the rocket's motion.
void ReadPair(const std::string& text, const char* key, bool pauses, float& min, float& max) {
    auto pair = NumberPair(text);
    if (pair && pauses && (pair->first < 0 || pair->second < 0)) pair.reset();
    if (!pair) {
        Engine::Log::Error("[Ufo] UfoShootData." + std::string(key) + " " + Engine::Quoted(text) + " is not two " +
                           (pauses ? "numbers of at least 0" : "numbers") + " \"min,max\": " +
                           Engine::Format("{0},{1} is kept", min, max));
        return;
    }
    min = pair->first;
    max = pair->second;
}

// Acts only on a change of state, so repeated calls with the same value do not restart the effect.
// A missing emitter is ignored.
void Show(Engine::ParticleSystem* ps, bool on) {
    if (!ps) return;
    // Emission, not play: a stopped emitter plays on while its last particles fade.
    if (on && !ps->isEmitting()) ps->Play();
    else if (!on && ps->isEmitting()) ps->Stop(Engine::ParticleSystem::StopBehavior::StopEmitting);
}

}  // namespace

// The handle can hold only a Component and UfoPictureHolder is not one, so the interface is
// recovered by a cast across the object's bases. The result is null when the handle is empty or
// its component does not implement the interface.
UfoPictureHolder* Ufo::WorldUfoHUD() const { return dynamic_cast<UfoPictureHolder*>(worldUfoHUD.Get()); }

void Ufo::Awake() {
    hudFlagpole_ = gameObject().GetComponentInChildren<Framework::HUDFlagpole>(true);
    if (!spriteRenderer) spriteRenderer = gameObject().GetComponentInChildren<Engine::SpriteRenderer>(true);
    if (!worldUfoHUD)
        if (auto* badge = world().FindObjectOfType<UfoPictureHolder>(true))
            worldUfoHUD = dynamic_cast<Engine::Component*>(badge);
}

void Ufo::InjectDependencies() {
    RichNotified::InjectDependencies();
    const Framework::Director* d = director ? director.Get() : Framework::Director::Of(world());
    // Without a core the handle stays null, and Update then keeps the shooting stopped.
    core = d ? d->Get<Core>("Core") : nullptr;
    if (!core) Engine::Log::Error("[Ufo] No \"Core\"");
}

void Ufo::Restart() {
    // Stopped before the numbers change, so no pause drawn from the old pattern carries over.
    // Update starts a fresh routine once the rocket is in range.
    StopRoutine(shooting_);
    const Data::UfoData* data = balanceData && balanceData->ufo ? &*balanceData->ufo : nullptr;
    if (!data) {
        Engine::Log::Error("[Ufo] No \"ufo\" in the balance: it keeps its shooting, speed and stopping distance");
    } else {
        if (data->shoot) {
            ReadPair(data->shoot->timeInterval, "timeInterval", true, shootIntervalMin, shootIntervalMax);
            ReadPair(data->shoot->vangaTime, "vangaTime", false, vangaTimeMin, vangaTimeMax);
        } else {
            Engine::Log::Error("[Ufo] No \"shoot\" in the balance's \"ufo\": it keeps its shooting pattern");
        }
        if (Engine::NavAgent* agent = ufoAgent.Get()) {
            agent->SetSpeed(data->speed);
            agent->SetStoppingDistance(data->stopingDistance);
        }
    }
    // Leaves before the draw below, which needs at least one picture to index. The renderer and
    // the badge then keep what they show.
    if (sprites.empty()) return;
    // The upper bound is the count itself, so this relies on the integer Range leaving it out:
    // three pictures give an index from 0 to 2.
    const std::shared_ptr<Engine::Sprite>& picture = sprites[world().random().Range(0, static_cast<int>(sprites.size()))];
    if (spriteRenderer) spriteRenderer->sprite = picture;
    if (UfoPictureHolder* badge = WorldUfoHUD()) badge->SetSprite(picture);
}

void Ufo::PlayTrail() {
    if (!trailPs) return;
    // Clearing first removes particles left from an earlier appearance, so they do not mix with
    // the new trail.
    trailPs->Clear();
    trailPs->Play();
}

void Ufo::ShowSmoke(bool on) { Show(smokePs, on); }
void Ufo::ShowSparcles(bool on) { Show(sparclesPs, on); }

void Ufo::Update() {
    const Core* run = core.Get();
    const Core::RocketTask* task = run ? run->GetRocketTask().get() : nullptr;
    const Engine::Transform* rocket = task ? task->transform() : nullptr;
    // The rocket may be missing at any link: no core, no task or no transform. The agent's
    // acceleration then stays as it was last set.
    if (!rocket) {
        StopRoutine(shooting_);
        return;
    }
    // Only x and y count, so a difference in depth does not affect the range.
    float d = Engine::Vector2::Distance(rocket->position().xy(), transform().position().xy());
    const Data::UfoData* data = balanceData && balanceData->ufo ? &*balanceData->ufo : nullptr;
    // The limit itself is within range: with a distance of 10, d = 10 shoots and d = 10.1 stops.
    // The IsRunning check keeps a single routine; without it every frame in range would start
    // another, each firing at once.
    if (!data || !data->shoot || d > data->shoot->distance) StopRoutine(shooting_);
    else if (!shooting_.IsRunning()) shooting_ = StartRoutine(Shoot_Routine());
    // Set every frame because d keeps changing. The threshold is read from the agent, so it
    // follows whatever stopping distance the agent has at that moment.
    if (Engine::NavAgent* agent = ufoAgent.Get(); agent && data)
        agent->SetAcceleration(d < agent->stoppingDistance() ? data->stopingAcceleration : data->acceleration);
}

// Fires first and waits afterwards, and never ends by itself: StopRoutine ends it. The rocket is
// looked up again on each turn because it can vanish or be replaced during the wait.
Engine::Routine Ufo::Shoot_Routine() {
    for (;;) {
        Engine::Random& random = world().random();
        float lead = random.Range(vangaTimeMin, vangaTimeMax);
        const Core* run = core.Get();
        const Core::RocketTask* task = run ? run->GetRocketTask().get() : nullptr;
        if (const Engine::Transform* rocket = task ? task->transform() : nullptr) {
            // Linear prediction in the plane. A rocket at (10, 0) with velocity (0, 4) and a lead
            // of 0.5 s gives the aim (10, 2); from a UFO at (10, -3) the shot goes in direction
            // (0, 1).
            Engine::Vector3 aim = rocket->position() + run->GetRocketVelocity() * lead;
            Shoot.Invoke(Engine::Vector3((aim.xy() - transform().position().xy()).Normalized()));
        }
        // Waits even when there was no rocket to aim at, otherwise the loop would spin without
        // ever giving control back.
        co_await Engine::Seconds{random.Range(shootIntervalMin, shootIntervalMax)};
    }
}

// The layer selects the case first, then the expected component is looked up; an object on the
// layer without that component is ignored. The rocket and the shield need no lookup, as their
// events carry no object.
void Ufo::OnTriggerEnter(Engine::Collider& other) {
    Engine::Vector3 direction((transform().position().xy() - other.transform().position().xy()).Normalized());
    switch (other.layer()) {
        case Engine::PhysicsLayer::Rocket: Crashed.Invoke(); break;
        case Engine::PhysicsLayer::Asteroid:
            if (auto* asteroid = other.GetComponent<Particle>()) AsteroidCollided.Invoke(asteroid, direction);
            break;
        case Engine::PhysicsLayer::Meteor:
            if (auto* meteor = other.GetComponent<Meteor>()) {
                // Comets, lightning and meteors share one layer and one class, so only the kind
                // tells which event to raise.
                switch (meteor->Kind()) {
                    case MeteorKind::Comet: CometCollided.Invoke(meteor, direction); break;
                    case MeteorKind::Lightning: LightningCollided.Invoke(meteor, direction); break;
                    case MeteorKind::Meteor: MeteorCollided.Invoke(meteor, direction); break;
                    default: break;  // mines do not hurt it
                }
            }
            break;
        case Engine::PhysicsLayer::Bullet:
            if (auto* bullet = other.GetComponent<Bullet>()) RocketBullet.Invoke(bullet);
            break;
        case Engine::PhysicsLayer::Shield: Shield.Invoke(); break;
        default: break;
    }
}

}  // namespace Velorin
