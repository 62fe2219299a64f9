// The shop's pictures: gem packs that grow from a handful to a chest ("GemPack_1" ... "GemPack_4"), the
// equipped tick ("Check"), a close cross ("Close"), the advert screen ("Advert"), the sale's starburst
// ("SaleBadge") and a lock for offers still to come ("Lock").
#include <cmath>
#include <string>

#include "content/art/art_parts.h"

namespace Content::Art {
namespace {

// Many shapes below are placed around a literal 64, so changing this number alone would leave them
// off centre.
constexpr int kSize = 128;
constexpr float kPi = 3.14159265f;

// One cut gem, point down, centred at c, s wide.
void PaintGem(Painter& p, Vector2 c, float s) {
    // Maps the gem's own coordinates, where its width is 1, to pixels. With c = (64, 62) and s =
    // 30 the left corner (-0.5, 0.2) becomes (49, 68).
    auto at = [&](float x, float y) { return Vector2{c.x + x * s, c.y + y * s}; };
    p.Fill(Polygon({at(-0.5f, 0.2f), at(-0.25f, 0.45f), at(0.25f, 0.45f), at(0.5f, 0.2f), at(0, -0.5f)}),
           LinearGradient(at(-0.5f, 0.45f), Hex("#FF9BEF"), at(0.5f, -0.5f), Hex("#A0107F")));
    // The facets are laid over the full outline: a darker lower part, then a pale triangle in the
    // crown, then a faint sheen left of the middle line.
    p.Fill(Polygon({at(-0.5f, 0.2f), at(0.5f, 0.2f), at(0, -0.5f)}),
           LinearGradient(at(-0.3f, 0.2f), Hex("#F25BD5"), at(0.3f, -0.4f), Hex("#7A0A60")));
    p.Fill(Polygon({at(-0.25f, 0.45f), at(0.25f, 0.45f), at(0, 0.2f)}), Hex("#FFE1FA"));
    p.Fill(Polygon({at(0, 0.2f), at(-0.2f, 0.2f), at(0, -0.4f)}), Color(1, 1, 1, 0.25f));
}

// Expects n from 1 to 4. It drives the glow's strength, from 0.37 to 0.73, as well as the chest,
// the gems' size and their number.
std::shared_ptr<Engine::Sprite> GemPack(int n) {
    Painter p(kSize, kSize);
    Vector2 c = p.center();
    p.Add(Circle(c, 64), GlowPaint(c, 64, Hex("#FF4FD8").WithAlpha(0.25f + 0.12f * n), 2));
    // Painted before the gems, so that the lowest row, whose points reach down to y = 47, overlaps
    // the chest's top edge at y = 58.
    if (n >= 3) {
        // A chest under the heap.
        Color wood = Hex(n == 4 ? "#B8742A" : "#8A5A2B");
        p.Fill(RoundedBox({64, 36}, {46, 22}, 6),
               LinearGradient({0, 58}, Shade(wood, 1.2f), {0, 14}, Shade(wood, 0.6f)));
        p.Fill(RoundedBox({64, 40}, {48, 4}, 2), Hex("#F2C14E"));
        p.Fill(RoundedBox({64, 32}, {6, 8}, 2), Hex("#F2C14E"));
    }
    // Rows of gems, widest at the bottom.
    const int rows = n + 1;
    // Loose heaps have larger gems, 40 pixels for n = 1 and 36 for n = 2; above a chest they
    // shrink to 30.
    float size = n >= 3 ? 30 : 44 - 4.0f * n;
    float base = n >= 3 ? 62 : 34;
    // Each row has one gem fewer than the row below, and the heap stops at four rows. That makes
    // 3, 6, 10 and 14 gems; for n = 4 the rows are 5, 4, 3 and 2.
    for (int r = 0; r < rows && r < 4; ++r) {
        int count = rows - r;
        for (int i = 0; i < count; ++i) {
            // Centres the row on x = 64. Two gems of size 40 land at 46 and 82, closer than their
            // width, so they overlap slightly.
            float x = 64 + (i - (count - 1) * 0.5f) * size * 0.9f;
            PaintGem(p, {x, base + r * size * 0.62f}, size);
        }
    }
    // The joined string is a temporary that lives until the call returns, so its c_str() stays
    // valid throughout.
    return ToSprite(("GemPack_" + std::to_string(n)).c_str(), p);
}

std::shared_ptr<Engine::Sprite> Check() {
    Painter p(kSize, kSize);
    Vector2 c = p.center();
    p.Fill(Circle(c, 60), LinearGradient({0, 124}, Hex("#5CF2B5"), {0, 4}, Hex("#14956A")));
    p.Fill(Ring(c, 57, 5), Color(1, 1, 1, 0.55f));
    // Both strokes end at (56, 42), so their round caps form one smooth elbow.
    p.Fill(Union(Capsule({34, 66}, {56, 42}, 9), Capsule({56, 42}, {96, 86}, 9)), Color::White());
    return ToSprite("Check", p);
}

std::shared_ptr<Engine::Sprite> Close() {
    Painter p(kSize, kSize);
    p.Fill(Union(Capsule({34, 34}, {94, 94}, 10), Capsule({34, 94}, {94, 34}, 10)), Color::White());
    return ToSprite("Close", p);
}

std::shared_ptr<Engine::Sprite> Advert() {
    Painter p(kSize, kSize);
    Vector2 c = p.center();
    p.Add(Circle(c, 64), GlowPaint(c, 64, Hex("#7FE8FF").WithAlpha(0.45f), 2));
    p.Fill(RoundedBox({64, 70}, {50, 36}, 10),
           LinearGradient({0, 106}, Hex("#3A4A8C"), {0, 34}, Hex("#1A2250")));
    // Subtracting the smaller box leaves a frame 6 pixels wide over the screen's edge.
    p.Fill(Subtract(RoundedBox({64, 70}, {50, 36}, 10), RoundedBox({64, 70}, {44, 30}, 7)), Hex("#9FE8FF"));
    // The corners average to about (63, 70), the screen's middle, so the triangle looks centred
    // although its box is not.
    p.Fill(Polygon({{54, 86}, {54, 54}, {82, 70}}), Color::White());
    p.Fill(RoundedBox({64, 24}, {22, 5}, 3), Hex("#9FE8FF"));
    p.Fill(RoundedBox({64, 31}, {5, 5}, 1), Hex("#9FE8FF"));
    return ToSprite("Advert", p);
}

std::shared_ptr<Engine::Sprite> SaleBadge() {
    Painter p(kSize, kSize);
    std::vector<Vector2> burst;
    for (int i = 0; i < 32; ++i) {
        float a = kPi * 2 * i / 32;
        // Radii alternate over 32 points, which gives 16 spikes. The ring painted later reaches
        // 45.5 and so stays inside the notches at 50.
        float r = i % 2 ? 50 : 62;
        burst.push_back({64 + std::cos(a) * r, 64 + std::sin(a) * r});
    }
    p.Fill(Polygon(burst), RadialGradient({56, 74}, 70, Hex("#FFE066"), Hex("#FF6B1A")));
    p.Fill(Ring({64, 64}, 44, 3), Color(1, 1, 1, 0.5f));
    return ToSprite("SaleBadge", p);
}

std::shared_ptr<Engine::Sprite> Lock() {
    Painter p(kSize, kSize);
    // The shackle is a half circle whose ends stop at y = 74. The body painted next reaches up to
    // y = 76 and covers them.
    p.Fill(Arc({64, 74}, 24, 9, 0, 180), Hex("#C8D0E0"));
    p.Fill(RoundedBox({64, 48}, {34, 28}, 8),
           LinearGradient({0, 76}, Hex("#E6ECF5"), {0, 20}, Hex("#8C97AD")));
    p.Fill(Circle({64, 52}, 7), Hex("#3A4150"));
    p.Fill(RoundedBox({64, 40}, {3, 9}, 2), Hex("#3A4150"));
    return ToSprite("Lock", p);
}

}  // namespace

void AddShopSprites(Engine::SpriteSet& set) {
    for (int n = 1; n <= 4; ++n) set.Add(GemPack(n));
    set.Add(Check());
    set.Add(Close());
    set.Add(Advert());
    set.Add(SaleBadge());
    set.Add(Lock());
}

}  // namespace Content::Art
