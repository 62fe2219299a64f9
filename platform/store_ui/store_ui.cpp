/*
 * Assembles the widgets of the store dialogs from the engine's UI factory and from sprites painted
 * by PixelPicture. A dialog starts with CreateScreen, puts a card on the returned canvas, and
 * places its texts and buttons on the card's face. Rounded panels and buttons share white sprites
 * that are kept between calls, and each Image gives them its own colour.
 */
#include "platform/store_ui/store_ui.h"

#include <map>
#include <tuple>

#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/pressable.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "engine/world.h"
#include "platform/store_ui/pixel_picture.h"

namespace Platform::StoreUi {

using Engine::Color;
using Engine::RectTransform;
using Engine::Vector2;

RectTransform* CreateScreen(Engine::World& world, const std::string& name, Color backdrop) {
    Engine::GameObject* root = world.CreateObject(name);
    // The canvas hangs under a named root object rather than being the root, and
    // PromptScreen::Open relies on that when it puts its component on the canvas's parent.
    RectTransform* canvas = Engine::Ui::CreateCanvas(world, "Canvas", &root->transform(), kReference, 0.5f, kSortingOrder);
    RectTransform* back = Engine::Ui::CreateStretched("Backdrop", canvas);
    Engine::Ui::AddImage(*back, nullptr, backdrop);  // raycast target: nothing below is touched
    return canvas;
}

RectTransform* Place(RectTransform& parent, const std::string& name, const Placement& at) {
    return Engine::Ui::CreateRect(name, &parent, at.anchor, at.position, at.size);
}

RectTransform* PlaceStrip(RectTransform& parent, const std::string& name, float anchorY, float y, float height) {
    RectTransform* rt = Engine::Ui::CreateRect(name, &parent, {0.5f, anchorY}, {0, y}, {0, height});
    // The rectangle is created around a single anchor point and then stretched from the left edge
    // to the right. Size and position count from the anchors, so they are set again afterwards; a
    // width delta of 0 then means exactly the parent's width.
    rt->SetAnchors({0, anchorY}, {1, anchorY});
    rt->SetSizeDelta({0, height});
    rt->SetAnchoredPosition({0, y});
    return rt;
}

Engine::Label* AddText(RectTransform& parent, const std::string& name, const Placement& at, std::string text,
                       float fontSize, Color color, bool bold) {
    RectTransform* rt = Place(parent, name, at);
    Engine::Label* label = Engine::Ui::AddLabel(*rt, std::move(text), fontSize, color);
    label->bold = bold;
    return label;
}

RectTransform* AddCard(RectTransform& screen, Vector2 size, Vector2 position) {
    RectTransform* card = Place(screen, "Card", {{0.5f, 0.5f}, position, size});
    // The rim is this lighter panel showing 3 units around the darker face. Pictures are painted
    // at half the canvas size: a 900 x 760 card uses 450 x 380 pixels.
    Engine::Ui::AddImage(*card, RoundedSprite(int(size.x / 2), int(size.y / 2), 24), Color::FromBytes(78, 88, 118));
    RectTransform* face = Engine::Ui::CreateStretched("Face", card, 3);
    Engine::Ui::AddImage(*face, RoundedSprite(int(size.x / 2) - 2, int(size.y / 2) - 2, 23), Color::FromBytes(30, 34, 46))
        ->raycastTarget = false;
    return face;
}

Engine::Pressable* AddButton(RectTransform& parent, const std::string& name, const Placement& at, std::string caption,
                             Color color) {
    RectTransform* rt = Place(parent, name, at);
    Vector2 size = at.size;
    // A radius of a quarter of the button's height is about half the height of the half-size
    // picture, which makes the ends nearly round: a 380 x 130 button gets 190 x 65 pixels with
    // radius 32. The Image sits on the button's own object, where PromptScreen::Refresh looks for
    // it to recolour it.
    Engine::Image* face = Engine::Ui::AddImage(*rt, RoundedSprite(int(size.x / 2), int(size.y / 2), int(size.y / 4)), color);
    AddText(*rt, "Caption", {{0.5f, 0.5f}, {0, 0}, size}, std::move(caption), size.y * 0.38f, kText, true);
    auto* press = rt->gameObject().AddComponent<Engine::Pressable>();
    press->targetGraphic = face;
    return press;
}

std::shared_ptr<Engine::Sprite> RoundedSprite(int width, int height, int radius) {
    // Pictures are kept for the process: the same few sizes are drawn again and again.
    static std::map<std::tuple<int, int, int>, std::shared_ptr<Engine::Sprite>> made;
    // A new size inserts an empty pointer, and the reference lets the code below fill that entry
    // in place. Painting ends in ToBitmap, so this belongs on the main thread.
    auto& sprite = made[{width, height, radius}];
    if (!sprite) {
        PixelPicture picture(width, height);
        Vector2 half{width / 2.0f, height / 2.0f};
        // The box is one pixel smaller on each side, leaving room inside the picture for its soft
        // edge.
        picture.Fill(PixelPicture::Box(half, half - Vector2{1, 1}, float(radius)), Color::White());
        sprite = Engine::Sprite::Create("Rounded", picture.ToBitmap());
    }
    return sprite;
}

std::shared_ptr<Engine::Sprite> StarSprite() {
    static std::shared_ptr<Engine::Sprite> star = [] {
        PixelPicture picture(96, 96);
        // With the centre at y 46 and an outer radius of 46, the top tip reaches y 92, inside the
        // 96 pixel picture. The static makes this run once, at the first call.
        picture.Fill(PixelPicture::Star({48, 46}, 46, 19), Color::White());
        return Engine::Sprite::Create("Star", picture.ToBitmap());
    }();
    return star;
}

}  // namespace Platform::StoreUi
