#include "content/profile_looks.h"

#include <map>
#include <tuple>

#include "content/art/art.h"
#include "engine/game_object.h"
#include "engine/resources.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_factory.h"
#include "engine/world.h"
#include "framework/button.h"
#include "framework/button_group.h"
#include "framework/grate.h"
#include "framework/items.h"
#include "framework/localize.h"
#include "framework/pool.h"
#include "framework/scroll_roller.h"
#include "framework/spinner.h"
#include "game/screens/player_view.h"

namespace Content::Looks {
namespace {

namespace Ui = Engine::Ui;

// Panels are drawn at half size and shown at twice that (corners and all): painting is the slow part.
std::shared_ptr<Engine::Sprite> Panel(int width, int height, float radius, Color top, Color bottom, Color border) {
    using Key = std::tuple<int, int, float, std::string, std::string, std::string>;
    static std::map<Key, std::shared_ptr<Engine::Sprite>> panels;
    Key key{width, height, radius, Engine::ToHtmlRGBA(top), Engine::ToHtmlRGBA(bottom), Engine::ToHtmlRGBA(border)};
    auto& panel = panels[key];
    if (!panel) panel = Art::MakePanel(width / 2, height / 2, radius / 2, top, bottom, border);
    return panel;
}

std::shared_ptr<Engine::Sprite> Face(Vector2 size, Color c) {
    return Panel(static_cast<int>(size.x), static_cast<int>(size.y), std::min(size.x, size.y) / 2, c,
                 Color(c.r * 0.6f, c.g * 0.6f, c.b * 0.6f), Color(1, 1, 1, 0.35f));
}

}  // namespace

std::shared_ptr<Engine::Sprite> Sign(const char* name) { return Art::Get("Profile", name); }

Framework::Button* AddPlainButton(Engine::GameObject& go) {
    auto* button = go.AddComponent<Framework::Button>();
    for (Framework::Button::State& state : button->states) state.color = Color::Clear();
    return button;
}

Frame BuildFrame(Engine::GameObject& root, Vector2 formSize, Side from, Side to, bool behindCloses) {
    Frame f;
    f.root = root.AddComponent<RectTransform>();
    f.root->Stretch();
    f.gear = root.AddComponent<Framework::PopupGear>();
    f.gear->present = {Engine::AnimationCurve::EaseInOut(0, 0, 1, 1), 0.45f, from, true, 0.5f};
    f.gear->unpresent = {Engine::AnimationCurve::EaseInOut(0, 0, 1, 1), 0.35f, to, 0.5f};

    RectTransform* behind = Ui::CreateStretched("Behind", f.root);
    Ui::AddImage(*behind, nullptr, Color::FromBytes(4, 6, 16));
    auto* dim = behind->gameObject().AddComponent<Engine::CanvasGroup>();
    dim->alpha = 0.75f;
    dim->blocksRaycasts = false;
    f.behind = AddPlainButton(behind->gameObject());
    f.gear->buttons.push_back({"Behind", f.behind, behindCloses ? Result::Close : Result::None});

    f.form = Ui::CreateRect("Form", f.root, {0.5f, 0.5f}, {0, 0}, formSize);
    Ui::AddImage(*f.form, Panel(static_cast<int>(formSize.x), static_cast<int>(formSize.y), 56, Color::FromBytes(38, 44, 92),
                                Color::FromBytes(18, 20, 48), Color::FromBytes(110, 150, 255)));
    f.form->gameObject().AddComponent<Engine::CanvasGroup>();
    f.form->gameObject().AddComponent<Framework::Button>();
    return f;
}

Engine::Label* AddText(RectTransform& parent, const char* name, Vector2 position, Vector2 size, const std::string& text,
                       float fontSize, Color color, bool bold) {
    RectTransform* rt = Ui::CreateRect(name, &parent, {0.5f, 0.5f}, position, size);
    Engine::Label* label = Ui::AddLabel(*rt, text, fontSize, color);
    label->bold = bold;
    label->raycastTarget = false;
    return label;
}

Engine::Label* AddTerm(RectTransform& parent, const char* name, Vector2 position, Vector2 size, const std::string& term,
                       float fontSize, Color color, bool bold) {
    Engine::Label* label = AddText(parent, name, position, size, "", fontSize, color, bold);
    label->gameObject().AddComponent<Framework::Localize>()->SetTerm(term);
    return label;
}

Engine::Image* AddPicture(RectTransform& parent, const char* name, Vector2 position, Vector2 size,
                          std::shared_ptr<Engine::Sprite> sprite, Color color) {
    RectTransform* rt = Ui::CreateRect(name, &parent, {0.5f, 0.5f}, position, size);
    Engine::Image* image = Ui::AddImage(*rt, std::move(sprite), color);
    image->preserveAspect = true;
    image->raycastTarget = false;
    return image;
}

Framework::Button* AddIconButton(RectTransform& parent, const char* name, Vector2 position, float size,
                                 std::shared_ptr<Engine::Sprite> icon, Color face) {
    RectTransform* rt = Ui::CreateRect(name, &parent, {0.5f, 0.5f}, position, {size, size});
    Ui::AddImage(*rt, Face({size, size}, face));
    AddPicture(*rt, "Icon", {0, 0}, {size * 0.6f, size * 0.6f}, std::move(icon));
    return rt->gameObject().AddComponent<Framework::Button>();
}

Framework::Button* AddPill(RectTransform& parent, const char* name, Vector2 position, Vector2 size,
                           const std::string& term, Color face, std::shared_ptr<Engine::Sprite> icon) {
    RectTransform* rt = Ui::CreateRect(name, &parent, {0.5f, 0.5f}, position, size);
    Ui::AddImage(*rt, Face(size, face));
    float iconSize = size.y * 0.55f;
    float textShift = icon ? iconSize * 0.5f : 0;
    if (icon) AddPicture(*rt, "Icon", {-size.x / 2 + size.y * 0.55f, 0}, {iconSize, iconSize}, std::move(icon));
    AddTerm(*rt, "Caption", {textShift, 0}, {size.x - 2 * textShift - 30, size.y}, term, size.y * 0.36f, kText, true);
    return rt->gameObject().AddComponent<Framework::Button>();
}

Framework::Button* AddCloseButton(Frame& frame, Vector2 formSize) {
    Framework::Button* close =
        AddIconButton(*frame.form, "Close", {formSize.x / 2 - 60, formSize.y / 2 - 60}, 96, Sign("Close"), kOff);
    Answer(frame, "Close", close, Result::Close);
    return close;
}

Framework::Button* AddHitArea(RectTransform& parent, const char* name, Vector2 position, Vector2 size) {
    RectTransform* rt = Ui::CreateRect(name, &parent, {0.5f, 0.5f}, position, size);
    Ui::AddImage(*rt, nullptr, Color::Clear());
    return AddPlainButton(rt->gameObject());
}

Engine::GameObject* AddSpinner(RectTransform& parent, const char* name, Vector2 position, float size) {
    Engine::Image* image = AddPicture(parent, name, position, {size, size}, Art::Get("UI", "Spinner"));
    image->gameObject().AddComponent<Framework::Spinner>();
    image->gameObject().SetActive(false);
    return &image->gameObject();
}

void Answer(Frame& frame, const char* name, Framework::Button* button, Result result) {
    frame.gear->buttons.push_back({name, button, result});
}

Grid AddGrid(RectTransform& parent, const char* name, Vector2 position, Vector2 size, Vector2 cellSize, int cols,
             const Engine::Template* cell, const char* cellName) {
    RectTransform* view = Ui::CreateRect(name, &parent, {0.5f, 0.5f}, position, size);
    view->gameObject().AddComponent<Engine::RectMask>();
    Ui::AddImage(*view, nullptr, Color::Clear());  // takes the drags between cells
    RectTransform* content = Ui::CreateRect("Content", view, {0.5f, 1}, {0, 0}, {size.x, size.y}, {0.5f, 1});
    auto* grate = content->gameObject().AddComponent<Framework::Grate>();
    grate->cols = cols;
    grate->cellSize = cellSize;
    grate->cellSpacing = {16, 16};
    grate->sideIndent = (size.x - cols * cellSize.x - (cols - 1) * 16) / 2;
    grate->startIndent = grate->endIndent = 16;
    grate->forceSize = true;
    auto* pool = content->gameObject().AddComponent<Framework::Pool>();
    pool->objectsConfigs.push_back({cellName, cell, 0, true, "Self", false});
    Grid grid;
    grid.group = content->gameObject().AddComponent<Framework::ButtonGroup>();
    grid.items = view->gameObject().AddComponent<Framework::Items>();
    grid.items->pool = pool;
    grid.items->fitable = grate;
    grid.items->itemName = cellName;
    auto* scroll = view->gameObject().AddComponent<Engine::ScrollRect>();
    scroll->content = content;
    scroll->viewport = view;
    scroll->horizontal = false;
    scroll->movementType = Engine::ScrollRect::MovementType::Clamped;
    grid.roller = view->gameObject().AddComponent<Framework::ScrollRoller>();
    grid.roller->fitable = grate;
    return grid;
}

void AddPlayerView(Velorin::PlayerView& view, RectTransform& parent, float avatarSize, float nicknameWidth,
                   float fontSize) {
    // The avatar at the left; beside it three lines: the flag and country, the nickname, the rank and level.
    float x = -(avatarSize + 24 + nicknameWidth) / 2 + avatarSize / 2;
    view.avatarImage = AddPicture(parent, "Avatar", {x, 0}, {avatarSize, avatarSize}, nullptr);
    view.avatarSpinnerGo = AddSpinner(parent, "AvatarSpinner", {x, 0}, avatarSize * 0.6f);
    view.facebookAvatarImage = AddPicture(parent, "SocialAvatar", {x, 0}, {avatarSize, avatarSize}, nullptr);
    view.facebookAvatarImage->gameObject().SetActive(false);
    const float left = x + avatarSize / 2 + 24;
    const float line = fontSize * 1.15f;
    auto leftAligned = [](Engine::Label* label) {
        label->alignment = Engine::HorizontalAlignment::Left;
        label->enableWordWrapping = false;
        return label;
    };
    const float flagHeight = fontSize * 0.8f;
    view.flagImage = AddPicture(parent, "Flag", {left + flagHeight * 0.75f, line}, {flagHeight * 1.5f, flagHeight}, nullptr);
    float countryLeft = left + flagHeight * 1.5f + 16;
    view.countryLabel = leftAligned(AddText(parent, "Country", {countryLeft + 150, line}, {300, fontSize}, "",
                                            fontSize * 0.62f, kDimText));
    view.nicknameLabel = leftAligned(AddText(parent, "Nickname", {left + nicknameWidth / 2, 0},
                                             {nicknameWidth, fontSize * 1.3f}, "", fontSize, kText, true));
    const float badge = fontSize * 0.95f;
    view.rankImage = AddPicture(parent, "Rank", {left + badge / 2, -line}, {badge, badge}, nullptr);
    view.levelLabel = leftAligned(AddText(parent, "Level", {left + badge + 12 + 100, -line}, {200, fontSize},
                                          "", fontSize * 0.7f, kGold, true));
    for (int rank = 1; rank <= 6; ++rank) view.ranksSprites.push_back(Sign(("Rank_" + std::to_string(rank)).c_str()));
}

}  // namespace Content::Looks
