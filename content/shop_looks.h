#pragma once
// The parts the shop's popups are built from, in the game's look: the popup frame (dimmed backdrop and
// sliding form), titles and texts, pictures, pill buttons, the close cross, and a clipped list whose
// rows come from a pool of its own.
#include <functional>
#include <memory>
#include <string>

#include "content/board_looks.h"
#include "engine/color.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/render/sprite.h"

namespace Engine {
class GameObject;
class Image;
class Label;
class RectTransform;
class ScrollRect;
class World;
}  // namespace Engine
namespace Framework {
class Button;
class Fitable;
class Items;
class PopupGear;
class ScrollRoller;
}  // namespace Framework

namespace Content::Shop {

using Engine::Color;
using Engine::RectTransform;
using Engine::Vector2;

inline constexpr Color kText = Color::FromBytes(232, 244, 255);
inline constexpr Color kDimText = Color::FromBytes(160, 178, 220);
inline constexpr Color kGold = Color::FromBytes(255, 214, 90);
inline constexpr Color kBuy = Color::FromBytes(46, 214, 160);
inline constexpr Color kPay = Color::FromBytes(255, 170, 40);
inline constexpr Color kFace = Color::FromBytes(70, 92, 190);
inline constexpr Color kRowTop = Color::FromBytes(54, 62, 124);
inline constexpr Color kRowBottom = Color::FromBytes(28, 32, 74);

// The term in the current language.
std::string Text(const Engine::World& world, const std::string& term);

// A rounded panel, drawn once per look and size.
std::shared_ptr<Engine::Sprite> Panel(Vector2 size, float radius, Color top, Color bottom, Color border);

struct Frame {
    Framework::PopupGear* gear = nullptr;
    RectTransform* root = nullptr;
    RectTransform* form = nullptr;
};
// Makes root a popup sliding in from the top and out to the bottom: the dimmed backdrop ("Behind"; a tap
// on it closes the popup when behindCloses) and the form ("Form") of that size.
Frame BuildFrame(Engine::GameObject& root, Vector2 formSize, bool behindCloses = true);

Engine::Label* AddText(RectTransform& parent, const char* name, Vector2 position, Vector2 size,
                       const std::string& text, float fontSize, Color color = kText, bool bold = false);
// A picture that keeps its aspect and lets taps through: the boards' own.
using Boards::AddPicture;
// A pill with a caption; its label is the child "Caption".
Framework::Button* AddPill(RectTransform& parent, const char* name, Vector2 position, Vector2 size,
                           const std::string& caption, Color face);
// A pill's caption.
Engine::Label* CaptionOf(Framework::Button& pill);
// The cross at the form's top-right corner, closing the popup.
Framework::Button* AddCloseButton(const Frame& frame, Vector2 formSize);

struct List {
    RectTransform* viewport = nullptr;
    RectTransform* content = nullptr;
    Engine::ScrollRect* scroll = nullptr;
    Framework::ScrollRoller* roller = nullptr;
    Framework::Items* items = nullptr;
};
// A clipped list (vertical or horizontal) of rows made from "Prefabs/Rows/<row>".
List AddList(RectTransform& parent, const char* name, Vector2 position, Vector2 size, const std::string& row,
             bool horizontal);

// A row's flash when it waves in (Item's blink): its first child, hidden until then.
void AddBlink(RectTransform& row, Vector2 size, float radius);

// A click calls the component's method while the component lives.
template <class T>
void CallOnClick(Framework::Button& button, T* target, void (T::*method)());

// Only buttons take pointers in the tree below rect.
void PassPointers(RectTransform& rect);

void SetOnClick(Framework::Button& button, std::function<void()> onClick);

template <class T>
void CallOnClick(Framework::Button& button, T* target, void (T::*method)()) {
    Engine::Handle<T> held = target;
    SetOnClick(button, [held, method] {
        if (T* t = held.Get()) (t->*method)();
    });
}

}  // namespace Content::Shop
