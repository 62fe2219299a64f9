/*
 * Assembles popup parts from plain UI rectangles, so that each popup shares the same look and
 * wiring. BuildFrame comes first: it makes the gear and the form that AddCloseButton and the
 * popup's contents attach to. Backgrounds go through Panel, which keeps every picture it has
 * painted for reuse. The structs returned only point at components owned by the world's objects,
 * so they must not be used after the popup is destroyed.
 */
#include "content/shop_looks.h"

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
#include "framework/items.h"
#include "framework/pool.h"
#include "framework/popup_gear.h"
#include "framework/ribbon.h"
#include "framework/scroll_roller.h"
#include "platform/localization.h"

namespace Content::Shop {
namespace {

namespace Ui = Engine::Ui;
using Result = Framework::PopupGear::Result;
using Side = Framework::PopupGear::Side;

// Packs a colour into one integer, a byte per channel with red highest, so it can be part of a map
// key. Values are clamped and rounded: white at alpha 0.4 gives 255, 255, 255, 102. Colours that
// round to the same bytes share a key.
uint32_t Pack(Color c) {
    auto byte = [](float v) { return static_cast<uint32_t>(Engine::Mathf::Clamp01(v) * 255 + 0.5f); };
    return byte(c.r) << 24 | byte(c.g) << 16 | byte(c.b) << 8 | byte(c.a);
}

}  // namespace

std::string Text(const Engine::World& world, const std::string& term) {
    // Without a localization in the world the term itself is shown, so a caller gets a text to
    // display either way.
    const Platform::Localization* localization = Platform::Localization::Of(world);
    return localization ? localization->Translate(term) : term;
}

std::shared_ptr<Engine::Sprite> Panel(Vector2 size, float radius, Color top, Color bottom, Color border) {
    // Drawn at half size and shown at full: painting is the slow part of building a popup. Main thread only.
    using Key = std::tuple<int, int, int, uint32_t, uint32_t, uint32_t>;
    // Entries are not removed, so each new combination of size, radius and colours stays in memory
    // until the program ends. Prefer a few fixed sizes to ones that change every frame.
    static std::map<Key, std::shared_ptr<Engine::Sprite>> panels;
    Key key{static_cast<int>(size.x),
            static_cast<int>(size.y),
            static_cast<int>(radius),
            Pack(top),
            Pack(bottom),
            Pack(border)};
    auto it = panels.find(key);
    if (it != panels.end()) return it->second;
    // Half of everything, radius included, keeps the corners in proportion: a panel of 900 by 1200
    // with radius 56 is painted at 450 by 600 with radius 28. The key holds the full size in whole
    // units.
    auto panel = Art::MakePanel(static_cast<int>(size.x / 2), static_cast<int>(size.y / 2), radius / 2, top,
                                bottom, border);
    panels.emplace(key, panel);
    return panel;
}

Frame BuildFrame(Engine::GameObject& root, Vector2 formSize, bool behindCloses) {
    Frame frame;
    frame.root = root.AddComponent<RectTransform>();
    frame.root->Stretch();
    frame.gear = root.AddComponent<Framework::PopupGear>();
    frame.gear->present = {Engine::AnimationCurve::EaseInOut(0, 0, 1, 1), 0.4f, Side::Up, true, 0.5f};
    frame.gear->unpresent = {Engine::AnimationCurve::EaseInOut(0, 0, 1, 1), 0.3f, Side::Down, 0.5f};

    // Created before the form, so it lies beneath it, and stretched over the whole root.
    RectTransform* behind = Ui::CreateStretched("Behind", frame.root);
    const Color backdrop = Color::FromBytes(4, 6, 16);
    Ui::AddImage(*behind, nullptr, backdrop);
    auto* dim = behind->gameObject().AddComponent<Engine::CanvasGroup>();
    dim->alpha = 0.78f;
    dim->blocksRaycasts = false;
    auto* behindButton = behind->gameObject().AddComponent<Framework::Button>();
    // All states get the same colour, so pressing the backdrop doesn't make it change its tint.
    for (auto& state : behindButton->states) state.color = backdrop;
    // The button is listed with the gear in either case; behindCloses only decides whether its
    // result closes the popup or does nothing.
    frame.gear->buttons.push_back({"Behind", behindButton, behindCloses ? Result::Close : Result::None});

    frame.form = Ui::CreateRect("Form", frame.root, {0.5f, 0.5f}, {0, 0}, formSize);
    Ui::AddImage(*frame.form, Panel(formSize, 56, Color::FromBytes(40, 46, 98), Color::FromBytes(16, 18, 44),
                                    Color::FromBytes(110, 150, 255)));
    frame.form->gameObject().AddComponent<Engine::CanvasGroup>();
    // This button is not listed with the gear and has no click handler. Having one makes
    // PassPointers leave the form's image as a pointer target, so a tap on the form's bare face is
    // still taken by the form and not by the backdrop beneath.
    frame.form->gameObject().AddComponent<Framework::Button>();
    return frame;
}

// The position is an offset from the parent's centre.
Engine::Label* AddText(RectTransform& parent, const char* name, Vector2 position, Vector2 size,
                       const std::string& text, float fontSize, Color color, bool bold) {
    RectTransform* rt = Ui::CreateRect(name, &parent, {0.5f, 0.5f}, position, size);
    Engine::Label* label = Ui::AddLabel(*rt, text, fontSize, color);
    label->bold = bold;
    // Text takes no pointers, so a tap on a pill's caption lands on the pill.
    label->raycastTarget = false;
    return label;
}

Framework::Button* AddPill(RectTransform& parent, const char* name, Vector2 position, Vector2 size,
                           const std::string& caption, Color face) {
    RectTransform* rt = Ui::CreateRect(name, &parent, {0.5f, 0.5f}, position, size);
    // A radius of half the height makes the ends round, and the face darkens to 0.6 of its colour
    // at the bottom. A pill of 300 by 100 gets radius 50, a caption 276 wide and a font size of
    // 38.
    Ui::AddImage(*rt, Panel(size, size.y / 2, face, Color(face.r * 0.6f, face.g * 0.6f, face.b * 0.6f),
                            Color(1, 1, 1, 0.4f)));
    Engine::Label* label =
        AddText(*rt, "Caption", {0, 0}, {size.x - 24, size.y}, caption, size.y * 0.38f, kText, true);
    label->enableWordWrapping = false;
    return rt->gameObject().AddComponent<Framework::Button>();
}

// Finds the label by the child name AddPill gives it; the result is null for a button without such
// a child, so renaming it there breaks this lookup.
Engine::Label* CaptionOf(Framework::Button& pill) {
    Engine::Transform* caption = pill.transform().Find("Caption");
    return caption ? caption->gameObject().GetComponent<Engine::Label>() : nullptr;
}

// Needs a frame filled by BuildFrame and the same form size, because the position is worked out
// from it. The centre sits 62 from the top and right edges; with a size of 92 that leaves a margin
// of 16. On a form of 900 by 1200 it lands at 388, 538.
Framework::Button* AddCloseButton(const Frame& frame, Vector2 formSize) {
    const float size = 92;
    RectTransform* rt = Ui::CreateRect("Back", frame.form, {0.5f, 0.5f},
                                       {formSize.x / 2 - 62, formSize.y / 2 - 62}, {size, size});
    Ui::AddImage(*rt, Art::Get("UI", "Disc"), Color::FromBytes(200, 70, 100));
    AddPicture(*rt, "Icon", {0, 0}, {size * 0.5f, size * 0.5f}, Art::Get("Shop", "Close"));
    auto* button = rt->gameObject().AddComponent<Framework::Button>();
    for (auto& state : button->states) state.color = Color::FromBytes(200, 70, 100);
    frame.gear->buttons.push_back({"Back", button, Result::Close});
    return button;
}

List AddList(RectTransform& parent, const char* name, Vector2 position, Vector2 size, const std::string& row,
             bool horizontal) {
    List list;
    list.viewport = Ui::CreateRect(name, &parent, {0.5f, 0.5f}, position, size);
    list.viewport->gameObject().AddComponent<Engine::RectMask>();
    // A clear graphic takes the drags that land between rows.
    Ui::AddImage(*list.viewport, Art::Get("UI", "White"), Color::Clear());
    // The content is pinned to the viewport's left edge or top edge, the end where the first row
    // goes.
    Vector2 anchor = horizontal ? Vector2{0, 0.5f} : Vector2{0.5f, 1};
    list.content = Ui::CreateRect("Content", list.viewport, anchor, {0, 0}, size, anchor);
    auto* ribbon = list.content->gameObject().AddComponent<Framework::Ribbon>();
    ribbon->type = horizontal ? Framework::Fitable::Type::Horizontal : Framework::Fitable::Type::Vertical;
    ribbon->startIndent = 10;
    ribbon->space = 16;
    ribbon->endIndent = 10;
    auto* pool = list.content->gameObject().AddComponent<Framework::Pool>();
    // The row's template must be registered before this call, as it is looked up here. The family
    // starts with no instances, and its name must equal the itemName set below, by which Items
    // asks for rows.
    pool->objectsConfigs.push_back(
        {row, parent.world().resources().Find("Prefabs/Rows/" + row), 0, true, "Self", false});
    list.scroll = list.viewport->gameObject().AddComponent<Engine::ScrollRect>();
    list.scroll->content = list.content;
    list.scroll->viewport = list.viewport;
    list.scroll->horizontal = horizontal;
    list.scroll->vertical = !horizontal;
    list.roller = list.viewport->gameObject().AddComponent<Framework::ScrollRoller>();
    // The roller and the items work on the same ribbon, so scrolling and filling agree on where
    // the rows are.
    list.roller->fitable = ribbon;
    list.roller->smoothTime = 0.12f;
    list.items = list.viewport->gameObject().AddComponent<Framework::Items>();
    list.items->fitable = ribbon;
    list.items->pool = pool;
    list.items->itemName = row;
    list.items->waveTimeDelta = 0.04f;
    return list;
}

// Call it before adding anything else to the row: the flash has to be the first child, and as such
// it is drawn beneath the row's later contents.
void AddBlink(RectTransform& row, Vector2 size, float radius) {
    RectTransform* blink = Ui::CreateRect("Blink", &row, {0.5f, 0.5f}, {0, 0}, size);
    Ui::AddImage(*blink, Panel(size, radius, Color(1, 1, 1, 0.45f), Color(1, 1, 1, 0.25f), Color::White()));
    blink->gameObject().SetActive(false);
}

// Replaces the handler set before, so a button keeps one. Being defined here lets the CallOnClick
// template work in the header with Button merely declared.
void SetOnClick(Framework::Button& button, std::function<void()> onClick) {
    button.onClick = std::move(onClick);
}

// Call it once the tree is complete; graphics added later keep their own setting. A graphic is
// spared only if the Button sits on its own object, not on a parent, so a list's clear drag
// surface within the tree would stop taking drags.
void PassPointers(RectTransform& rect) {
    for (Engine::Graphic* g : rect.gameObject().GetComponentsInChildren<Engine::Graphic>(true))
        if (!g->GetComponent<Framework::Button>()) g->raycastTarget = false;
}

}  // namespace Content::Shop
