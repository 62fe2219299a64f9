#pragma once
// The parts the board popups are built from, in the look of the game: a popup's frame (the dimmed
// backdrop, the sliding form), texts and pictures, round icon buttons and pills, the rows' looks, a
// scrolled list filled from its own pool, and a filler's connection signs.
#include <memory>
#include <string>
#include <vector>

#include "engine/color.h"
#include "engine/math.h"
#include "engine/render/sprite.h"

namespace Engine {
class GameObject;
class Image;
class Label;
class RectTransform;
class ScrollRect;
struct Template;
class World;
}  // namespace Engine
namespace Framework {
class Button;
class Fitable;
class Items;
class Pool;
class PopupGear;
class ScrollRoller;
}  // namespace Framework
namespace Velorin {
class Filler;
class LeaderItem;
class PlayerView;
}  // namespace Velorin

namespace Content::Boards {

using Engine::Color;
using Engine::RectTransform;
using Engine::Vector2;

inline constexpr Color kText = Color::FromBytes(232, 244, 255);
inline constexpr Color kDimText = Color::FromBytes(150, 170, 210);
inline constexpr Color kGold = Color::FromBytes(255, 214, 90);
inline constexpr Color kScore = Color::FromBytes(160, 240, 255);
inline constexpr Color kAccent = Color::FromBytes(46, 214, 160);
inline constexpr Color kButtonFace = Color::FromBytes(70, 92, 190);

// The term in the current language.
std::string Text(const Engine::World& world, const std::string& term);
// Shows the term on the label, and again whenever the language changes; on a pill, on its caption.
Engine::Label* Localized(Engine::Label* label, const std::string& term);
Framework::Button* Localized(Framework::Button* pill, const std::string& term);

// A rounded panel drawn once per look at half its size (it is shown at twice that, corners and all).
std::shared_ptr<Engine::Sprite> Panel(int width, int height, float radius, Color top, Color bottom,
                                      Color border);

struct Frame {
    Framework::PopupGear* gear = nullptr;
    RectTransform* root = nullptr;
    RectTransform* form = nullptr;
    Framework::Button* behind = nullptr;  // the backdrop's button, configured "Behind" with Close
};
// Makes root a popup sliding in from and out to the top: a dimmed backdrop ("Behind"; a tap on it closes
// the popup when behindCloses) and the form ("Form") of that size, whose button mirrors presses on it.
Frame BuildFrame(Engine::GameObject& root, Vector2 formSize, bool behindCloses = true);

Engine::Label* AddText(RectTransform& parent, const char* name, Vector2 position, Vector2 size,
                       const std::string& text, float fontSize, Color color = kText, bool bold = false);
Engine::Image* AddPicture(RectTransform& parent, const char* name, Vector2 position, Vector2 size,
                          std::shared_ptr<Engine::Sprite> sprite, Color color = Color::White());
// A round button with an icon.
Framework::Button* AddRoundButton(RectTransform& parent, const char* name, Vector2 position, float size,
                                  std::shared_ptr<Engine::Sprite> icon, Color face = kButtonFace);
// A pill with a caption (and an icon before it when given).
Framework::Button* AddPill(RectTransform& parent, const char* name, Vector2 position, Vector2 size,
                           const std::string& caption, Color face,
                           std::shared_ptr<Engine::Sprite> icon = nullptr);
// The close sign at the form's top-right corner, configured to close the popup.
Framework::Button* AddCloseButton(Frame& frame, Vector2 formSize);

// The looks of a row's button: the resting, pressed and selected states in each alternative ("Even",
// "You", "You_Even" and any extras given), drawn as colours of the row's own graphic.
struct RowLook {
    Color normal, even, you, selected;
    std::vector<std::pair<std::string, Color>> extraAlts;  // "Prev": a colour for each state
};
void StyleRow(Framework::Button& button, const RowLook& look);
// Makes root a list entry of that size: its first child the blink of its wave (hidden), its own graphic
// (a picture, or plain white when none) tinted by the look's states, and its button.
RectTransform* BuildRow(Engine::GameObject& root, Vector2 size, const RowLook& look,
                        std::shared_ptr<Engine::Sprite> picture = nullptr);

struct List {
    RectTransform* viewport = nullptr;
    RectTransform* content = nullptr;
    Engine::ScrollRect* scroll = nullptr;
    Framework::ScrollRoller* roller = nullptr;
    Framework::Items* items = nullptr;
    Framework::Fitable* layout = nullptr;
};
// A clipped list view whose rows (itemName, made from the registered template) come from a pool of its
// own: a vertical stack, or with columns a grid, or horizontal.
enum class ListKind { Vertical, Horizontal, Grid };
List AddList(RectTransform& parent, const char* name, Vector2 position, Vector2 size,
             const std::string& itemName, ListKind kind = ListKind::Vertical, int columns = 1,
             Vector2 cell = {});

// A filler's spinner and no-connection button (with the refresh button when asked) at a place.
void AddConnectionSigns(Velorin::Filler& filler, RectTransform& parent, Vector2 position, float scale,
                        bool refresh);

// The gold, silver and bronze hazes and cups of the first three places.
void SetAwardLooks(Velorin::LeaderItem& item);
// A player view's avatar (with its level on a badge), flag and nickname in a line from avatarAt.
void AddPlayerView(Velorin::PlayerView& view, RectTransform& parent, Vector2 avatarAt, float avatarSize,
                   float nicknameWidth, float fontSize);

// Makes a tree's parts take no pointers (only buttons' own graphics do).
void PassPointers(RectTransform& rect);

}  // namespace Content::Boards
