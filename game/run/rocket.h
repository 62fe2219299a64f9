#pragma once
// The rocket the player flies: a fixed object of the run whose look and body change. Its body is a skin
// (Skin, from the pool `skins`, "Skin_{n}") and behind it a trail (Trail, from `trails`, "Trail_{id}");
// trying an offer swaps either in place, keeping whether the rocket is alive. It forwards the flight's
// exhaust to the trail, runs the damage smoke and sparks, and connects the skin's contact events to the
// run controller's handlers of the same name prefixed "Rocket_".
//
// Lifecycle: creation finds its flagpole; dependency injection takes the run controller (the director's
// "Core", else the Core among its parents); Try puts a trail or a skin on; Revive and Kill bracket each
// run's life.
#include <cstdint>

#include "engine/handle.h"
#include "engine/math.h"
#include "game/rich_notified.h"

namespace Engine {
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace Engine
namespace Framework {
class HUDFlagpole;
class Pool;
}  // namespace Framework

namespace Velorin {

class Core;
class RocketBadges;
class Skin;
class Trail;

class Rocket : public RichNotified {
public:
    // --- template (its own subtree) ---
    Engine::GameObject* GunGo = nullptr;  // where the cannon's shot flash shows
    Engine::GameObject* GunLeftGo = nullptr;
    Engine::GameObject* GunRightGo = nullptr;
    Engine::ParticleSystem* smokePs = nullptr;     // a damaged rocket
    Engine::ParticleSystem* sparclesPs = nullptr;  // a critically damaged rocket
    Framework::Pool* skins = nullptr;
    Framework::Pool* trails = nullptr;
    Engine::GameObject* glowGo = nullptr;  // off at creation; on while an offer is being tried

    // --- scene ---
    Engine::Handle<Engine::GameObject> worldRocketHUDCanvas;  // travels with the skin
    Engine::Handle<Engine::Component> worldRocketHUD;         // a RocketBadges; none: its calls are logged
    Engine::Handle<Core> core;

    // --- what it wears (pooled) ---
    Engine::Handle<Trail> trail;
    Engine::Handle<Skin> skin;

    Framework::HUDFlagpole* HudFlagpole() const { return hudFlagpole_; }
    RocketBadges* WorldRocketHUD() const;
    Skin* GetSkin() const;
    Trail* GetTrail() const;
    // The current skin's picture size; zero without a skin.
    Engine::Vector2 Size() const;
    Engine::Transform* SmokeTransform() const;

    // The base's references, then the run controller.
    void InjectDependencies() override;
    // Try(the player's trail id), then Try(the player's skin id).
    void BindTrailAndSkin();
    // Ids 1..19 put trail id on, 21..59 skin id - 20; other ids change neither. Every call then moves the
    // trail to the skin's anchor and scales trail and smoke by the skin's scale factor.
    void Try(int32_t offerId);
    void ShowThrust(bool on, bool forsage);
    void ShowSmoke(bool on);
    void ShowSparcles(bool on);
    void ShowGlow(bool glow);
    // The skin stops meeting the world and hides.
    void Kill();
    // The trail's line is dropped; the skin is whole again: shown, meeting the world, not rammed.
    void Revive();
    void BindSkinEvents();
    void UnbindSkinEvents();

protected:
    void Awake() override;

private:
    void TryTrail(int32_t id);
    void TrySkin(int32_t number);
    void FitTrailToSkin();
    Core* TheCore() const;

    Framework::HUDFlagpole* hudFlagpole_ = nullptr;
};

}  // namespace Velorin
