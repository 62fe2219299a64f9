#include "content/art/art.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "content/art/art_parts.h"
#include "engine/log.h"
#include "engine/render/sprite_atlas.h"

namespace Content::Art {

using Engine::Sprite;
using Engine::SpriteSet;

std::shared_ptr<Sprite> ToSprite(const char* name, const Painter& p, float ppu, Engine::Vector2 pivot) {
    return Sprite::Create(name, p.ToBitmap(), ppu, pivot);
}

namespace {
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

Color Hex(const char* html) {
    // Paints call this for every pixel: "#RRGGBB" and "#RRGGBBAA" are read here, the rest by the engine.
    if (html[0] == '#') {
        int v[8];
        int n = 0;
        while (n < 8 && (v[n] = HexValue(html[n + 1])) >= 0) ++n;
        if (html[n + 1] == '\0' && (n == 6 || n == 8))
            return Color::FromBytes(static_cast<uint8_t>(v[0] * 16 + v[1]), static_cast<uint8_t>(v[2] * 16 + v[3]),
                                    static_cast<uint8_t>(v[4] * 16 + v[5]),
                                    n == 8 ? static_cast<uint8_t>(v[6] * 16 + v[7]) : uint8_t{255});
    }
    return Engine::ParseHtmlColor(html).value_or(Color::White());
}

Color Shade(Color c, float k) {
    if (k <= 1) return {c.r * k, c.g * k, c.b * k, c.a};
    float t = std::min(1.0f, k - 1);
    return Color::Lerp(c, Color::White().WithAlpha(c.a), t);
}

namespace {

struct Part {
    const char* name;
    void (*add)(SpriteSet&);
};
constexpr Part kParts[] = {{"UI", AddUiSprites},         {"Icons", AddIcons},           {"Planets", AddPlanets},
                           {"Ships", AddShips},          {"Flags", AddFlags},           {"Avatars", AddAvatars},
                           {"Languages", AddLanguages},  {"Offers", AddOffers},         {"Curtain", AddCurtainSprites},
                           {"Exclamation", AddExclamation},  {"World", AddWorldSprites}, {"Board", AddBoardSprites},
                           {"Ultas", AddUltaSprites},        {"Shop", AddShopSprites},
                           {"Profile", AddProfileSprites},
                           {"HUD", AddHudSprites},         {"Sky", AddSkySprites}};

// Draws a set the first time it is asked for: start-up pays only for what the first screen shows.
std::shared_ptr<SpriteSet> EnsureSet(std::string_view name) {
    if (auto set = SpriteSet::Find(name)) return set;
    for (const Part& part : kParts) {
        if (name != part.name) continue;
        auto set = std::make_shared<SpriteSet>(part.name);
        part.add(*set);
        // The sets' small pictures (icons, pickups, glows) share pages, so that a screen of them draws in
        // few calls. Sets live for the process; pictures made on demand keep their own bitmaps.
        static Engine::SpriteAtlas atlas;
        for (const std::shared_ptr<Sprite>& sprite : set->sprites()) atlas.Pack(*sprite);
        SpriteSet::Register(set);
        return set;
    }
    return nullptr;
}

}  // namespace

void BuildSprites() {
    for (const Part& part : kParts) EnsureSet(part.name);
}

std::vector<std::string_view> SetNames() {
    std::vector<std::string_view> names;
    for (const Part& part : kParts) names.emplace_back(part.name);
    return names;
}

std::shared_ptr<SpriteSet> Set(std::string_view name) {
    auto set = EnsureSet(name);
    if (!set) Engine::Log::Error("[Art] No sprite set \"" + std::string(name) + "\"");
    return set;
}

std::shared_ptr<Sprite> Get(std::string_view setName, std::string_view name) {
    auto set = EnsureSet(setName);
    auto sprite = set ? set->Get(name) : nullptr;
    if (!sprite) Engine::Log::Error("[Art] No sprite \"" + std::string(name) + "\" in \"" + std::string(setName) + "\"");
    return sprite;
}

std::shared_ptr<Sprite> MakePanel(int w, int h, float radius, Color top, Color bottom, Color border) {
    Painter p(w, h);
    Vector2 c = p.center();
    Vector2 half{w * 0.5f - 1, h * 0.5f - 1};
    p.Fill(RoundedBox(c, half, radius), LinearGradient({0, static_cast<float>(h)}, top, {0, 0}, bottom));
    // A soft sheen on the upper half.
    // The sheen's lower edge covers nothing two pixels below it.
    Distance upper = Bounded([h](Vector2 q) { return h * 0.55f - q.y; }, {0, h * 0.55f - 2, static_cast<float>(w), h * 0.45f + 2});
    p.Fill(Intersect(RoundedBox(c, {half.x - 3, half.y - 3}, radius - 3), upper),
           LinearGradient({0, static_cast<float>(h)}, Color(1, 1, 1, 0.10f), {0, h * 0.55f}, Color(1, 1, 1, 0)));
    p.Fill(Subtract(RoundedBox(c, half, radius), RoundedBox(c, {half.x - 2.5f, half.y - 2.5f}, radius - 2.5f)), border);
    return ToSprite("Panel", p, 100);
}

}  // namespace Content::Art
