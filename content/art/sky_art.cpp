/*
 * Paints a starry sky in two forms: one picture with the stars in it, or the light alone, to go
 * with a list of stars and small white pictures for drawing them. PaintLight makes the ground for
 * both forms and SkyStars decides where the stars are, so equal sizes and seeds give matching
 * skies. The radii below serve the painted stars and the white pictures alike, so a change to them
 * reaches both.
 */
#include <cmath>

#include "content/art/art.h"
#include "content/art/art_parts.h"
#include "engine/math.h"
#include "engine/random.h"

namespace Content::Art {

using Engine::Sprite;

namespace {

constexpr float kStarRadius[] = {0.6f, 1.1f, 1.8f};  // by size 1 to 3
constexpr float kGlowRadius = kStarRadius[2] * 5;

// Scaled with the picture, so that a small one magnified shows the same light.
void PaintLight(Painter& p, uint32_t seed) {
    const auto fw = static_cast<float>(p.width()), fh = static_cast<float>(p.height());
    p.Shade(LinearGradient({0, fh}, Hex("#0B1030"), {fw * 0.3f, 0}, Hex("#03040C")));
    // The seed only shifts where the noise is read. The remainders keep the shifts below 300; seed
    // 100 gives 9.3 and 18.7.
    float ox = (seed % 97) * 3.1f, oy = (seed % 89) * 1.7f;
    // Nebulae: two colours of smooth noise, stronger where a second noise agrees.
    p.Shade([=, violet = Hex("#5B2A86"), blue = Hex("#1F6F9E")](Vector2 q) {
        // Both axes are divided by the height, so the clouds are not stretched in a wide picture.
        float x = q.x / fh * 2.2f + ox, y = q.y / fh * 2.2f + oy;
        float n = Fbm(x, y, 4);
        float a = Engine::Mathf::Clamp01((n - 0.4f) * 2.8f) * 0.7f;
        // Clear where the first noise is low, whatever the second says.
        if (a <= 0) return Color::Clear();
        float m = Fbm(x * 0.7f + 40, y * 0.7f + 11, 3);
        Color tint = Color::Lerp(violet, blue, Engine::Mathf::Clamp01((m - 0.35f) * 2.5f));
        return tint.WithAlpha(a);
    });
}

// A white picture of odd size, its centre on its middle texel's centre.
std::shared_ptr<Sprite> Centred(const char* name, float radius, bool glow) {
    // Radius 0.6 gives a side of 5 and radius 9 gives 21. An odd side puts the centre on a texel,
    // not between two.
    const int side = 2 * static_cast<int>(std::ceil(radius + 0.5f)) + 1;
    Painter p(side, side);
    Vector2 c = p.center();
    if (glow) p.Add(Circle(c, radius), GlowPaint(c, radius, Color::White(), 2), Around(c, radius));
    else p.Fill(Circle(c, radius), Color::White(), Around(c, radius));
    return ToSprite(name, p, 100);
}

}  // namespace

// The stars depend on the order in which numbers are drawn from r. An added, removed or moved draw
// changes the sky of every seed.
std::vector<SkyStar> SkyStars(int w, int h, uint32_t seed) {
    const auto fw = static_cast<float>(w), fh = static_cast<float>(h);
    Engine::Random r(seed);
    // One star for every 900 pixels: 1920 by 1080 gives 2304.
    std::vector<SkyStar> stars(static_cast<size_t>(w * h / 900));
    for (SkyStar& star : stars) {
        star.center = {r.Range(0.0f, fw), r.Range(0.0f, fh)};
        float size = r.Value();
        star.size = size > 0.97f ? 3 : size > 0.85f ? 2 : 1;
        star.glows = star.size == 3;
        star.tint = Color::Lerp(Hex("#AFC8FF"), Hex("#FFF1D6"), r.Value()).WithAlpha(r.Range(0.45f, 1.0f));
    }
    return stars;
}

std::shared_ptr<Sprite> MakeSkyLight(int w, int h, uint32_t seed) {
    Painter p(w, h);
    PaintLight(p, seed);
    return ToSprite("Sky Light", p, 100);
}

std::shared_ptr<Sprite> MakeSpaceBackground(int w, int h, uint32_t seed) {
    Painter p(w, h);
    PaintLight(p, seed);
    for (const SkyStar& star : SkyStars(w, h, seed)) {
        const Vector2 c = star.center;
        const float radius = kStarRadius[star.size - 1];
        // The halo goes down first, so that the star's disc stays crisp on top.
        if (star.glows)
            p.Add(Circle(c, kGlowRadius), GlowPaint(c, kGlowRadius, star.tint.WithAlpha(kSkyGlowAlpha), 2),
                  Around(c, kGlowRadius));
        p.Fill(Circle(c, radius), star.tint, Around(c, radius));
    }
    return ToSprite("Background", p, 100);
}

void AddSkySprites(Engine::SpriteSet& set) {
    set.Add(Centred("Star_1", kStarRadius[0], false));
    set.Add(Centred("Star_2", kStarRadius[1], false));
    set.Add(Centred("Star_3", kStarRadius[2], false));
    set.Add(Centred("Glow", kGlowRadius, true));
}

}  // namespace Content::Art
