#pragma once
// Sparkles drawn on a screen's canvas (in its order, faded by its groups): the HUD's and the popups'
// small particle effects. They run on real time, so a paused run does not freeze them.
#include "engine/color.h"
#include "engine/math.h"

namespace Engine {
class ParticleSystem;
class RectTransform;
}  // namespace Engine

namespace Content {

enum class SparklesKind {
    Burst,  // one puff outward when played (a widget's change, a tap)
    Glow,   // a slow ring of glints while playing (a button that asks to be pressed)
    Sparks, // quick sparks thrown off while playing (the moving end of a bar)
};

// An emitter in a rectangle of its own under parent, at a position from an anchor of the parent (its
// centre unless given; (1, 0.5): the right edge, which moves with a growing fill); size is the area it
// covers, in the parent's units. It waits to be played.
Engine::ParticleSystem* AddSparkles(Engine::RectTransform& parent, const char* name, Engine::Vector2 at, float size,
                                    Engine::Color color, SparklesKind kind, Engine::Vector2 anchor = {0.5f, 0.5f});

}  // namespace Content
