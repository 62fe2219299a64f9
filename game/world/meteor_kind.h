#pragma once
// What a rain produces. The physics layer tells the rocket's skin which family it touched; the kind tells
// it which event to raise.
#include <cstdint>
#include <string_view>

#include "engine/physics/physics_layer.h"

namespace Velorin {

enum class MeteorKind : int32_t {
    Meteor = 0,
    Lightning = 1,
    Mine = 2,
    Comet = 3,
    ShieldKit = 4,
    ShockWaveKit = 5,
    BulletKit = 6,
    ForsageKit = 7,
    SlowMotionKit = 8,
    MedKit = 9,
};

// The layer objects of the kind are placed on: "Meteor" for meteors, lightning, mines and comets, "Kit"
// for the kits.
constexpr Engine::PhysicsLayer LayerOf(MeteorKind kind) {
    return static_cast<int32_t>(kind) <= static_cast<int32_t>(MeteorKind::Comet) ? Engine::PhysicsLayer::Meteor
                                                                                 : Engine::PhysicsLayer::Kit;
}

constexpr bool IsKit(MeteorKind kind) { return LayerOf(kind) == Engine::PhysicsLayer::Kit; }

// The kind's name as written ("ShockWaveKit"); empty for a value outside the enumeration.
constexpr std::string_view ToString(MeteorKind kind) {
    constexpr std::string_view kNames[] = {"Meteor",      "Lightning",   "Mine",      "Comet",         "ShieldKit",
                                           "ShockWaveKit", "BulletKit",  "ForsageKit", "SlowMotionKit", "MedKit"};
    auto i = static_cast<int32_t>(kind);
    return i >= 0 && i < 10 ? kNames[i] : std::string_view();
}

}  // namespace Velorin
