/*
 * Paints a product's advert by stacking shapes, each given as a function that is negative inside
 * and positive outside. PaintAdvert lays down the background, rays and glow, calls the product's
 * own draw function, then scatters stars on top, so the order of the fills decides what covers
 * what. The y axis points up, and product parts are placed in fractions of the given size, so they
 * scale with the picture. Random details use fixed seeds, which makes repeated paintings of the
 * same index and size match.
 */
#include "platform/ads/advert_creative.h"

#include <cmath>
#include <random>

namespace Platform {
namespace {

using Engine::Color;
using Engine::Rect;
using Engine::Vector2;
using P = PixelPicture;

struct Product {
    const char* brand;
    const char* tagline;
    const char* action;
    Color low, high, accent;
    void (*draw)(PixelPicture&, Vector2 center, float size, Color accent);
};

// r is half the side: centre (50, 50) with r = 10 gives a square from 40 to 60 on both axes.
Rect Around(Vector2 c, float r) { return {c.x - r, c.y - r, 2 * r, 2 * r}; }

// Painted from back to front: body, neck, cap, label, star, bubbles, gloss. Moving the label
// before the body would put glass over it.
void DrawBottle(PixelPicture& p, Vector2 c, float s, Color accent) {
    Color glass = Color::FromBytes(120, 230, 210, 235);
    p.Fill(P::Box(c + Vector2{0, -0.15f * s}, {0.32f * s, 0.62f * s}, 0.2f * s), glass, Around(c, 1.0f * s));
    p.Fill(P::Box(c + Vector2{0, 0.58f * s}, {0.12f * s, 0.2f * s}, 0.06f * s), glass, Around(c, 1.0f * s));
    p.Fill(P::Box(c + Vector2{0, 0.8f * s}, {0.15f * s, 0.06f * s}, 0.03f * s), accent, Around(c, 1.0f * s));
    p.Fill(P::Box(c + Vector2{0, -0.12f * s}, {0.33f * s, 0.2f * s}, 0.02f * s), accent, Around(c, 1.0f * s));
    p.Fill(P::Star(c + Vector2{0, -0.12f * s}, 0.15f * s, 0.06f * s), Color::White(), Around(c, 1.0f * s));
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-1, 1);
    for (int i = 0; i < 14; ++i) {
        // Height follows i while only the sideways place is random, so the bubbles spread evenly
        // from -0.6 s up to 0.375 s (i = 13).
        Vector2 b = c + Vector2{u(rng) * 0.22f * s, -0.6f * s + (i / 14.0f) * 1.05f * s};
        float r = (0.02f + 0.02f * (u(rng) + 1)) * s;
        p.Fill(P::Circle(b, r), Color(1, 1, 1, 0.55f), Around(b, r + 2));
    }
    p.Fill(P::Box(c + Vector2{-0.2f * s, -0.1f * s}, {0.04f * s, 0.5f * s}, 0.04f * s), Color(1, 1, 1, 0.3f),
           Around(c, s));
}

void DrawHeadphones(PixelPicture& p, Vector2 c, float s, Color accent) {
    Color band = Color::FromBytes(40, 44, 60);
    Vector2 top = c + Vector2{0, 0.05f * s};
    auto ring = [top, s](Vector2 q) {
        // Distance to a circle of radius 0.55 s, less half the band's thickness. With s = 100, a
        // point 60 from the centre gives |60 - 55| - 7 = -2, which is inside.
        float d = std::fabs(Vector2::Distance(q, top) - 0.55f * s) - 0.07f * s;
        return q.y < top.y ? std::max(d, top.y - q.y) : d;  // the upper half only
    };
    p.Fill(ring, band, Around(c, 1.0f * s));
    // The sign mirrors the cup, and -side moves the accent pad toward the head on both sides.
    for (float side : {-1.0f, 1.0f}) {
        Vector2 cup = top + Vector2{side * 0.55f * s, -0.12f * s};
        p.Fill(P::Box(cup, {0.17f * s, 0.3f * s}, 0.14f * s), band, Around(cup, 0.4f * s));
        p.Fill(P::Box(cup + Vector2{-side * 0.05f * s, 0}, {0.1f * s, 0.24f * s}, 0.09f * s), accent, Around(cup, 0.4f * s));
    }
    for (int i = 1; i <= 3; ++i) {
        // The arcs have radii of 0.28, 0.41 and 0.54 s and fade outward with opacities of 0.55,
        // 0.4 and 0.25.
        float r = (0.15f + 0.13f * i) * s;
        auto wave = [c, r, s](Vector2 q) {
            float d = std::fabs(Vector2::Distance(q, c + Vector2{0, -0.15f * s}) - r) - 0.018f * s;
            // The huge value marks everything beyond 0.25 s sideways as outside, and the max cuts
            // away the lower half, leaving short arcs.
            return std::fabs(q.x - c.x) > 0.25f * s ? 1e6f : std::max(d, c.y - 0.15f * s - q.y);
        };
        p.Fill(wave, Color(1, 1, 1, 0.7f - 0.15f * i), Around(c, s));
    }
}

void DrawNoodles(PixelPicture& p, Vector2 c, float s, Color accent) {
    Vector2 cup = c + Vector2{0, -0.2f * s};
    auto body = [cup, s](Vector2 q) {
        // A cup narrowing toward its foot.
        float t = std::clamp((cup.y + 0.45f * s - q.y) / (0.9f * s), 0.0f, 1.0f);
        // t is 0 at the rim and 1 at the foot, so the half width shrinks from 0.45 s to 0.33 s.
        // The max below intersects these slopes with the cup's height.
        float half = (0.45f - 0.12f * t) * s;
        return std::max(std::fabs(q.x - cup.x) - half, std::fabs(q.y - cup.y) - 0.45f * s);
    };
    p.Fill(body, Color::FromBytes(250, 244, 230), Around(c, 1.1f * s));
    p.Fill(P::Box(cup + Vector2{0, 0.05f * s}, {0.42f * s, 0.13f * s}, 0.02f * s), accent, Around(c, 1.1f * s));
    p.Fill(P::Star(cup + Vector2{0, 0.05f * s}, 0.1f * s, 0.045f * s), Color::White(), Around(c, 1.1f * s));
    p.Fill(P::Box(cup + Vector2{0, 0.47f * s}, {0.5f * s, 0.05f * s}, 0.05f * s), Color::FromBytes(230, 220, 200),
           Around(c, 1.1f * s));
    for (int i = -1; i <= 1; ++i) {
        float x0 = cup.x + i * 0.2f * s;
        auto steam = [x0, cup, s](Vector2 q) {
            float y = q.y - (cup.y + 0.6f * s);
            if (y < 0 || y > 0.5f * s) return 1e6f;
            // Dividing y by s keeps the wave's shape the same at every size: over the 0.5 s of
            // height the angle runs from 0 to 7 radians, a little over one full wave.
            return std::fabs(q.x - (x0 + 0.05f * s * std::sin(y / s * 14))) - 0.025f * s;
        };
        p.Fill(steam, Color(1, 1, 1, 0.6f), Around(c, 1.3f * s));
    }
}

// The order here is the product index. The array's length is fixed by kAdvertProducts, so raise it
// together with a new entry; a slot without an entry would have null texts and a null draw
// function.
const Product kProducts[kAdvertProducts] = {
    {"Glimmerpop", "Sparkling star soda. Taste the fizz of a supernova!", "Try it now",
     Color::FromBytes(46, 16, 92), Color::FromBytes(240, 96, 160), Color::FromBytes(240, 110, 30), DrawBottle},
    {"Orbitune", "Headphones that sound out of this world.", "Learn more", Color::FromBytes(8, 40, 70),
     Color::FromBytes(40, 200, 210), Color::FromBytes(255, 90, 90), DrawHeadphones},
    {"Nebula Noodles", "Hot in three minutes, anywhere in the galaxy.", "Order now", Color::FromBytes(110, 20, 10),
     Color::FromBytes(255, 160, 50), Color::FromBytes(220, 40, 40), DrawNoodles},
};

}  // namespace

