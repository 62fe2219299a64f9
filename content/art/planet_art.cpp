// Planets: lit spheres with banded or cratered surfaces and a thin atmosphere.
#include <cmath>

#include "content/art/art_parts.h"

namespace Content::Art {
namespace {

// The seed shifts the noise's coordinates, so planets of one kind still get different surfaces.
struct PlanetStyle {
    const char* name;
    const char* light;
    const char* dark;
    const char* atmosphere;
    float bands;   // 0: rocky, else the number of bands
    float seed;
};

std::shared_ptr<Engine::Sprite> Planet(const PlanetStyle& s) {
    const int size = 256;
    const float r = 104;
    Painter p(size, size);
    Vector2 c = p.center();
    Color light = Hex(s.light), dark = Hex(s.dark), air = Hex(s.atmosphere);
    p.Add(Circle(c, 128), [c, r, air](Vector2 q) {
        float d = (q - c).Magnitude();
        // Full at the disc's edge and gone 22 pixels out, at 126, just within the circle of 128.
        float t = Engine::Mathf::Clamp01(1 - (d - r) / 22);
        return air.WithAlpha(d < r ? 0.0f : 0.7f * t * t);
    });
    Vector2 sun = Vector2{-0.55f, 0.6f}.Normalized();
    p.Fill(Circle(c, r), [=](Vector2 q) {
        Vector2 d = (q - c) / r;
        // The sphere's height above the picture: 1 in the middle, 0 at the rim. The max is for
        // edge pixels whose centres lie just outside the disc, where the root would be of a
        // negative number.
        float z = std::sqrt(std::max(0.0f, 1 - d.SqrMagnitude()));
        float lambert = Engine::Mathf::Clamp01(d.x * sun.x + d.y * sun.y + z * 0.55f);
        float surface;
        if (s.bands > 0) {
            float warp = Fbm(d.x * 2 + s.seed, d.y * 6 + s.seed, 3) * 1.4f;
            // d.y covers a range of 2, so the sine makes as many full waves as there are bands;
            // the noise bends them.
            surface = 0.5f + 0.5f * std::sin((d.y * s.bands + warp) * Engine::kPi);
        } else {
            // The divisor falls from 1.6 in the middle to 0.6 at the rim, crowding the detail
            // there as on a turning surface.
            surface = Fbm(d.x * 3 / (0.6f + z) + s.seed, d.y * 3 / (0.6f + z) + s.seed, 5);
            // Stretches the noise between 0.3 and 0.8 over the full range from dark to light.
            surface = Engine::Mathf::Clamp01((surface - 0.3f) * 2);
        }
        Color base = Color::Lerp(dark, light, surface);
        // The unlit side keeps 0.18 of its colour; full light gives 1.13.
        float shade = 0.18f + 0.95f * std::pow(lambert, 0.8f);
        Color lit = Shade(base, shade);
        // The rim catches the atmosphere's colour.
        float rim = std::pow(1 - z, 3);
        return Color::Lerp(lit, air, rim * 0.6f);
    });
    return ToSprite(s.name, p, 128);
}

}  // namespace

void AddPlanets(Engine::SpriteSet& set) {
    const PlanetStyle styles[] = {
        {"Planet_0", "#F0C27B", "#9A5B2E", "#FFD9A0", 7, 1.3f},   // desert gas giant
        {"Planet_1", "#7FD1FF", "#1D4E9E", "#9FE8FF", 0, 4.1f},   // ocean world
        {"Planet_2", "#D9A3FF", "#5A2A8C", "#E6C2FF", 5, 7.7f},   // violet giant
        {"Planet_3", "#C8C8C8", "#5E5A58", "#E0E6EE", 0, 2.9f},   // grey moon
        {"Planet_4", "#FF8A5C", "#8C1F1F", "#FFB08A", 0, 9.2f},   // red rock
        {"Planet_5", "#9CF2B0", "#1F7A52", "#C2FFD6", 4, 5.5f},   // green giant
        {"Planet_6", "#E8F6FF", "#6E9CC4", "#D8F0FF", 0, 3.7f},   // ice world
        {"Planet_7", "#FFD36B", "#B8402A", "#FFC38A", 9, 8.4f},   // amber giant
        {"Planet_8", "#7C8CFF", "#24286E", "#A8B4FF", 6, 6.1f},   // indigo giant
        {"Planet_9", "#B6E07A", "#5C6E2A", "#D8F2A8", 0, 1.9f},   // moss rock
    };
    for (const PlanetStyle& s : styles) set.Add(Planet(s));
    AddBodyPictures(set);
}

}  // namespace Content::Art
