/*
 * Animates a set of reusable gem images from one rect to another on unscaled time. Fly deals out
 * start times, offsets and bows, sets the effect's life to the flight's length and plays it;
 * Update then drives Step, which places each gem by its age or reports its arrival. The flight
 * number ties a completion to the Fly that started it.
 */
#include "game/screens/gems_effect.h"

#include <algorithm>
#include <cmath>

#include "engine/random.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "engine/world.h"

namespace Velorin {
namespace {
// The ease is slow at both ends: 0.25 gives 0.156, 0.5 gives 0.5.
float EaseInOut(float u) { return u * u * (3 - 2 * u); }
}  // namespace

void GemsEffect::Awake() {
    // The flight is a screen effect: it runs while the game is paused behind a popup.
    unscaledDeltaTime = true;
    Effect::Awake();
}

Engine::Image* GemsEffect::MakeImage(int index) {
    auto* own = gameObject().GetComponent<Engine::RectTransform>();
    Engine::RectTransform* rt = Engine::Ui::CreateRect("Gem" + std::to_string(index), own, {0.5f, 0.5f}, {}, gemSize);
    Engine::Image* image = Engine::Ui::AddImage(*rt, gemSprite);
    image->raycastTarget = false;
    rt->gameObject().SetActive(false);
    return image;
}

Engine::Vector2 GemsEffect::Local(Engine::RectTransform* rect) const {
    auto* own = gameObject().GetComponent<Engine::RectTransform>();
    if (!own || !rect) return {};
    Engine::Vector2 local = Engine::LocalPointOf(*own, Engine::ScreenPointOf(*rect));
    // Children sit at the pivot; anchored at the centre, they need the offset from it.
    Engine::Rect r = own->rect();
    return {local.x - (r.x + r.width * 0.5f), local.y - (r.y + r.height * 0.5f)};
}

void GemsEffect::Fly(Engine::RectTransform* from, Engine::RectTransform* to, int32_t count,
                     std::function<void()> onArrived, std::function<void()> onCompleted) {
    // Images left from a longer flight stay marked as arrived, so Step and Duration pass over
    // them.
    HideAll();
    count = std::clamp(count, 0, kMaxGems);
    Engine::Random& rng = random ? *random : world().random();
    from_ = from;
    to_ = to;
    fromAt_ = Local(from);
    toAt_ = Local(to);
    onArrived_ = std::move(onArrived);
    clock_ = 0;
    ++flight_;
    int32_t bursts = std::max(1, std::min(maxBursts, count));
    while (static_cast<int32_t>(gems_.size()) < count) {
        Gem gem;
        gem.image = MakeImage(static_cast<int>(gems_.size()));
        gems_.push_back(gem);
    }
    for (int32_t i = 0; i < count; ++i) {
        Gem& gem = gems_[static_cast<size_t>(i)];
        // With the default values gem 9 falls in burst 9 % 8 = 1 and starts at 0.06 s.
        gem.start = static_cast<float>(i % bursts) * burstInterval;
        gem.offset = rng.InsideUnitCircle() * scatter;
        gem.bow = rng.Range(-1.0f, 1.0f);
        gem.arrived = false;
    }
    flying_ = count > 0;
    // The base ends the effect once this has passed and nothing else below it lives; gems its clock has
    // outrun arrive before the completion.
    SetMinLifeTime(count > 0 ? Duration() : 0);
    // The upper limit must not cut the flight short, so it is kept at least a second above the
    // minimum.
    maxLifeTime = std::max(maxLifeTime, MinLifeTime() + 1);
    uint64_t flight = flight_;
    Play([this, flight, onCompleted = std::move(onCompleted)] {
        // The step is long enough to land each gem still in the air, so its arrival is reported
        // before the completion. A newer Fly has changed the number, and its gems are then left
        // alone.
        if (flight == flight_) Step(life * arrival + Duration());
        if (onCompleted) onCompleted();
    });
    // The first burst is placed at once rather than at the next Update.
    Step(0);
}

float GemsEffect::Duration() const {
    float lastStart = 0;
    for (const Gem& gem : gems_)
        if (!gem.arrived) lastStart = std::max(lastStart, gem.start);
    // Ten gems at the defaults use 8 bursts: the last starts at 0.42 s and lands 0.6 s later, at
    // 1.02 s.
    return lastStart + life * arrival;
}

int32_t GemsEffect::Flying() const {
    int32_t n = 0;
    for (const Gem& gem : gems_) n += gem.arrived ? 0 : 1;
    return n;
}

void GemsEffect::Place(Gem& gem, float age) {
    // Both ends are read afresh at each placement; for one that is gone, its last position stands.
    if (Engine::RectTransform* from = from_.Get()) fromAt_ = Local(from);
    if (Engine::RectTransform* to = to_.Get()) toAt_ = Local(to);
    float u = EaseInOut(std::clamp(age / (life * arrival), 0.0f, 1.0f));
    Engine::Vector2 start = fromAt_ + gem.offset;
    Engine::Vector2 line = toAt_ - start;
    Engine::Vector2 side{-line.y, line.x};
    float length = std::sqrt(side.x * side.x + side.y * side.y);
    // A start that coincides with the target has no direction, and dividing by its length would
    // fail.
    if (length > 0) side = side * (1 / length);
    // The sine is zero at both ends, so the bow bends the path but moves neither start nor target;
    // midway a bow of 1 is 140 units off the line.
    Engine::Vector2 at = start + line * u + side * (std::sin(u * 3.14159265f) * arc * gem.bow);
    auto* rt = gem.image->gameObject().GetComponent<Engine::RectTransform>();
    rt->SetAnchoredPosition(at);
    // A gem grows as it leaves and shrinks into the counter.
    float scale = 0.6f + 0.6f * std::sin(std::clamp(age / (life * arrival), 0.0f, 1.0f) * 3.14159265f) + 0.2f;
    // The scale goes from 0.8 through 1.4 midway and back to 0.8.
    rt->transform().SetLocalScale({scale, scale, 1});
}

void GemsEffect::Update() { Step(world().time().unscaledDeltaTime); }

void GemsEffect::Step(float dt) {
    if (!flying_) return;
    clock_ += dt;
    bool any = false;
    for (Gem& gem : gems_) {
        if (gem.arrived) continue;
        float age = clock_ - gem.start;
        if (age >= life * arrival) {
            gem.arrived = true;
            gem.image->gameObject().SetActive(false);
            if (onArrived_) onArrived_();
            continue;
        }
        any = true;
        // A gem waiting for its burst stays hidden but still keeps the flight going.
        gem.image->gameObject().SetActive(age >= 0);
        if (age >= 0) Place(gem, age);
    }
    flying_ = any;
}

void GemsEffect::HideAll() {
    for (Gem& gem : gems_) {
        // Marking the gems as arrived here bypasses onArrived_, so a flight broken off counts
        // nothing more.
        gem.arrived = true;
        if (gem.image) gem.image->gameObject().SetActive(false);
    }
    flying_ = false;
}

void GemsEffect::OnDisable() {
    HideAll();
    Effect::OnDisable();
}

}  // namespace Velorin
