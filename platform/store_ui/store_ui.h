#pragma once
// What the embedded stores draw over the game, with the engine's UI: a screen canvas above every other
// (the curtain included) whose backdrop takes every touch, and the panels, texts and buttons of their
// dialogs. Screens keep 1080 x 1920 canvas units, matched half by width and half by height.
#include <memory>
#include <string>

#include "engine/color.h"
#include "engine/math.h"

namespace Engine {
class World;
class RectTransform;
class Label;
class Pressable;
class Image;
struct Sprite;
}  // namespace Engine

namespace Platform::StoreUi {

constexpr int kSortingOrder = 1000;
constexpr Engine::Vector2 kReference{1080, 1920};
constexpr Engine::Color kText = Engine::Color::FromBytes(236, 240, 248);
constexpr Engine::Color kDimText = Engine::Color::FromBytes(150, 160, 180);
constexpr Engine::Color kAccept = Engine::Color::FromBytes(38, 132, 255);
constexpr Engine::Color kNeutral = Engine::Color::FromBytes(70, 78, 96);

// Where a rectangle goes: centred at position from a normalized point (anchor) of its parent.
struct Placement {
    Engine::Vector2 anchor{0.5f, 0.5f};
    Engine::Vector2 position;
    Engine::Vector2 size{100, 100};
};

// A top-level object holding the canvas, with a backdrop of that colour over the whole screen that takes
// every touch; returns the canvas's rectangle.
Engine::RectTransform* CreateScreen(Engine::World& world, const std::string& name, Engine::Color backdrop);
Engine::RectTransform* Place(Engine::RectTransform& parent, const std::string& name, const Placement& at);
// A strip across the parent's whole width at a height (anchorY 1: its top, 0: its bottom).
Engine::RectTransform* PlaceStrip(Engine::RectTransform& parent, const std::string& name, float anchorY, float y,
                                  float height);
Engine::Label* AddText(Engine::RectTransform& parent, const std::string& name, const Placement& at, std::string text,
                       float fontSize, Engine::Color color = kText, bool bold = false);
// A dialog card: a rounded panel with a rim; returns its face, where the contents go.
Engine::RectTransform* AddCard(Engine::RectTransform& screen, Engine::Vector2 size, Engine::Vector2 position = {});
// A rounded button with a caption; its Clicked is the press.
Engine::Pressable* AddButton(Engine::RectTransform& parent, const std::string& name, const Placement& at,
                             std::string caption, Engine::Color color);

// Rounded box pictures, white (tinted by the image's colour), made once per size.
std::shared_ptr<Engine::Sprite> RoundedSprite(int width, int height, int radius);
// A five-pointed white star.
std::shared_ptr<Engine::Sprite> StarSprite();

}  // namespace Platform::StoreUi
