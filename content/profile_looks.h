#pragma once
// The parts the profile and settings popups are built from, in the look of the game: a popup's frame (the
// dimmed backdrop and the sliding form), texts and terms, pictures, round icon buttons, pills, spinners, a
// scrolled grid of cells filled from its own pool, and the player's view.
#include <memory>
#include <string>

#include "engine/color.h"
#include "engine/math.h"
#include "engine/render/sprite.h"
#include "framework/popup_gear.h"

namespace Engine {
class GameObject;
class Image;
class Label;
class RectTransform;
struct Template;
}  // namespace Engine
namespace Framework {
class Button;
class ButtonGroup;
class Items;
class ScrollRoller;
}  // namespace Framework
namespace Velorin {
class PlayerView;
}

namespace Content::Looks {

using Engine::Color;
using Engine::RectTransform;
using Engine::Vector2;
using Side = Framework::PopupGear::Side;
using Result = Framework::PopupGear::Result;

inline constexpr Color kText = Color::FromBytes(232, 244, 255);
inline constexpr Color kDimText = Color::FromBytes(150, 170, 210);
inline constexpr Color kGold = Color::FromBytes(255, 214, 90);
inline constexpr Color kAgree = Color::FromBytes(46, 214, 160);
inline constexpr Color kFace = Color::FromBytes(70, 92, 190);
inline constexpr Color kOff = Color::FromBytes(64, 70, 104);
inline constexpr Color kDanger = Color::FromBytes(214, 70, 96);

// A sign of the "Profile" set (see content/art).
std::shared_ptr<Engine::Sprite> Sign(const char* name);

struct Frame {
    Framework::PopupGear* gear = nullptr;
    RectTransform* root = nullptr;
    RectTransform* form = nullptr;
    Framework::Button* behind = nullptr;  // the backdrop's button, configured "Behind"
};
// Makes root a popup that slides in from one side and out to another: a dimmed backdrop "Behind" (a tap
// on it closes the popup with Close when behindCloses) and the form "Form" of that size, whose button
// mirrors presses on the backdrop.
Frame BuildFrame(Engine::GameObject& root, Vector2 formSize, Side from, Side to, bool behindCloses = true);

Engine::Label* AddText(RectTransform& parent, const char* name, Vector2 position, Vector2 size, const std::string& text,
                       float fontSize, Color color = kText, bool bold = false);
// A text that shows a term and follows the language.
Engine::Label* AddTerm(RectTransform& parent, const char* name, Vector2 position, Vector2 size, const std::string& term,
                       float fontSize, Color color = kText, bool bold = false);
Engine::Image* AddPicture(RectTransform& parent, const char* name, Vector2 position, Vector2 size,
                          std::shared_ptr<Engine::Sprite> sprite, Color color = Color::White());
// A round button with an icon (tinted white) on a face of that colour.
Framework::Button* AddIconButton(RectTransform& parent, const char* name, Vector2 position, float size,
                                 std::shared_ptr<Engine::Sprite> icon, Color face = kFace);
// A pill with a term as its caption, and an icon before it when given.
Framework::Button* AddPill(RectTransform& parent, const char* name, Vector2 position, Vector2 size,
                           const std::string& term, Color face, std::shared_ptr<Engine::Sprite> icon = nullptr);
// The close sign at the form's top-right corner, configured to close with Close.
Framework::Button* AddCloseButton(Frame& frame, Vector2 formSize);
// A button that leaves its graphic's colour alone (its states tint nothing).
Framework::Button* AddPlainButton(Engine::GameObject& go);
// A button over an area of the form that shows nothing of its own (a tappable text or picture).
Framework::Button* AddHitArea(RectTransform& parent, const char* name, Vector2 position, Vector2 size);
Engine::GameObject* AddSpinner(RectTransform& parent, const char* name, Vector2 position, float size);
// Configures a button of the form to close the popup with a result.
void Answer(Frame& frame, const char* name, Framework::Button* button, Result result);

struct Grid {
    Framework::Items* items = nullptr;
    Framework::ButtonGroup* group = nullptr;
    Framework::ScrollRoller* roller = nullptr;
};
// A scrolled grid of cells got from a pool of its own (family cellName, from the template): the content
// carries the layout, the cells' button group and the pool.
Grid AddGrid(RectTransform& parent, const char* name, Vector2 position, Vector2 size, Vector2 cellSize, int cols,
             const Engine::Template* cell, const char* cellName);

// The player's view: avatar, flag, nickname, and level in a rank badge, in a row starting at the left.
void AddPlayerView(Velorin::PlayerView& view, RectTransform& parent, float avatarSize, float nicknameWidth,
                   float fontSize);

}  // namespace Content::Looks
