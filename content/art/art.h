#pragma once
// The game's pictures, drawn by code at start-up and registered as sprite sets: "UI" (discs, glows,
// rings, the spinner, buttons), "Icons" (plasma, gems, fuel, asteroid, meteor, kits, ultas, cups),
// "Planets", "Ships" (rocket, UFO), "Flags" (by country code), "Avatars", "Languages" (by language
// code), "Offers" (skins and trails by id), "Curtain" (social badges, sweep bars), "Exclamation" (the
// tips' marker), "World" (the mission map's rings, particles, rains' objects, UFOs, bullets, nebulae and
// stars), "Board" (the signs of the board screens), "Ultas" (the abilities' shield, rings, sights,
// marks and blasts), "Shop" (gem packs, the equipped tick, the advert and sale signs), "HUD" (the
// in-game screen's arrows, control signs, stick and hand, and its texts' bullet) and "Sky" (the deep
// sky's stars: "Star_1" to "Star_3" by size and their "Glow", white, drawn texel for pixel).
// "Profile": the signs of the profile and settings screens, the texts' "Edit" and "Views", and the rank
// badges "Rank_1" to "Rank_6".
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/color.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_set.h"

namespace Content::Art {

// Draws and registers every set not drawn yet.
void BuildSprites();
// The names of every set, in the order BuildSprites draws them.
std::vector<std::string_view> SetNames();
// A whole set (drawn on first use); null (with a log line) when there is none of that name.
std::shared_ptr<Engine::SpriteSet> Set(std::string_view name);
// A sprite of a set (drawn on first use); null (with a log line) when there is none.
std::shared_ptr<Engine::Sprite> Get(std::string_view set, std::string_view name);

// A rounded panel drawn at its own size (stretching would bend its corners): a vertical gradient, a
// border and a soft inner highlight.
std::shared_ptr<Engine::Sprite> MakePanel(int width, int height, float radius, Engine::Color top, Engine::Color bottom,
                                          Engine::Color border);
// Deep space: a dark gradient, coloured nebulae and stars of a few sizes.
std::shared_ptr<Engine::Sprite> MakeSpaceBackground(int width, int height, uint32_t seed);
// Its light alone, without the stars: smooth, so that it may be made small and magnified.
std::shared_ptr<Engine::Sprite> MakeSkyLight(int width, int height, uint32_t seed);
// Its stars, in pixels from the bottom-left corner.
struct SkyStar {
    Engine::Vector2 center;
    int size;  // 1 to 3, of the "Sky" set's "Star_1" to "Star_3"
    bool glows;
    Engine::Color tint;
};
std::vector<SkyStar> SkyStars(int width, int height, uint32_t seed);
// The alpha of a glowing sky star's glow, whatever the star's own.
constexpr float kSkyGlowAlpha = 0.35f;

}  // namespace Content::Art
