#pragma once
// What the profile and settings popups add to the looks of the board screens (board_looks.h): popups that
// slide from and to any side, texts that wrap and follow the language, pills with a term, buttons that
// leave their picture's colour alone, spinners, a grid of cells to choose from, and the player's view in
// three lines beside the avatar.
#include <memory>
#include <string>
#include <vector>

#include "content/board_looks.h"
#include "framework/popup_gear.h"

namespace Framework {
class ButtonGroup;
}

namespace Content::Looks {

using namespace Boards;
using Side = Framework::PopupGear::Side;
using Result = Framework::PopupGear::Result;

inline constexpr Color kAgree = kAccent;
inline constexpr Color kFace = kButtonFace;
inline constexpr Color kOff = Color::FromBytes(64, 70, 104);
inline constexpr Color kDanger = Color::FromBytes(200, 70, 100);

// A sign of the "Profile" set (see content/art).
std::shared_ptr<Engine::Sprite> Sign(const char* name);
// The ranks' colours and badges, lowest first: the level bars and the rank badges share them.
const std::vector<Color>& RanksColors();
std::vector<std::shared_ptr<Engine::Sprite>> RanksSprites();

// A popup's frame (Boards::BuildFrame) that slides in from one side and out to another.
Frame BuildFrame(Engine::GameObject& root, Vector2 formSize, Side from, Side to, bool behindCloses = true);
// A text that wraps and takes no touches.
Engine::Label* AddWrappedText(RectTransform& parent, const char* name, Vector2 position, Vector2 size,
                              const std::string& text, float fontSize, Color color = kText, bool bold = false);
// The same, showing a term and following the language.
Engine::Label* AddTerm(RectTransform& parent, const char* name, Vector2 position, Vector2 size, const std::string& term,
                       float fontSize, Color color = kText, bool bold = false);
// A pill (Boards::AddPill) whose caption is a term.
Framework::Button* AddTermPill(RectTransform& parent, const char* name, Vector2 position, Vector2 size,
                               const std::string& term, Color face, std::shared_ptr<Engine::Sprite> icon = nullptr);
// A button that leaves its graphic's colour alone (its states tint nothing).
Framework::Button* AddPlainButton(Engine::GameObject& go);
// A button over an area that shows nothing of its own (a tappable text or picture).
Framework::Button* AddHitArea(RectTransform& parent, const char* name, Vector2 position, Vector2 size);
Engine::GameObject* AddSpinner(RectTransform& parent, const char* name, Vector2 position, float size);
// Configures a button of the form to close the popup with a result.
void Answer(Frame& frame, const char* name, Framework::Button* button, Result result);

// A grid of cells to choose one of (Boards::AddList of "Prefabs/Rows/<cellName>"), with the button group
// of its cells on the list's content.
struct Grid {
    List list;
    Framework::ButtonGroup* group = nullptr;
};
Grid AddGrid(RectTransform& parent, const char* name, Vector2 position, Vector2 size, Vector2 cellSize, int cols,
             const char* cellName);

// The player's view: the avatar at the left; beside it the flag and country, the nickname, and the rank
// badge with the level.
void AddPlayerView(Velorin::PlayerView& view, RectTransform& parent, float avatarSize, float nicknameWidth,
                   float fontSize);

}  // namespace Content::Looks
