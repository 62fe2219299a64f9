/*
 * Turns a rain record into a steady supply of pooled objects around the rocket. Init parses the
 * number lists; Update compares the count wanted at the current score with meteors plus
 * plannedCount, and Generate starts a routine for each one short. When its delay ends, Spawn takes
 * an object, places it, initialises it and announces it through Got; its return arrives in Forget,
 * which frees the place. Restart clears the predicates, so SetFunc has to come after it.
 */
#include "game/world/meteor_rain.h"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <type_traits>

#include "engine/format.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"
#include "framework/pool.h"
#include "game/run/core.h"
#include "game/world/meteor.h"
#include "game/world/mission.h"

namespace Velorin {

using Engine::Vector2;

namespace {

// from_chars does not skip leading blanks, so the second part of "3, 8" would fail without this.
// The result views the same text.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// One number, the whole text; '.' is the decimal point whatever the locale (from_chars ignores it).
template <class T>
std::optional<T> ParseNumber(std::string_view text) {
    text = Trim(text);
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end check is what rejects
    // "12px", or "1.5" read as an integer.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    // from_chars accepts "inf" and "nan" for floating types.
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(value)) return std::nullopt;
    return value;
}

// The first N comma-separated numbers of the text; none when it holds fewer, or one of them is not a number.
template <class T, size_t N>
std::optional<std::array<T, N>> ParseList(std::string_view text) {
    std::array<T, N> out{};
    for (size_t i = 0; i < N; ++i) {
        size_t comma = text.find(',');
        std::optional<T> v = ParseNumber<T>(text.substr(0, comma));
        if (!v) return std::nullopt;
        out[i] = *v;
        // For two numbers, "3" fails here, "3," fails as an empty number, and "3,8,9" gives 3 and
        // 8 with the rest unread.
        if (comma == std::string_view::npos) {
            if (i + 1 < N) return std::nullopt;
            break;
        }
        text.remove_prefix(comma + 1);
    }
    return out;
}

}  // namespace

std::string MeteorRain::Tag() const { return "[MeteorRain " + Engine::Quoted(gameObject().name()) + "] "; }

void MeteorRain::Awake() {
    if (!meteorPool) meteorPool = GetComponent<Framework::Pool>();
    if (!mission) mission = gameObject().GetComponentInParent<Mission>();
    if (!core) core = gameObject().GetComponentInParent<Core>();
}

void MeteorRain::OnEnable() { firstTimeAfterEnabling = true; }

// Routines stop with the object: nothing is pending any more.
void MeteorRain::OnDisable() { plannedCount = 0; }

// --- configuration ---

void MeteorRain::Init(const Data::RainData& meteorRainData) {
    rainData = meteorRainData;
    // Holds Update off until all four lists have parsed; a bad list leaves the previous record's
    // numbers in place, while rainData is already the new one.
    configured_ = false;
    auto bad = [&](const char* field, const std::string& text, int parts, const char* kind) {
        Engine::Log::Error(Tag() + Engine::Format("Bad {0} {1}: expected {2} comma-separated {3}", field,
                                                  Engine::Quoted(text), parts, kind));
    };
    auto count = ParseList<int32_t, 2>(rainData.count);
    if (!count) return bad("count", rainData.count, 2, "integers");
    auto delay = ParseList<float, 2>(rainData.delay);
    if (!delay) return bad("delay", rainData.delay, 2, "numbers");
    auto velocity = ParseList<float, 4>(rainData.velocity);
    if (!velocity) return bad("velocity", rainData.velocity, 4, "numbers");
    auto angle = ParseList<int32_t, 4>(rainData.angle);
    if (!angle) return bad("angle", rainData.angle, 4, "integers");

    countMin = (*count)[0];
    countMax = (*count)[1];
    delayMin = (*delay)[0];
    delayMax = (*delay)[1];
    // The first pair applies at the start score, the second at full score: "2,4,5,9" gives a fork
    // of (2, 4) at the start and (3.5, 6.5) halfway.
    velocityMin0 = (*velocity)[0];
    velocityMax0 = (*velocity)[1];
    velocityMin1 = (*velocity)[2];
    velocityMax1 = (*velocity)[3];
    angleMin0 = (*angle)[0];
    angleMax0 = (*angle)[1];
    angleMin1 = (*angle)[2];
    angleMax1 = (*angle)[3];
    configured_ = true;
}

