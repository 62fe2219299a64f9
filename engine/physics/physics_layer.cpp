#include "engine/physics/physics_layer.h"

namespace Engine {
namespace {

constexpr std::array<std::string_view, kPhysicsLayerCount> kNames = {
    "Default", "Rocket", "Ufo",  "Body",   "Proximity",     "Plasma", "Syringe",
    "Asteroid", "Meteor", "Kit", "Shield", "MineExplosion", "Bullet", "UfoBullet", "Reaper",
};

using L = PhysicsLayer;
struct Pair {
    L a, b;
};

// Every pair of layers that report contacts, each once; a pair is listed when a collider on one of the two
// reacts to the other. Pairs nobody reacts to are left out: belts of asteroids or plasma lying across
// each other, a planet's ring and its disc, and the play area around everything would otherwise be
// contacts that every step keeps testing.
constexpr Pair kGamePairs[] = {
    // The skin reacts to all of these; particles hide when they touch it.
    {L::Rocket, L::Body},
    {L::Rocket, L::Proximity},
    {L::Rocket, L::Plasma},
    {L::Rocket, L::Syringe},
    {L::Rocket, L::Asteroid},
    {L::Rocket, L::Meteor},
    {L::Rocket, L::Kit},
    {L::Rocket, L::MineExplosion},
    {L::Rocket, L::UfoBullet},
    {L::Rocket, L::Ufo},
    {L::Rocket, L::Default},  // the play area tracks the rocket
    // The collector is larger than the skin: were it on the skin's layer, asteroids and meteors would end on
    // its rim without touching the rocket.
    {L::Reaper, L::Plasma},
    {L::Reaper, L::Syringe},
    // The UFO is hurt by these; meteors and kits end on it.
    {L::Ufo, L::Asteroid},
    {L::Ufo, L::Meteor},
    {L::Ufo, L::Kit},
    {L::Ufo, L::Bullet},
    {L::Ufo, L::Shield},
    {L::Ufo, L::Default},  // the cannon range aims at it
    // Meteors, kits and bullets end on a planet's disc.
    {L::Body, L::Meteor},
    {L::Body, L::Kit},
    {L::Body, L::Bullet},
    {L::Body, L::UfoBullet},
    // Asteroids hide on blasts and bullets; meteors and kits end on asteroids.
    {L::Asteroid, L::Meteor},
    {L::Asteroid, L::Kit},
    {L::Asteroid, L::Shield},
    {L::Asteroid, L::MineExplosion},
    {L::Asteroid, L::Bullet},
    {L::Asteroid, L::UfoBullet},
    {L::Asteroid, L::Default},  // near misses through the ulta field charge the cannon; the cannon aims
    // Meteors end on each other, on kits, blasts and bullets.
    {L::Meteor, L::Meteor},
    {L::Meteor, L::Kit},
    {L::Meteor, L::Shield},
    {L::Meteor, L::MineExplosion},
    {L::Meteor, L::Bullet},
    {L::Meteor, L::UfoBullet},
    {L::Meteor, L::Default},  // near misses charge the ultas; the cannon aims
    // Kits end on blasts and bullets (unless they are the fleeing kind, which the kit decides).
    {L::Kit, L::Shield},
    {L::Kit, L::MineExplosion},
    {L::Kit, L::Bullet},
    {L::Kit, L::UfoBullet},
    // Ulta blasts catch the UFO's bullets; opposing bullets destroy each other.
    {L::Shield, L::UfoBullet},
    {L::Bullet, L::UfoBullet},
};

}  // namespace

std::string_view LayerName(PhysicsLayer layer) {
    size_t i = static_cast<size_t>(layer);
    return i < kNames.size() ? kNames[i] : std::string_view();
}

std::optional<PhysicsLayer> LayerFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<PhysicsLayer>(i);
    return std::nullopt;
}

void LayerMatrix::Set(PhysicsLayer a, PhysicsLayer b, bool meet) {
    if (meet) {
        masks_[Index(a)] |= MaskOf(b);
        masks_[Index(b)] |= MaskOf(a);
    } else {
        masks_[Index(a)] &= ~MaskOf(b);
        masks_[Index(b)] &= ~MaskOf(a);
    }
}

LayerMatrix LayerMatrix::Game() {
    LayerMatrix m;
    for (const Pair& p : kGamePairs) m.Set(p.a, p.b, true);
    return m;
}

LayerMatrix LayerMatrix::All() {
    LayerMatrix m;
    m.masks_.fill(kAllLayers);
    return m;
}

}  // namespace Engine