AdvertCreative PaintAdvert(int product, int width, int height) {
    // The second remainder handles negative indices, since % keeps the sign in C++: -1 % 3 is -1,
    // plus 3 is 2, so -1 picks the last product.
    const Product& look = kProducts[((product % kAdvertProducts) + kAdvertProducts) % kAdvertProducts];
    AdvertCreative creative{PixelPicture(width, height), look.brand, look.tagline, look.action, look.accent};
    PixelPicture& p = creative.picture;
    float w = float(width), h = float(height);
    // A constant -1 counts as inside everywhere, so the gradient covers the whole picture. It has
    // to come first or it would hide the rest.
    p.Fill([](Vector2) { return -1.0f; }, P::Vertical(0, look.low, h, look.high));
    Vector2 center{w / 2, h * 0.56f};
    // Taken from the shorter side so that the product fits either orientation: 360 x 640 gives
    // 151.2, with the centre at (180, 358.4).
    float size = std::min(w, h) * 0.42f;
    // A burst of rays and a glow behind the product.
    p.Fill(P::Star(center, h, size * 0.3f, 16), Color(1, 1, 1, 0.08f));
    p.Fill(P::Circle(center, size * 1.05f), [center, size](Vector2 q) {
        float t = Vector2::Distance(q, center) / (size * 1.05f);
        // The squared falloff gives 0.35 at the centre, about 0.09 halfway out and 0 at the rim,
        // so the glow has no visible edge.
        return Color(1, 1, 1, 0.35f * (1 - t) * (1 - t));
    });
    look.draw(p, center, size, look.accent);
    // Seeded with the index before wrapping, so 1 and 4 show the same product under different
    // stars.
    std::mt19937 rng(static_cast<unsigned>(product) + 11);
    std::uniform_real_distribution<float> u(0, 1);
    for (int i = 0; i < 9; ++i) {
        Vector2 at{u(rng) * w, h * (0.25f + 0.7f * u(rng))};
        float r = 4 + 8 * u(rng);
        p.Fill(P::Star(at, r, r * 0.3f, 4), Color(1, 1, 0.9f, 0.85f), Around(at, r + 2));
    }
    return creative;
}

}  // namespace Platform