void MeteorRain::SetFunc(std::string_view name, std::function<bool()> enabled) {
    funcs.insert_or_assign(std::string(name), std::move(enabled));
}

// --- playing ---

void MeteorRain::StopSpawns() {
    StopAllRoutines();
    // A stopped routine never reaches its own decrement, so without this the lost spawns would
    // count as pending and hold places.
    plannedCount = 0;
}

void MeteorRain::Restart() {
    StopSpawns();
    funcs.clear();
    if (meteorPool) {
        if (meteorsNames.empty()) meteorPool->ReturnAll("Meteor");
        for (const std::string& name : meteorsNames) meteorPool->ReturnAll(name);
    }
    meteors.clear();
    if (Mission* m = mission.Get()) maxScore = m->GetMaxScore();
    dumpCoef = 1;
    play = false;
}

void MeteorRain::Play(bool on) {
    // Without this test, a call repeated every frame would keep marking the next batch as the
    // first and so skip its delay.
    if (on == play) return;
    play = on;
    if (on) {
        firstTimeAfterEnabling = true;
        return;
    }
    // SetOld only marks the objects, so none returns and erases itself from meteors during this
    // loop.
    for (const auto& handle : meteors)
        if (Meteor* m = handle.Get()) m->SetOld();
    StopSpawns();
}

float MeteorRain::Evaluate(float min, float max) const {
    const Core* c = core.Get();
    const auto* task = c ? c->GetRocketTask().get() : nullptr;
    if (!task || task->score < rainData.score) return 0;
    // A map with no more plasma than the start score is full as soon as the rain starts.
    float c01 = maxScore > rainData.score ? Engine::Mathf::Clamp01(static_cast<float>(task->score - rainData.score) /
                                                                   static_cast<float>(maxScore - rainData.score))
                                          : 1.0f;
    // With a start score of 100 and a maxScore of 300, a score of 200 gives 0.5, so 2 to 6 yields
    // 4.
    return min + (max - min) * c01;
}

int32_t MeteorRain::KeptCount() const {
    // A target of 3.5 rounds to 4, and with dumpCoef 0.7 the resulting 2.8 is cut to 2.
    float target = std::nearbyint(Evaluate(static_cast<float>(countMin), static_cast<float>(countMax)));
    return static_cast<int32_t>(std::trunc(dumpCoef * target));
}

void MeteorRain::Update() {
    if (!configured_) return;
    const Core* c = core.Get();
    if (!c || !c->GetRocketTask()) return;
    std::erase_if(meteors, [](const Engine::Handle<Meteor>& h) { return !h; });
    int32_t kept = KeptCount();
    auto alive = static_cast<int32_t>(meteors.size());
    // Pending spawns count, or one shortage would be ordered anew each frame of the delay: kept 5
    // with 2 alive and 1 pending starts 2. A surplus is left to end by itself.
    if (play && alive + plannedCount < kept) Generate(kept - alive - plannedCount);
}

void MeteorRain::Generate(int32_t count) {
    float delay = 0;
    // A drawn delay of 1.5 with delayBetween 0.2 sets three spawns at 1.5, 1.7 and 1.9 s; a first
    // batch without forceDelay has them at 0, 0.2 and 0.4.
    if (rainData.forceDelay || !firstTimeAfterEnabling) delay = world().random().Range(delayMin, delayMax);
    for (int32_t i = 0; i < count; ++i) {
        StartRoutine(Spawn_Routine(delay));
        delay += rainData.delayBetween;
    }
    firstTimeAfterEnabling = false;
}

