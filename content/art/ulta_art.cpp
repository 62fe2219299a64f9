// The ultas' looks: the shield's bubble, the shock wave's ring, the cannon's sight and flash, the aim
// marks, the slow-motion dial and the super reaper's blast. Drawn white-hot at the
// centre and coloured at the edge, so that additive blending makes them glow over space.
#include <cmath>
#include <vector>

#include "content/art/art_parts.h"

namespace Content::Art {
namespace {

constexpr int kSize = 256;

float AngleOf(Vector2 q, Vector2 c) {
    return Engine::Mathf::Repeat(std::atan2(q.y - c.y, q.x - c.x) * Engine::kRad2Deg, 360.0f);
}

// A soft bubble: nearly clear inside, a bright rim, a faint honeycomb over it.
std::shared_ptr<Engine::Sprite> ShieldBubble() {
    Painter p(kSize, kSize);
    Vector2 c = p.center();
    float r = 120;
    p.Add(Circle(c, r), [c, r](Vector2 q) {
        float d = (q - c).Magnitude() / r;
        float rim = std::pow(Engine::Mathf::Clamp01(d), 6.0f);
        // A hexagonal grid by three families of stripes.
        float cell = 0;
        for (int k = 0; k < 3; ++k) {
            Vector2 n = Vector2::FromAngle(30.0f + 60 * k);
            float s = std::fabs(Engine::Mathf::Repeat(Vector2::Dot(q - c, n) / 22.0f, 1.0f) - 0.5f);
            cell = std::max(cell, Engine::Mathf::Clamp01(1 - s * 9));
        }
        return Hex("#7FD8FF").WithAlpha(0.06f + 0.7f * rim + 0.12f * cell * (0.3f + d));
    });
    p.Add(Ring(c, r - 3, 5), Solid(Hex("#E6FAFF").WithAlpha(0.9f)));
    p.Fill(Arc(c, r - 22, 10, 110, 160), Color(1, 1, 1, 0.35f));  // a sheen at the upper left
    return ToSprite("ShieldBubble", p, 100);
}

// Dashed arcs that turn about the rocket while a decoration is on.
std::shared_ptr<Engine::Sprite> Arcs(const char* name, Color color, int count, float gapDegrees, float width) {
    Painter p(kSize, kSize);
    Vector2 c = p.center();
    float span = 360.0f / count;
    for (int k = 0; k < count; ++k) {
        float from = k * span + gapDegrees * 0.5f, to = (k + 1) * span - gapDegrees * 0.5f;
        p.Add(Arc(c, 112, width + 10, from, to), Solid(color.WithAlpha(0.25f)));
        p.Fill(Arc(c, 112, width, from, to), [c, from, to, color](Vector2 q) {
            float t = Engine::Mathf::InverseLerp(from, to, AngleOf(q, c));
            return Color::Lerp(color, Color::White(), 0.6f * t).WithAlpha(0.5f + 0.5f * t);
        });
    }
    return ToSprite(name, p, 100);
}

std::shared_ptr<Engine::Sprite> ShockRing() {
    Painter p(kSize, kSize);
    Vector2 c = p.center();
    p.Add(Ring(c, 112, 26), [c](Vector2 q) {
        float d = std::fabs((q - c).Magnitude() - 112) / 13;
        return Color::Lerp(Hex("#FFF3C4"), Hex("#FF6A1A"), Engine::Mathf::Clamp01(d)).WithAlpha(1 - d * d);
    });
    p.Add(Circle(c, 110), GlowPaint(c, 110, Hex("#FF8A3A").WithAlpha(0.18f), 0.6f));
    return ToSprite("ShockRing", p, 128);
}

// The cannon's sight on the rocket: a golden ring with three claws.
std::shared_ptr<Engine::Sprite> CannonSight() {
    Painter p(kSize, kSize);
    Vector2 c = p.center();
    p.Add(Ring(c, 96, 14), Solid(Hex("#FFC84A").WithAlpha(0.35f)));
    p.Fill(Ring(c, 96, 5), Hex("#FFE08A"));
    for (int k = 0; k < 3; ++k) {
        Vector2 d = Vector2::FromAngle(90.0f + 120 * k);
        Vector2 s = d.Rotated(90);
        p.Fill(Polygon({c + d * 100 + s * 14, c + d * 124, c + d * 100 - s * 14}), Hex("#FFF1C2"));
    }
    return ToSprite("CannonSight", p, 100);
}

std::shared_ptr<Engine::Sprite> MuzzleFlash() {
    Painter p(128, 128);
    Vector2 c = p.center();
    p.Add(Circle(c, 64), GlowPaint(c, 64, Hex("#FFD66B"), 2.4f));
    std::vector<Vector2> star;
    for (int k = 0; k < 12; ++k) star.push_back(c + Vector2::FromAngle(90.0f + 30 * k) * (k % 2 == 0 ? 58.0f : 14.0f));
    p.Add(Polygon(star), Solid(Hex("#FFF7DA").WithAlpha(0.9f)));
    p.Fill(Circle(c, 12), Color::White());
    return ToSprite("MuzzleFlash", p, 128);
}

// What the cannon watches: four ticks about a thin ring.
std::shared_ptr<Engine::Sprite> AimAttention() {
    Painter p(128, 128);
    Vector2 c = p.center();
    p.Fill(Ring(c, 50, 3), Color(1, 1, 1, 0.55f));
    for (int k = 0; k < 4; ++k) {
        Vector2 d = Vector2::FromAngle(45.0f + 90 * k);
        p.Fill(Capsule(c + d * 40, c + d * 60, 3), Color(1, 1, 1, 0.85f));
    }
    return ToSprite("AimAttention", p, 128);
}

// What the cannon fires at: a red cross-hair with a hot centre.
std::shared_ptr<Engine::Sprite> AimAimed() {
    Painter p(128, 128);
    Vector2 c = p.center();
    p.Add(Circle(c, 64), GlowPaint(c, 64, Hex("#FF3B4E").WithAlpha(0.35f), 2));
    p.Fill(Ring(c, 42, 5), Hex("#FF5A6A"));
    for (int k = 0; k < 4; ++k) {
        Vector2 d = Vector2::FromAngle(90.0f * k);
        p.Fill(Capsule(c + d * 26, c + d * 58, 4), Hex("#FFD0D5"));
    }
    p.Fill(Circle(c, 6), Color::White());
    return ToSprite("AimAimed", p, 128);
}

// Slow motion: a clock face of ticks about the rocket, brighter every fifth.
std::shared_ptr<Engine::Sprite> SlowMotionDial() {
    Painter p(kSize, kSize);
    Vector2 c = p.center();
    p.Add(Ring(c, 108, 40), [c](Vector2 q) {
        float d = std::fabs((q - c).Magnitude() - 108) / 20;
        return Hex("#A66BFF").WithAlpha(0.22f * (1 - d));
    });
    for (int k = 0; k < 60; ++k) {
        Vector2 d = Vector2::FromAngle(6.0f * k);
        bool major = k % 5 == 0;
        p.Fill(Capsule(c + d * (major ? 92.0f : 100.0f), c + d * 116, major ? 3.5f : 1.8f),
               (major ? Hex("#F1E4FF") : Hex("#C9A8FF")).WithAlpha(major ? 0.95f : 0.6f));
    }
    p.Fill(Ring(c, 120, 2.5f), Hex("#D9C2FF").WithAlpha(0.7f));
    return ToSprite("SlowMotionDial", p, 100);
}

// The super reaper's blast: a plasma-coloured shell, brightest at its front.
std::shared_ptr<Engine::Sprite> ReaperBlast() {
    Painter p(kSize, kSize);
    Vector2 c = p.center();
    p.Add(Circle(c, 124), [c](Vector2 q) {
        float d = (q - c).Magnitude() / 124;
        float front = std::pow(Engine::Mathf::Clamp01(d), 5.0f) * Engine::Mathf::Clamp01((1 - d) * 12);
        return Color::Lerp(Hex("#39D7FF"), Hex("#B4FFD8"), d).WithAlpha(0.15f + front);
    });
    return ToSprite("ReaperBlast", p, 128);
}

}  // namespace

void AddUltaSprites(Engine::SpriteSet& set) {
    set.Add(ShieldBubble());
    set.Add(Arcs("ShieldArcs", Hex("#5FD0FF"), 3, 40, 6));
    set.Add(ShockRing());
    set.Add(CannonSight());
    set.Add(Arcs("CannonArcs", Hex("#FFC84A"), 6, 24, 5));
    set.Add(MuzzleFlash());
    set.Add(AimAttention());
    set.Add(AimAimed());
    set.Add(SlowMotionDial());
    set.Add(ReaperBlast());
}

}  // namespace Content::Art
