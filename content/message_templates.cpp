#include "content/message_templates.h"

#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "framework/localize.h"
#include "framework/pool.h"
#include "game/screens/message.h"
#include "game/screens/stopable_message.h"

namespace Content {
namespace {

using Engine::Color;

struct Kind {
    const char* name;
    bool stopable;  // held on screen while its condition lasts
    bool localized;  // a fixed term; the others get their text from the sender
    Color color;
};

const Kind kKinds[] = {
    {"Plasma", false, false, Color(0.45f, 0.95f, 1)},     {"Drift", true, true, Color(1, 0.85f, 0.35f)},
    {"SpeedUp", true, true, Color(0.6f, 1, 0.6f)},        {"Forsage", true, true, Color(1, 0.55f, 0.3f)},
    {"Shock", false, true, Color(0.7f, 0.8f, 1)},         {"ShieldEnded", false, true, Color(1, 0.5f, 0.5f)},
    {"Go", false, true, Color::White()},                  {"BulletEnded", false, true, Color(1, 0.85f, 0.4f)},
    {"LoadingAds", false, true, Color(1, 0.85f, 0.45f)},  {"AdsRemoved", false, true, Color(0.55f, 1, 0.7f)},
    {"PaymentDeclined", false, true, Color(1, 0.5f, 0.5f)},
};

constexpr float kStopAt = 0.3f;  // a stopable message freezes here, fully shown

std::string PathOf(const char* name) { return std::string("Prefabs/Messages/") + name; }

Engine::Keyframe Key(float t, float v) { return {t, v, 0, 0}; }

// Pops in, holds, fades out; a stopable one freezes where it is fully shown.
std::shared_ptr<Engine::AnimationClip> PopClip(bool stopable) {
    auto clip = std::make_shared<Engine::AnimationClip>();
    clip->name = "Play";
    clip->length = 1.2f;
    Engine::AnimationTrack track;
    track.scaleX = track.scaleY = Engine::AnimationCurve({Key(0, 0.4f), Key(0.15f, 1.15f), Key(0.25f, 1)});
    track.alpha = Engine::AnimationCurve({Key(0, 0), Key(0.1f, 1), Key(0.9f, 1), Key(1.2f, 0)});
    clip->tracks.push_back(track);
    if (stopable) {
        Engine::AnimationEvent stop;
        stop.time = kStopAt;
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
    label->raycastTarget = false;
    if (k.localized) go.AddComponent<Framework::Localize>()->SetTerm(std::string("Messages/") + k.name);
    go.AddComponent<Engine::Animator>()->AddState("Play", PopClip(k.stopable));
    Velorin::Message* m =
        k.stopable ? go.AddComponent<Velorin::StopableMessage>() : go.AddComponent<Velorin::Message>();
    m->label = label;
}

}  // namespace

void RegisterMessageTemplates(Engine::World& world) {
    for (const Kind& k : kKinds)
        world.resources().Register(PathOf(k.name),
                                   {k.name, false, [k](Engine::GameObject& go) { BuildMessage(k, go); }});
}

void BuildMessagesPool(Engine::GameObject& root) {
    auto* pool = root.AddComponent<Framework::Pool>();
    for (const Kind& k : kKinds)
        pool->objectsConfigs.push_back(
            {k.name, root.world().resources().Find(PathOf(k.name)), 2, true, "Self", false});
}

}  // namespace Content