Engine::Routine MeteorRain::Spawn_Routine(float delay) {
    ++plannedCount;
    if (delay > 0) co_await Engine::Seconds{delay};
    // Given up just before Spawn adds the object to meteors, so it is not counted twice; if Spawn
    // gets no object, Update sees the shortage again.
    --plannedCount;
    Spawn();
}

const std::string& MeteorRain::ChooseName() {
    static const std::string kDefault = "Meteor";
    if (meteorsNames.empty()) return kDefault;
    names.clear();
    for (const std::string& name : meteorsNames) {
        auto f = funcs.find(name);
        // A name without a predicate does not qualify; when no name does, the first one in the
        // list is used regardless.
        if (f != funcs.end() && f->second && f->second()) names.push_back(name);
    }
    if (names.empty()) names.push_back(meteorsNames.front());
    return names[static_cast<size_t>(world().random().Range(0, static_cast<int>(names.size())))];
}

Vector2 MeteorRain::SpawnOffset(Vector2 rocketVelocity) {
    Engine::Random& random = world().random();
    if (float e = rainData.extrudedAngle; e > 0) {
        // An extrudedAngle of 30 gives half = 60: the offset lies within 60 degrees of FromAngle's
        // zero direction or, half the time, of its opposite, leaving two 60-degree gaps between
        // them.
        float half = (180 - 2 * e) / 2;
        float angle = random.Range(-half, half);
        if (random.Range(0, 2) == 1) angle += 180;
        return Vector2::FromAngle(angle) * rainData.range;
    }
    float turn = random.Range(-rainData.angleRange / 2, rainData.angleRange / 2);
    return (-rocketVelocity.Normalized() * rainData.range).Rotated(turn);
}

void MeteorRain::Spawn() {
    Core* c = core.Get();
    const std::shared_ptr<Core::RocketTask> task = c ? c->GetRocketTask() : nullptr;
    Engine::Transform* rocket = task ? task->transform() : nullptr;
    if (!rocket || !meteorPool) return;

    Engine::GameObject* go = meteorPool->Get(ChooseName());
    if (!go) return;  // the pool has said why
    auto* meteor = go->GetComponent<Meteor>();
    if (!meteor) {
        Engine::Log::Error(Tag() + "No Meteor on " + Engine::Quoted(go->name()));
        meteorPool->Return(go);
        return;
    }
    meteors.emplace_back(meteor);
    Engine::Handle<MeteorRain> self = this;
    meteor->Returned.Subscribe([self](Framework::Poolable* p) {
        if (MeteorRain* rain = self.Get()) rain->Forget(p);
    });

    Vector2 offset = SpawnOffset(task->velocity.xy());
    Engine::Random& random = world().random();
    float drawnSize = random.Range(size.x, size.y);
    Vector2 velocityFork{Evaluate(velocityMin0, velocityMin1), Evaluate(velocityMax0, velocityMax1)};
    Vector2 angleSpeedFork{Evaluate(static_cast<float>(angleMin0), static_cast<float>(angleMin1)),
                           Evaluate(static_cast<float>(angleMax0), static_cast<float>(angleMax1))};

    // Placed before Init, which measures the first direction and startDistance from here.
    go->transform().SetPosition(rocket->position() + Engine::Vector3(offset));
    meteor->Init(c->GetActionCamera(), pool.Get(), getEffectName, c->GetArea(), task, drawnSize, velocityFork,
                 angleSpeedFork, rainData.periodsPerSecond, rainData.lifeTime);
    Got.Invoke(meteor);
}

void MeteorRain::Forget(Framework::Poolable* meteor) {
    std::erase_if(meteors, [&](const Engine::Handle<Meteor>& m) { return m.Get() == meteor; });
    Returned.Invoke(meteor);
}

}  // namespace Velorin
