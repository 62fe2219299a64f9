/*
 * Sizes two ring sprites from a collider and keeps the mark on that collider's centre in
 * LateUpdate, with one ring enabled at a time. OnGet drops the target, so a mark taken from the
 * pool stays put until Init gives it a new one.
 */
#include "game/screens/aim.h"

#include <algorithm>
#include <vector>

#include "engine/game_object.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "game/run/collider_size.h"

namespace Velorin {

void Aim::Awake() {
    std::vector<Engine::SpriteRenderer*> sprites = gameObject().GetComponentsInChildren<Engine::SpriteRenderer>(true);
    if (!attention && !sprites.empty()) attention = sprites[0];
    if (!aimed && sprites.size() > 1) aimed = sprites[1];
}

void Aim::OnGet() {
    target = nullptr;
    SetAimed(false);
    Poolable::OnGet();
}

void Aim::Init(Engine::Collider* collider) {
    target = collider;
    SetAimed(false);
    if (!collider) return;
    Engine::Vector2 size = ColliderSize(*collider);
    // The larger side sizes a square ring: a 2 by 3 collider gives s = 3, so attention is 4.8 on
    // each side by default.
    float s = std::max(size.x, size.y);
    if (attention) attention->size = {s * attentionSizeCoef, s * attentionSizeCoef};
    if (aimed) aimed->size = {s * aimedSizeCoef, s * aimedSizeCoef};
    // Only x and y follow the collider; the mark keeps its own z.
    transform().SetPosition(Engine::Vector3(collider->worldCenter(), transform().position().z));
}

void Aim::SetAimed(bool on) {
    aimed_ = on;
    if (aimed) aimed->SetEnabled(on);
    if (attention) attention->SetEnabled(!on);
}

void Aim::LateUpdate() {
    if (Engine::Collider* collider = target.Get())
        transform().SetPosition(Engine::Vector3(collider->worldCenter(), transform().position().z));
}

}  // namespace Velorin
