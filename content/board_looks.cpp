/*
 * Builds the interface trees of the board popups in code: small builders place texts, pictures and
 * buttons under a parent, and larger ones assemble frames, rows, lists and player lines from them.
 * Builders that position a part count from the centre of its parent and hand back a pointer to
 * what they made, so callers can adjust it or wire it further. A popup starts with BuildFrame,
 * whose Frame then goes to AddCloseButton; a list's rows come from templates looked up by name.
 * The one state kept between calls is the table of drawn panels, shared by the popup forms and the
 * pills.
 */
#include "content/board_looks.h"

#include <map>
#include <tuple>

#include "content/art/art.h"
#include "engine/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_factory.h"
#include "engine/world.h"
#include "framework/button.h"
#include "framework/grate.h"
#include "framework/items.h"
#include "framework/localize.h"
#include "framework/pool.h"
#include "framework/popup_gear.h"
#include "framework/ribbon.h"
#include "framework/scroll_roller.h"
#include "framework/spinner.h"
#include "game/online/filler.h"
#include "game/online/leader_item.h"
#include "game/screens/player_view.h"
#include "platform/localization.h"

namespace Content::Boards {
namespace {

namespace Ui = Engine::Ui;
using Result = Framework::PopupGear::Result;
using Side = Framework::PopupGear::Side;

// Everything that decides how a panel looks. An input of the drawing that was left out here would
// let two different looks share one picture.
struct PanelKey {
    int w, h;
    float radius;
    uint32_t top, bottom, border;
    // Both ties must name the same fields in the same order; the map treats two keys as one panel
    // when neither is less than the other.
    bool operator<(const PanelKey& o) const {
        return std::tie(w, h, radius, top, bottom, border) <
               std::tie(o.w, o.h, o.radius, o.top, o.bottom, o.border);
    }
};

// Turns a colour into one comparable number, red in the top byte and alpha in the lowest. Channels
// are clamped and rounded to the nearest step, so 0.5 gives 127.5 + 0.5 = 128, and colours closer
// than a step can share a key.
uint32_t Pack(Color c) {
    auto byte = [](float v) { return static_cast<uint32_t>(Engine::Mathf::Clamp01(v) * 255 + 0.5f); };
    return byte(c.r) << 24 | byte(c.g) << 16 | byte(c.b) << 8 | byte(c.a);
}

// Gold, silver and bronze: the inner and outer colour of each place's haze.
const Color kHazeColors[] = {Color::FromBytes(255, 226, 122, 230), Color::FromBytes(255, 179, 0, 120),
                             Color::FromBytes(242, 246, 250, 220), Color::FromBytes(159, 179, 200, 110),
                             Color::FromBytes(255, 193, 153, 220), Color::FromBytes(198, 106, 46, 110)};

}  // namespace

// A world without a localization shows the term itself, so a caller gets some text either way.
std::string Text(const Engine::World& world, const std::string& term) {
    const Platform::Localization* localization = Platform::Localization::Of(world);
    return localization ? localization->Translate(term) : term;
}

// Looks the panel up by its full look and draws it on a miss. The map holds a reference to what it
// has drawn until the process ends and drops no entry, so sizes should come from a fixed set of
// layouts rather than change from frame to frame.
std::shared_ptr<Engine::Sprite> Panel(int width, int height, float radius, Color top, Color bottom,
                                      Color border) {
    // Drawn on the main thread only, like every sprite of the art.
    static std::map<PanelKey, std::shared_ptr<Engine::Sprite>> panels;
    PanelKey key{width, height, radius, Pack(top), Pack(bottom), Pack(border)};
    auto it = panels.find(key);
    if (it != panels.end()) return it->second;
    // The key holds the full size while the drawing gets half: a 300 by 100 panel is drawn at 150
    // by 50. The division is whole, so an odd 101 also gives 50.
    auto panel = Art::MakePanel(width / 2, height / 2, radius / 2, top, bottom, border);
    panels.emplace(key, panel);
    return panel;
}

Engine::Label* Localized(Engine::Label* label, const std::string& term) {
    label->gameObject().AddComponent<Framework::Localize>()->SetTerm(term);
    return label;
}

// Relies on the child being named "Caption", as AddPill names it. A button without such a child,
// or whose child has no label, comes back unchanged.
Framework::Button* Localized(Framework::Button* pill, const std::string& term) {
    if (Engine::Transform* caption = pill->transform().Find("Caption"))
        if (auto* label = caption->gameObject().GetComponent<Engine::Label>()) Localized(label, term);
    return pill;
}

// Fills root in order: the gear first, since the backdrop's button is registered with it, then
// "Behind", then "Form", so the backdrop comes before the form among root's children.
Frame BuildFrame(Engine::GameObject& root, Vector2 formSize, bool behindCloses) {
    Frame frame;
    frame.root = root.AddComponent<RectTransform>();
    frame.root->Stretch();
    frame.gear = root.AddComponent<Framework::PopupGear>();
    frame.gear->present = {Engine::AnimationCurve::EaseInOut(0, 0, 1, 1), 0.45f, Side::Up, true, 0.5f};
    frame.gear->unpresent = {Engine::AnimationCurve::EaseInOut(0, 0, 1, 1), 0.35f, Side::Up, 0.5f};

    RectTransform* behind = Ui::CreateStretched("Behind", frame.root);
    const Color backdrop = Color::FromBytes(4, 6, 16);
    Ui::AddImage(*behind, nullptr, backdrop);
    auto* dim = behind->gameObject().AddComponent<Engine::CanvasGroup>();
    // The dimming is the group's alpha; the colour itself stays the same in the image and in the
    // button's states, so a press doesn't tint the backdrop.
    dim->alpha = 0.78f;
    dim->blocksRaycasts = false;
    frame.behind = behind->gameObject().AddComponent<Framework::Button>();
    for (auto& state : frame.behind->states) state.color = backdrop;
    // The button is registered in both cases; with behindCloses false its result is None instead
    // of Close.
    frame.gear->buttons.push_back({"Behind", frame.behind, behindCloses ? Result::Close : Result::None});

    frame.form = Ui::CreateRect("Form", frame.root, {0.5f, 0.5f}, {0, 0}, formSize);
    Ui::AddImage(*frame.form, Panel(static_cast<int>(formSize.x), static_cast<int>(formSize.y), 56,
                                    Color::FromBytes(38, 44, 92), Color::FromBytes(16, 18, 44),
                                    Color::FromBytes(110, 150, 255)));
    frame.form->gameObject().AddComponent<Engine::CanvasGroup>();
    // Unlike the backdrop's button, this one is not added to the gear's list, so no result is tied
    // to a press on the form.
    frame.form->gameObject().AddComponent<Framework::Button>();
    return frame;
}

Engine::Label* AddText(RectTransform& parent, const char* name, Vector2 position, Vector2 size,
                       const std::string& text, float fontSize, Color color, bool bold) {
    RectTransform* rt = Ui::CreateRect(name, &parent, {0.5f, 0.5f}, position, size);
    Engine::Label* label = Ui::AddLabel(*rt, text, fontSize, color);
    label->bold = bold;
    // A long text stays on one line instead of breaking into a second that the layouts leave no
    // room for.
    label->enableWordWrapping = false;
    return label;
}

Engine::Image* AddPicture(RectTransform& parent, const char* name, Vector2 position, Vector2 size,
                          std::shared_ptr<Engine::Sprite> sprite, Color color) {
    RectTransform* rt = Ui::CreateRect(name, &parent, {0.5f, 0.5f}, position, size);
    Engine::Image* image = Ui::AddImage(*rt, std::move(sprite), color);
    // Pictures lie on top of buttons, as the icons do; taking pointers here would put them in the
    // way of the button's own graphic.
    image->raycastTarget = false;
    image->preserveAspect = true;
    return image;
}

// The disc is the button's own graphic, and the ring and icon are children sized from it: at size
// 100 the ring is 115 wide, reaching past the disc's edge, and the icon is 56.
Framework::Button* AddRoundButton(RectTransform& parent, const char* name, Vector2 position, float size,
                                  std::shared_ptr<Engine::Sprite> icon, Color face) {
    RectTransform* rt = Ui::CreateRect(name, &parent, {0.5f, 0.5f}, position, {size, size});
    Ui::AddImage(*rt, Art::Get("UI", "Disc"), face);
    AddPicture(*rt, "Glow", {0, 0}, {size * 1.15f, size * 1.15f}, Art::Get("UI", "Ring"),
               Color(1, 1, 1, 0.35f));
    AddPicture(*rt, "Icon", {0, 0}, {size * 0.56f, size * 0.56f}, std::move(icon));
    auto* button = rt->gameObject().AddComponent<Framework::Button>();
    button->shadeChilds = true;  // a disabled button's icon fades with it
    // The "Disabled" state is darkened to 55% and made partly clear; the others keep the face
    // colour, so a press does not change it.
    for (auto& state : button->states)
        state.color =
            state.name == "Disabled" ? Color(face.r * 0.55f, face.g * 0.55f, face.b * 0.55f, 0.7f) : face;
    return button;
}

Framework::Button* AddPill(RectTransform& parent, const char* name, Vector2 position, Vector2 size,
                           const std::string& caption, Color face, std::shared_ptr<Engine::Sprite> icon) {
    RectTransform* rt = Ui::CreateRect(name, &parent, {0.5f, 0.5f}, position, size);
    Ui::AddImage(*rt, Panel(static_cast<int>(size.x), static_cast<int>(size.y), size.y, face,
                            Color(face.r * 0.6f, face.g * 0.6f, face.b * 0.6f), Color(1, 1, 1, 0.4f)));
    float iconSize = size.y * 0.6f;
    // Worked out before the icon is moved from below. On a pill 100 high with an icon, the icon is
    // 60 wide, centred 60 from the left end, and the caption's centre shifts 40 to the right.
    float textX = icon ? size.y * 0.4f : 0;
    if (icon)
        AddPicture(*rt, "Icon", {-size.x / 2 + size.y * 0.6f, 0}, {iconSize, iconSize}, std::move(icon));
    AddText(*rt, "Caption", {textX, 0}, {size.x - textX, size.y}, caption, size.y * 0.4f, kText, true);
    return rt->gameObject().AddComponent<Framework::Button>();
}

// Needs a frame from BuildFrame and the same formSize, since the place is computed from it: on a
// form of 1000 by 800 the button's centre is at (430, 330). Being 96 wide and centred 70 from the
// edges, it leaves a margin of 22.
Framework::Button* AddCloseButton(Frame& frame, Vector2 formSize) {
    Framework::Button* close = AddRoundButton(*frame.form, "Back", {formSize.x / 2 - 70, formSize.y / 2 - 70},
                                              96, Art::Get("Board", "Close"), Color::FromBytes(200, 70, 100));
    frame.gear->buttons.push_back({"Back", close, Result::Close});
    return close;
}

// Replaces the button's states by their product with the alternatives: "Pressed" becomes
// "Pressed", "Pressed_Even", "Pressed_You" and "Pressed_You_Even", plus one for each extra. Call
// it once per button: a second call would add suffixes to the suffixed names, and "Selected_Even"
// would no longer be recognised as selected.
void StyleRow(Framework::Button& button, const RowLook& look) {
    // Raises alpha alone, so a faint row stands out when pressed: 0.2 becomes 0.41, a fully clear
    // 0 becomes 0.05, and 0.6 stops at 1.
    auto brighter = [](Color c) { return Color(c.r, c.g, c.b, std::min(1.0f, c.a * 1.8f + 0.05f)); };
    std::vector<std::pair<std::string, Color>> alts = {
        {"", look.normal}, {"_Even", look.even}, {"_You", look.you}, {"_You_Even", look.you}};
    for (auto& [alt, color] : look.extraAlts) alts.push_back({"_" + alt, color});
    std::vector<Framework::Button::State> base = button.states;
    button.states.clear();
    for (const Framework::Button::State& state : base)
        for (auto& [alt, color] : alts) {
            Framework::Button::State s = state;
            s.name = state.name + alt;
            bool selected = state.name == "Selected";
            // Selection outranks the alternative: "Selected_You" and "Selected_Even" get the same
            // colour. The other fields are copied from the base state, apart from the scale of
            // selected ones.
            s.color = selected ? look.selected : state.name == "Pressed" ? brighter(color) : color;
            if (selected) s.scale = {Framework::Button::Scale::Type::Absolute, 1, 0.08f};
            button.states.push_back(s);
        }
}

RectTransform* BuildRow(Engine::GameObject& root, Vector2 size, const RowLook& look,
                        std::shared_ptr<Engine::Sprite> picture) {
    auto* rt = root.AddComponent<RectTransform>();
    rt->SetSizeDelta(size);
    // Made before anything else is put under the row, which keeps it the first child.
    RectTransform* blink = Ui::CreateStretched("Blink", rt);
    Ui::AddImage(*blink, Art::Get("UI", "White"), Color(1, 1, 1, 0.22f))->raycastTarget = false;
    blink->gameObject().SetActive(false);
    Ui::AddImage(*rt, picture ? std::move(picture) : Art::Get("UI", "White"), look.normal);
    // StyleRow multiplies the states the new button starts with, so any change to those must come
    // before this call.
    StyleRow(*root.AddComponent<Framework::Button>(), look);
    return rt;
}

// Sets up two objects: the viewport clips, scrolls and holds the Items, while the content inside
// it carries the layout and the pool. Columns and cell matter for a grid alone; the other kinds
// ignore them.
List AddList(RectTransform& parent, const char* name, Vector2 position, Vector2 size,
             const std::string& itemName, ListKind kind, int columns, Vector2 cell) {
    List list;
    list.viewport = Ui::CreateRect(name, &parent, {0.5f, 0.5f}, position, size);
    list.viewport->gameObject().AddComponent<Engine::RectMask>();
    // A clear graphic takes the drags that land between rows.
    Ui::AddImage(*list.viewport, Art::Get("UI", "White"), Color::Clear());
    bool horizontal = kind == ListKind::Horizontal;
    // Pins the content to the edge where the list starts: the middle of the left side for a
    // horizontal list, the top centre for the others.
    Vector2 anchor = horizontal ? Vector2{0, 0.5f} : Vector2{0.5f, 1};
    list.content = Ui::CreateRect("Content", list.viewport, anchor, {0, 0}, size, anchor);
    if (kind == ListKind::Grid) {
        auto* grate = list.content->gameObject().AddComponent<Framework::Grate>();
        grate->cols = columns;
        grate->cellSize = cell;
        grate->forceSize = true;
        grate->cellSpacing = {14, 14};
        grate->sideIndent = 10;
        list.layout = grate;
    } else {
        auto* ribbon = list.content->gameObject().AddComponent<Framework::Ribbon>();
        ribbon->type = horizontal ? Framework::Fitable::Type::Horizontal : Framework::Fitable::Type::Vertical;
        ribbon->startIndent = 8;
        ribbon->space = 10;
        ribbon->endIndent = 8;
        list.layout = ribbon;
    }
    auto* pool = list.content->gameObject().AddComponent<Framework::Pool>();
    // The template is looked up now, so it must be registered before the list is built. The same
    // itemName serves as the pool's entry, the end of the template's path and the name given to
    // Items below; they have to agree.
    pool->objectsConfigs.push_back(
        {itemName, parent.world().resources().Find("Prefabs/Rows/" + itemName), 0, true, "Self", false});
    list.scroll = list.viewport->gameObject().AddComponent<Engine::ScrollRect>();
    list.scroll->content = list.content;
    list.scroll->viewport = list.viewport;
    list.scroll->horizontal = horizontal;
    list.scroll->vertical = !horizontal;
    list.roller = list.viewport->gameObject().AddComponent<Framework::ScrollRoller>();
    // The roller, the items and the returned List share this one layout, so a replacement has to
    // be set in all three.
    list.roller->fitable = list.layout;
    list.roller->smoothTime = 0.12f;
    list.items = list.viewport->gameObject().AddComponent<Framework::Items>();
    list.items->fitable = list.layout;
    list.items->pool = pool;
    list.items->itemName = itemName;
    list.items->waveTimeDelta = 0.02f;
    return list;
}

// The signs start hidden and are handed to the filler. Spinner and no-connection button share one
// place, with refresh below: at scale 0.5 they are 55 and 60 wide, and refresh sits 75 lower.
// Without refresh, the filler's refreshButton is left untouched.
void AddConnectionSigns(Velorin::Filler& filler, RectTransform& parent, Vector2 position, float scale,
                        bool refresh) {
    Engine::Image* spin =
        AddPicture(parent, "Spinner", position, {110 * scale, 110 * scale}, Art::Get("UI", "Spinner"));
    spin->gameObject().AddComponent<Framework::Spinner>();
    spin->gameObject().SetActive(false);
    filler.spinner = &spin->gameObject();
    Framework::Button* lost =
        AddRoundButton(parent, "NoConnection", position, 120 * scale, Art::Get("Board", "NoConnection"),
                       Color::FromBytes(120, 60, 90));
    lost->gameObject().SetActive(false);
    filler.noServerConnectionButton = lost;
    if (!refresh) return;
    // The caption starts empty because Localized sets its term right after.
    Framework::Button* again = Localized(AddPill(parent, "Refresh", position + Vector2{0, -150 * scale}, {300 * scale, 100 * scale},
                                                 "", kAccent, Art::Get("Board", "Refresh")),
                                         "Rating/Refresh");
    again->gameObject().SetActive(false);
    filler.refreshButton = again;
}

void SetAwardLooks(Velorin::LeaderItem& item) {
    // The colours lie flat, two to a place, while the cups have one entry each: silver is haze
    // entries 2 and 3 but cup 1. Keep both in the same order of places.
    item.hazeColors.assign(std::begin(kHazeColors), std::end(kHazeColors));
    item.cupSprites = {Art::Get("Icons", "Cup_Gold"), Art::Get("Icons", "Cup_Silver"),
                       Art::Get("Icons", "Cup_Bronze")};
}

// Offsets follow from the avatar's size. With an avatar of 100 at (0, 0), the badge is 42 wide at
// (38, -36), and the flag's centre is at 94, so it spans 64 to 124. The avatar and flag start
// without a sprite.
void AddPlayerView(Velorin::PlayerView& view, RectTransform& parent, Vector2 avatarAt, float avatarSize,
                   float nicknameWidth, float fontSize) {
    view.avatarImage = AddPicture(parent, "Avatar", avatarAt, {avatarSize, avatarSize}, nullptr);
    float badge = avatarSize * 0.42f;
    Vector2 corner = avatarAt + Vector2{avatarSize * 0.38f, -avatarSize * 0.36f};
    AddPicture(parent, "LevelBadge", corner, {badge, badge}, Art::Get("UI", "Disc"),
               Color::FromBytes(30, 40, 90));
    view.levelLabel = AddText(parent, "Level", corner, {badge, badge}, "1", badge * 0.55f, kGold, true);
    Vector2 flagAt = avatarAt + Vector2{avatarSize * 0.5f + 44, 0};
    view.flagImage = AddPicture(parent, "Flag", flagAt, {60, 40}, nullptr);
    // Adding half the width keeps the nickname's left edge 42 from the flag's centre, 12 past its
    // side, whatever nicknameWidth is.
    Vector2 nickAt = flagAt + Vector2{42 + nicknameWidth / 2, 0};
    view.nicknameLabel = AddText(parent, "Nickname", nickAt, {nicknameWidth, avatarSize}, "", fontSize);
    view.nicknameLabel->alignment = Engine::HorizontalAlignment::Left;
}

// Call it once the tree is complete, as graphics added later are not touched. A list's viewport
// has a graphic but no button, so running this over a tree that holds one also turns off the clear
// graphic that catches drags between rows.
void PassPointers(RectTransform& rect) {
    for (Engine::Graphic* g : rect.gameObject().GetComponentsInChildren<Engine::Graphic>(true))
        if (!g->GetComponent<Framework::Button>()) g->raycastTarget = false;
}

}  // namespace Content::Boards
