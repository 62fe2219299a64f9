#pragma once
// Rocket, ulta and damage tuning of the balance tree. Times in seconds, angles in degrees, lengths in world
// units; charges are fractions of a full ulta (1).
namespace Velorin::Data {

struct RocketData {
    float health = 0;              // "h": base maximum health (times the skin's health)
    float reaperRadius = 0;        // "r"
    float maxSpeedSmoothTime = 0;  // "msst": how fast the speed cap returns from the forsage cap
    float maxSpeed = 0;            // "ms"
    float forsageMaxSpeed = 0;     // "fms"
    float acceleration = 0;        // "a"
    float forsageAcceleration = 0; // "fa"
    float fuel = 0;                // "fl": carried, not read
    float maxAngleSpeed = 0;       // "mas": degrees per second
    float angleAcceleration = 0;   // "aa": degrees per second per second
    float camCoef = 0;             // "cc": camera target along the up axis, (camCoef - 0.5) x sprite width
    float pivotCoef = 0;           // "pc": rotation pivot, same measure
    float bulletDamage = 0;        // "bdmg": one rocket bullet against the UFO
    float bulletFreq = 0;          // "bf": shots per second
    float bulletSpeed = 0;         // "bs"
    float cannonAimAngleCoef = 0;  // "caac"
    float ultaDamage = 0;          // "udmg": the UFO touching the shield
    float doubleClick = 0;         // "dclick": longest gap between two thrust presses that starts forsage
    float criticalDamageCoef = 0;  // "cdmgc": health fraction for sparks and the critical-damage event
    float fireDamageCoef = 0;      // "fdmgc": health fraction for smoke and med-kit rain
};

struct UltaSpeedData {
    float shieldTime = 0;           // "sht"
    float shockWaveRadius = 0;      // "swr"
    float electro = 0;              // "e": shield charge per lightning passing the ulta field
    float fire = 0;                 // "f": shock-wave charge per meteor passing the ulta field
    float forsage = 0;              // "fg": per second per unit of speed while drifting
    float forsageRecharge = 0;      // "fgr": per second while forsage is off
    float forsageWasting = 0;       // "fgw": per second of burning
    float bullet = 0;               // "b": per asteroid passing the ulta field (twice per comet)
    float bulletWasting = 0;        // "bw": per shot
    float slowMotionTimeScale = 0;  // "smt"
    float slowMotion = 0;           // "sm": per second while slow motion is off
    float slowMotionWasting = 0;    // "smw": per second of scaled time
    float plasma = 0;               // "p": carried, not read
    float syringe = 0;              // "s": health restored by one syringe
    float plasmaWasting = 0;        // "pw": reaper charge lost per second
};

struct DamageData {
    float asteroid = 0;  // "a": the largest asteroid; smaller ones scale down
    float comet = 0;     // "c": the largest comet
    float meteor = 0;    // "m"
};

}  // namespace Velorin::Data
