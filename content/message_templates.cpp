/*
 * Turns two tables of message kinds into templates for pooled labels that pop in, hold and fade.
 * Registration stores one builder per kind under a path made from its name, and the pool functions
 * look the templates up by the same path, so registration has to come first. One pool gets the
 * whole first table; the other gets the second table and a few kinds borrowed from the first. A
 * kind's row decides its text source, colour, lifetime, countdown and whether it can be held.
 */
#include "content/message_templates.h"

#include <memory>
#include <string>

#include "content/art/art.h"
#include "engine/anim/animator.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "framework/localize.h"
#include "framework/pool.h"
#include "game/screens/message.h"
#include "game/screens/stopable_message.h"
#include "game/world/timer.h"

namespace Content {
namespace {

using Engine::Color;

struct Kind {
    // Also the name of the template, the end of its path and, for a localized kind, the end of its
    // term, so renaming a kind touches all of these.
    const char* name;
    bool stopable;  // held on screen while its condition lasts
    bool localized;  // a fixed term; the others get their text from the sender
    Color color;
    // Should stay above 0.6, so that the fade, which takes the last 0.3 seconds, begins after the
    // point where a stopable message freezes.
    float life = 1.2f;       // seconds on screen
    bool countdown = false;  // counts its seconds down under the text
};

const Kind kKinds[] = {
    {"Plasma", false, false, Color(0.45f, 0.95f, 1)},     {"Drift", true, true, Color(1, 0.85f, 0.35f)},
    {"SpeedUp", true, true, Color(0.6f, 1, 0.6f)},        {"Forsage", true, true, Color(1, 0.55f, 0.3f)},
    {"Shock", false, true, Color(0.7f, 0.8f, 1)},         {"ShieldEnded", false, true, Color(1, 0.5f, 0.5f)},
    {"Go", false, true, Color::White()},                  {"BulletEnded", false, true, Color(1, 0.85f, 0.4f)},
    {"LoadingAds", false, true, Color(1, 0.85f, 0.45f)},  {"AdsRemoved", false, true, Color(0.55f, 1, 0.7f)},
    {"PaymentDeclined", false, true, Color(1, 0.5f, 0.5f)},
    // The rocket has left the map: it is lost when the countdown runs out.
    {"Desertion", false, true, Color(1, 0.35f, 0.35f), 4, true},
    {"OutOfFuel", false, true, Color(1, 0.6f, 0.3f)},
    {"Me", false, true, Color(0.85f, 0.7f, 1), 2.5f},
    {"NewRecord", false, true, Color(1, 0.85f, 0.3f), 1.8f},
    {"CollectPlasma", false, true, Color(0.45f, 0.95f, 1), 3},
};

// The in-game screen's own messages (its pool, beside its edge arrows).
const Kind kHudKinds[] = {
    {"Damage", false, false, Color(1, 0.35f, 0.4f)},      {"Healing", false, false, Color(0.4f, 1, 0.5f)},
    {"BulletsAdded", false, false, Color(1, 0.85f, 0.4f)}, {"UfoDamage", false, false, Color(0.7f, 1, 0.5f)},
    {"Died", false, true, Color(1, 0.35f, 0.35f), 2},     {"CoolManeuverShield", false, true, Color(0.5f, 0.8f, 1)},
    {"CoolManeuverFire", false, true, Color(1, 0.6f, 0.3f)}, {"ShieldCharged", false, true, Color(0.5f, 0.8f, 1)},
    {"ExplosionCharged", false, true, Color(1, 0.6f, 0.3f)}, {"ForsageCharged", false, true, Color(1, 0.55f, 0.3f)},
    {"BulletCharged", false, true, Color(1, 0.85f, 0.4f)},   {"SlowMotionCharged", false, true, Color(0.7f, 0.6f, 1)},
    {"CriticalDamage", false, true, Color(1, 0.3f, 0.3f)},   {"SuperReaper", false, true, Color(0.45f, 0.95f, 1)},
    {"ShieldNotCharged", false, true, Color(0.8f, 0.8f, 0.9f)},
    {"BulletNotCharged", false, true, Color(0.8f, 0.8f, 0.9f)}, {"SlowMotionNotCharged", false, true, Color(0.8f, 0.8f, 0.9f)},
    {"ExplosionNotCharged", false, true, Color(0.8f, 0.8f, 0.9f)}, {"ForsageNotCharged", false, true, Color(0.8f, 0.8f, 0.9f)},
    {"NotEnoughGems", false, true, Color(1, 0.5f, 0.5f)},    {"Enjoy", false, true, Color(0.55f, 1, 0.7f)},
};
// Messages of the run's pool that the in-game screen shows too.
const char* const kSharedWithHud[] = {"Plasma", "Shock", "Drift", "SpeedUp"};

// Late enough for the scale, settled at 0.25, and the alpha, full at 0.1; early enough to come
// before the fade, which begins at 0.9 for the usual life of 1.2.
constexpr float kStopAt = 0.3f;  // a stopable message freezes here, fully shown

// The one place that forms the path, so registering and finding cannot drift apart.
std::string PathOf(const char* name) { return std::string("Prefabs/Messages/") + name; }

Engine::Keyframe Key(float t, float v) { return {t, v, 0, 0}; }

// Pops in, holds, fades out over its life; a stopable one freezes where it is fully shown.
std::shared_ptr<Engine::AnimationClip> PopClip(bool stopable, float life) {
    auto clip = std::make_shared<Engine::AnimationClip>();
    clip->name = "Play";
    clip->length = life;
    Engine::AnimationTrack track;
    // The scale overshoots to 1.15 and has settled by 0.25 seconds whatever the life; a longer
    // life only lengthens the hold.
    track.scaleX = track.scaleY = Engine::AnimationCurve({Key(0, 0.4f), Key(0.15f, 1.15f), Key(0.25f, 1)});
    // For a life of 1.2 the alpha is full from 0.1 to 0.9 and gone at 1.2. The keys must stay in
    // rising order, so the life has to be more than 0.4.
    track.alpha = Engine::AnimationCurve({Key(0, 0), Key(0.1f, 1), Key(life - 0.3f, 1), Key(life, 0)});
    clip->tracks.push_back(track);
    if (stopable) {
        Engine::AnimationEvent stop;
        stop.time = kStopAt;
        // The handler is named by a string, so the compiler does not notice if the two stop
        // matching.
        stop.functionName = "StopEvent";
        clip->events.push_back(stop);
    }
    return clip;
}

// A label that pops, held by its message effect.
void BuildMessage(const Kind& k, Engine::GameObject& go) {
    go.AddComponent<Engine::RectTransform>()->SetSizeDelta({600, 90});
    auto* label = go.AddComponent<Engine::Label>();
    label->fontSize = 64;
    label->bold = true;
    label->color = k.color;
    // Messages lie over the screen and must not catch presses meant for what is under them.
    label->raycastTarget = false;
    // Its texts' signs ("Bullet") are the screen's own before any other set's of the same name.
    label->spriteAsset = Art::Set("HUD");
    // A kind that is not localized starts with no text here and shows what its sender writes into
    // the label.
    if (k.localized) go.AddComponent<Framework::Localize>()->SetTerm(std::string("Messages/") + k.name);
    go.AddComponent<Engine::Animator>()->AddState("Play", PopClip(k.stopable, k.life));
    // The digits are a child placed 80 units lower, so they pop and fade along with the text. The
    // timer gets the same life as the clip: for Desertion both run 4 seconds.
    if (k.countdown) {
        Engine::GameObject* count = go.world().CreateObject("Countdown", &go.transform());
        auto* rt = count->AddComponent<Engine::RectTransform>();
        rt->SetSizeDelta({200, 80});
        rt->SetAnchoredPosition({0, -80});
        auto* digits = count->AddComponent<Engine::Label>();
        digits->fontSize = 72;
        digits->bold = true;
        digits->color = k.color;
        digits->raycastTarget = false;
        auto* timer = count->AddComponent<Velorin::Timer>();
        timer->timerLabel = digits;
        timer->Init(k.life);
    }
    // Either component is handled as a Message from here on, so the label is set the same way for
    // both.
    Velorin::Message* m =
        k.stopable ? go.AddComponent<Velorin::StopableMessage>() : go.AddComponent<Velorin::Message>();
    m->label = label;
}

}  // namespace

void RegisterMessageTemplates(Engine::World& world) {
    // The builder keeps its own copy of the kind, since it is called later, when an instance is
    // made.
    auto add = [&world](const Kind& k) {
        world.resources().Register(PathOf(k.name), {k.name, false, [k](Engine::GameObject& go) { BuildMessage(k, go); }});
    };
    // Both tables register under the same folder, so a name may appear only once across the two.
    for (const Kind& k : kKinds) add(k);
    for (const Kind& k : kHudKinds) add(k);
}

void BuildMessagesPool(Engine::GameObject& root) {
    auto* pool = root.AddComponent<Framework::Pool>();
    for (const Kind& k : kKinds)
        pool->objectsConfigs.push_back(
            {k.name, root.world().resources().Find(PathOf(k.name)), 2, true, "Self", false});
}

// Registers nothing itself. The borrowed names must exist in the first table; they share its
// templates, but this pool has its own two instances of each.
void AddHudMessageFamilies(Framework::Pool& pool) {
    auto add = [&pool](const char* name) {
        pool.objectsConfigs.push_back({name, pool.world().resources().Find(PathOf(name)), 2, true, "Self", false});
    };
    for (const Kind& k : kHudKinds) add(k.name);
    for (const char* name : kSharedWithHud) add(name);
}

}  // namespace Content
