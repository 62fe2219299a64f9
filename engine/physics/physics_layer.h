#pragma once
// The physics layers and which of them meet. Every trigger collider is on one layer; two colliders report
// contacts only when the layer matrix lets their layers meet, and a contact is told apart by the other
// collider's layer. The table of which layers meet is in physics_layer.cpp (LayerMatrix::Game).
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>

namespace Engine {

// One bit each (at most 16: Box2D's category bits).
enum class PhysicsLayer : uint8_t {
    Default,        // colliders whose own layer nobody tests: the play area, the ulta field, the cannon range
    Rocket,         // the rocket's skin
    Ufo,
    Body,           // a planet's disc
    Proximity,      // a planet's ring
    Plasma,
    Syringe,
    Asteroid,
    Meteor,         // meteors, comets, lightning, mines
    Kit,
    Shield,         // the shield, the shock wave and the other ulta blasts that destroy what they touch
    MineExplosion,
    Bullet,         // the rocket's
    UfoBullet,
    Reaper,         // the rocket's plasma collector: it meets only what it collects
};
constexpr int kPhysicsLayerCount = 15;

using LayerMask = uint32_t;
constexpr LayerMask kAllLayers = (1u << kPhysicsLayerCount) - 1;
constexpr LayerMask MaskOf(PhysicsLayer layer) { return 1u << static_cast<unsigned>(layer); }
constexpr LayerMask MaskOf(std::initializer_list<PhysicsLayer> layers) {
    LayerMask m = 0;
    for (PhysicsLayer l : layers) m |= MaskOf(l);
    return m;
}

// The layer's name as the game writes it ("Meteor", "UfoBullet").
std::string_view LayerName(PhysicsLayer layer);
// The layer of that name; none for an unknown name.
std::optional<PhysicsLayer> LayerFromName(std::string_view name);

// Which layers meet, symmetric by construction.
class LayerMatrix {
public:
    // No layer meets any.
    LayerMatrix() = default;
    // The game's table.
    static LayerMatrix Game();
    // Every layer meets every layer.
    static LayerMatrix All();

    bool Meets(PhysicsLayer a, PhysicsLayer b) const { return (masks_[Index(a)] & MaskOf(b)) != 0; }
    // Sets both ways.
    void Set(PhysicsLayer a, PhysicsLayer b, bool meet);
    // The layers that a collider on this layer meets.
    LayerMask MaskFor(PhysicsLayer layer) const { return masks_[Index(layer)]; }
    bool operator==(const LayerMatrix&) const = default;

private:
    static size_t Index(PhysicsLayer l) { return static_cast<size_t>(l); }
    std::array<LayerMask, kPhysicsLayerCount> masks_{};
};

}  // namespace Engine
