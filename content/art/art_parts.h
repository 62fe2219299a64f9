#pragma once
// The drawing of each sprite set (art.cpp puts them together).
#include "content/art/painter.h"
#include "engine/render/sprite_set.h"

namespace Content::Art {

void AddUiSprites(Engine::SpriteSet& set);
void AddIcons(Engine::SpriteSet& set);
void AddPlanets(Engine::SpriteSet& set);
void AddShips(Engine::SpriteSet& set);
void AddFlags(Engine::SpriteSet& set);
void AddAvatars(Engine::SpriteSet& set);
void AddLanguages(Engine::SpriteSet& set);
void AddOffers(Engine::SpriteSet& set);
void AddCurtainSprites(Engine::SpriteSet& set);
void AddExclamation(Engine::SpriteSet& set);
void AddWorldSprites(Engine::SpriteSet& set);
// The sun's and the black hole's discs, which the "Planets" set carries beside the planets.
void AddBodyPictures(Engine::SpriteSet& set);
void AddBoardSprites(Engine::SpriteSet& set);
void AddUltaSprites(Engine::SpriteSet& set);
void AddShopSprites(Engine::SpriteSet& set);
void AddProfileSprites(Engine::SpriteSet& set);
void AddHudSprites(Engine::SpriteSet& set);
void AddSkySprites(Engine::SpriteSet& set);

// A painted picture as a sprite: ppu texture pixels per world unit, pivot normalized.
std::shared_ptr<Engine::Sprite> ToSprite(const char* name, const Painter& p, float ppu = 128,
                                         Engine::Vector2 pivot = {0.5f, 0.5f});
Color Hex(const char* html);
Color Shade(Color c, float k);  // k < 1 darker, > 1 lighter

}  // namespace Content::Art
