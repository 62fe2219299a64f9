/*
 * Adds the pieces that the profile and settings popups share on top of the board looks. Most
 * helpers call a Boards builder and then adjust what it returns: the sides a frame slides to, the
 * wrapping of a text, the term of a caption. AddPlayerView is the largest; it lays out a player's
 * avatar, flag, country, nickname, rank and level from three sizes and stores the parts in the
 * view. The pictures that depend on the player are created without a sprite, for the view to fill.
 */
#include "content/profile_looks.h"

#include "content/art/art.h"
#include "engine/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "framework/button.h"
#include "framework/button_group.h"
#include "framework/spinner.h"
#include "game/screens/player_view.h"

namespace Content::Looks {
namespace {
namespace Ui = Engine::Ui;
}

std::shared_ptr<Engine::Sprite> Sign(const char* name) { return Art::Get("Profile", name); }

const std::vector<Color>& RanksColors() {
    static const std::vector<Color> colors = {Color::FromBytes(143, 163, 191), Color::FromBytes(70, 194, 122),
                                              Color::FromBytes(59, 139, 235),  Color::FromBytes(184, 107, 255),
                                              Color::FromBytes(255, 157, 46),  Color::FromBytes(255, 79, 109)};
    return colors;
}

// Index 0 holds "Rank_1", so a rank counted from one sits at rank - 1, in step with RanksColors.
// The bound 6 must equal the number of colours there and of badges in the art set.
std::vector<std::shared_ptr<Engine::Sprite>> RanksSprites() {
    std::vector<std::shared_ptr<Engine::Sprite>> sprites;
    for (int rank = 1; rank <= 6; ++rank) sprites.push_back(Sign(("Rank_" + std::to_string(rank)).c_str()));
    return sprites;
}

Frame BuildFrame(Engine::GameObject& root, Vector2 formSize, Side from, Side to, bool behindCloses) {
    // The call is qualified because this function has the same name as the one it wraps. Only the
    // two sides are changed afterwards; the rest of the gear's motion stays as Boards set it.
    Frame f = Boards::BuildFrame(root, formSize, behindCloses);
    f.gear->present.from = from;
    f.gear->unpresent.to = to;
    return f;
}

Engine::Label* AddWrappedText(RectTransform& parent, const char* name, Vector2 position, Vector2 size,
                              const std::string& text, float fontSize, Color color, bool bold) {
    Engine::Label* label = Boards::AddText(parent, name, position, size, text, fontSize, color, bold);
    label->enableWordWrapping = true;
    // Lets a tap pass through the text to the button or hit area it lies on.
    label->raycastTarget = false;
    return label;
}

Engine::Label* AddTerm(RectTransform& parent, const char* name, Vector2 position, Vector2 size, const std::string& term,
                       float fontSize, Color color, bool bold) {
    // The text is created empty because the term supplies the words.
    return Localized(AddWrappedText(parent, name, position, size, "", fontSize, color, bold), term);
}

Framework::Button* AddTermPill(RectTransform& parent, const char* name, Vector2 position, Vector2 size,
                               const std::string& term, Color face, std::shared_ptr<Engine::Sprite> icon) {
    return Localized(AddPill(parent, name, position, size, "", face, std::move(icon)), term);
}

Framework::Button* AddPlainButton(Engine::GameObject& go) {
    auto* button = go.AddComponent<Framework::Button>();
    // Covers the states the button has right after it is added, so a state added later would need
    // the same treatment.
    for (Framework::Button::State& state : button->states) state.color = Color::Clear();
    return button;
}

Framework::Button* AddHitArea(RectTransform& parent, const char* name, Vector2 position, Vector2 size) {
    RectTransform* rt = Ui::CreateRect(name, &parent, {0.5f, 0.5f}, position, size);
    // The clear image draws nothing, but it gives the button a graphic for touches to hit.
    Ui::AddImage(*rt, nullptr, Color::Clear());
    return AddPlainButton(rt->gameObject());
}

Engine::GameObject* AddSpinner(RectTransform& parent, const char* name, Vector2 position, float size) {
    Engine::Image* image = AddPicture(parent, name, position, {size, size}, Art::Get("UI", "Spinner"));
    image->gameObject().AddComponent<Framework::Spinner>();
    // Starts hidden; whoever keeps the returned object switches it on while waiting.
    image->gameObject().SetActive(false);
    return &image->gameObject();
}

void Answer(Frame& frame, const char* name, Framework::Button* button, Result result) {
    frame.gear->buttons.push_back({name, button, result});
}

Grid AddGrid(RectTransform& parent, const char* name, Vector2 position, Vector2 size, Vector2 cellSize, int cols,
             const char* cellName) {
    Grid grid;
    grid.list = AddList(parent, name, position, size, cellName, ListKind::Grid, cols, cellSize);
    // The group sits on the content object, the parent of the cells, rather than on the list's
    // outer rectangle.
    grid.group = grid.list.content->gameObject().AddComponent<Framework::ButtonGroup>();
    return grid;
}

void AddPlayerView(Velorin::PlayerView& view, RectTransform& parent, float avatarSize, float nicknameWidth,
                   float fontSize) {
    // Centres the avatar, a gap of 24 and the nickname as one block. With an avatar of 180 and a
    // nickname width of 500 the block is 704 wide: the avatar's centre lands at -262, the text
    // column starts at -148 and ends at 352.
    float x = -(avatarSize + 24 + nicknameWidth) / 2 + avatarSize / 2;
    view.avatarImage = AddPicture(parent, "Avatar", {x, 0}, {avatarSize, avatarSize}, nullptr);
    view.avatarSpinnerGo = AddSpinner(parent, "AvatarSpinner", {x, 0}, avatarSize * 0.6f);
    // Lies exactly over the first avatar and is created after it, so once switched on it covers
    // that picture.
    view.facebookAvatarImage = AddPicture(parent, "SocialAvatar", {x, 0}, {avatarSize, avatarSize}, nullptr);
    view.facebookAvatarImage->gameObject().SetActive(false);
    const float left = x + avatarSize / 2 + 24;
    // The distance between the three lines: the flag and country stand one line above the
    // nickname, the rank and level one below. A font size of 54 gives about 62.
    const float line = fontSize * 1.15f;
    // Undoes the wrapping that AddWrappedText switches on, because a second line would run into
    // the neighbouring row.
    auto leftAligned = [](Engine::Label* label) {
        label->alignment = Engine::HorizontalAlignment::Left;
        label->enableWordWrapping = false;
        return label;
    };
    const float flagHeight = fontSize * 0.8f;
    view.flagImage = AddPicture(parent, "Flag", {left + flagHeight * 0.75f, line}, {flagHeight * 1.5f, flagHeight}, nullptr);
    // The flag is 1.5 times as wide as high. Labels are placed by their centre, so half of the
    // label's width is added to this left edge: 150 for a width of 300.
    float countryLeft = left + flagHeight * 1.5f + 16;
    view.countryLabel = leftAligned(AddWrappedText(parent, "Country", {countryLeft + 150, line}, {300, fontSize}, "",
                                            fontSize * 0.62f, kDimText));
    view.nicknameLabel = leftAligned(AddWrappedText(parent, "Nickname", {left + nicknameWidth / 2, 0},
                                             {nicknameWidth, fontSize * 1.3f}, "", fontSize, kText, true));
    const float badge = fontSize * 0.95f;
    view.rankImage = AddPicture(parent, "Rank", {left + badge / 2, -line}, {badge, badge}, nullptr);
    view.levelLabel = leftAligned(AddWrappedText(parent, "Level", {left + badge + 12 + 100, -line}, {200, fontSize},
                                          "", fontSize * 0.7f, kGold, true));
    view.ranksSprites = RanksSprites();
}

}  // namespace Content::Looks
