// Offers for sale, each named by its id: rocket skins (21 to 28) in their own colours and trails (1 to 4)
// as glowing streaks.
#include <cmath>

#include "content/art/art_parts.h"

namespace Content::Art {
namespace {

// Colours are hex strings, parsed by Hex while the sprite is drawn. Ids share one set with the
// trails, so a number may be used only once across both tables in AddOffers.
struct SkinStyle {
    int id;
    const char* body;
    const char* fins;
    const char* window;
};

struct TrailStyle {
    int id;
    const char* head;
    const char* tail;
};

// The rocket, nose up, in a skin's colours.
std::shared_ptr<Engine::Sprite> Skin(const SkinStyle& s) {
    Painter p(128, 128);
    const float cx = 64;
    Color body = Hex(s.body), fins = Hex(s.fins);
    // The glow goes down first so that the fins and hull cover it. It fades to nothing at 64
    // pixels, the distance from the centre to the picture's sides.
    p.Add(Circle({cx, 64}, 64), GlowPaint({cx, 64}, 64, fins.WithAlpha(0.35f), 2));
    // One gradient across both fins, from x 30 to 98, lights them from the left: the left fin
    // comes out bright and the right one dark.
    Paint finPaint = LinearGradient({30, 0}, Shade(fins, 1.2f), {98, 0}, Shade(fins, 0.55f));
    p.Fill(Polygon({{cx - 14, 52}, {cx - 34, 22}, {cx - 32, 10}, {cx - 12, 26}}), finPaint);
    p.Fill(Polygon({{cx + 14, 52}, {cx + 34, 22}, {cx + 32, 10}, {cx + 12, 26}}), finPaint);
    // The nose starts at y 84, below 86 where the box's corners begin to round, so it meets the
    // hull at full width without a notch.
    Distance hull = Union(RoundedBox({cx, 56}, {15, 38}, 8), Polygon({{cx - 15, 84}, {cx, 122}, {cx + 15, 84}}));
    p.Fill(hull, [cx, body](Vector2 q) {
        // t runs from -1 to 1 across the hull. The light peaks at t = -0.35 (x 58.75) with a shade
        // of 1.2 and falls to 0.45 at the right edge.
        float t = (q.x - cx) / 15;
        float light = Engine::Mathf::Clamp01(1 - (t + 0.35f) * (t + 0.35f));
        return Shade(body, 0.45f + light * 0.75f);
    });
    // The lambda is negative above y 92, so only the nose's tip is kept; the lambda has no box,
    // and Intersect takes the hull's.
    p.Fill(Intersect(hull, [](Vector2 q) { return 92 - q.y; }), LinearGradient({48, 0}, Shade(fins, 1.2f), {80, 0}, fins));
    p.Fill(Circle({cx, 66}, 9), Hex("#2A3C5C"));
    p.Fill(Circle({cx, 66}, 7), RadialGradient({cx - 3, 69}, 10, Shade(Hex(s.window), 1.5f), Hex(s.window)));
    p.Fill(Polygon({{cx - 10, 18}, {cx + 10, 18}, {cx + 13, 10}, {cx - 13, 10}}), Hex("#5B6472"));
    return ToSprite(std::to_string(s.id).c_str(), p);
}

// A streak from the lower left to the upper right: bright at its head, fading along its tail.
std::shared_ptr<Engine::Sprite> Trail(const TrailStyle& s) {
    Painter p(128, 128);
    Vector2 head{100, 100}, end{18, 18};
    Color front = Hex(s.head), back = Hex(s.tail);
    p.Add(Capsule(end, head, 22), [=](Vector2 q) {
        // t is the pixel's place along the streak: 0 at the end, 1 at the head.
        float t = Engine::Mathf::Clamp01(Vector2::Dot(q - end, head - end) / (head - end).SqrMagnitude());
        return Color::Lerp(back, front, t).WithAlpha(0.35f * t);
    });
    p.Fill(Capsule(end, head, 9), [=](Vector2 q) {
        float t = Engine::Mathf::Clamp01(Vector2::Dot(q - end, head - end) / (head - end).SqrMagnitude());
        // Squaring t keeps the tail faint for longer: halfway along, the colour is only a quarter
        // of the way to the front's.
        return Color::Lerp(back.WithAlpha(0), front, t * t);
    });
    p.Add(Circle(head, 26), GlowPaint(head, 26, front, 1.5f));
    p.Fill(Circle(head, 8), Shade(front, 1.6f));
    return ToSprite(std::to_string(s.id).c_str(), p);
}

}  // namespace

void AddOffers(Engine::SpriteSet& set) {
    const TrailStyle trails[] = {
        {1, "#7FE9FF", "#1E6BFF"}, {2, "#FFD36B", "#FF5A1F"}, {3, "#B6FF8A", "#13B86B"}, {4, "#FF9BEF", "#8A2BE2"}};
    for (const TrailStyle& t : trails) set.Add(Trail(t));
    const SkinStyle skins[] = {
        {21, "#E9EEF5", "#E8344E", "#6FD3FF"}, {22, "#FFD45A", "#2B2B33", "#FF9A3D"},
        {23, "#7FD1FF", "#1D4E9E", "#E6FBFF"}, {24, "#9CF2B0", "#1F7A52", "#FFF6C4"},
        {25, "#D9A3FF", "#5A2A8C", "#FFB3F0"}, {26, "#3A4150", "#FF7A1A", "#FFD27A"},
        {27, "#FF8A5C", "#8C1F1F", "#FFE0B0"}, {28, "#C8C8C8", "#4A5262", "#9FE8FF"},
    };
    for (const SkinStyle& s : skins) set.Add(Skin(s));
}

}  // namespace Content::Art
