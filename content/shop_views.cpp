// The shop's rows and popups: gem packs, offer cells and skin pictures; the shop, the sale and one offer.
#include <string>

#include "content/art/art.h"
#include "content/monetization_views.h"
#include "content/shop_looks.h"
#include "engine/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_factory.h"
#include "engine/world.h"
#include "framework/button.h"
#include "framework/director.h"
#include "framework/items.h"
#include "framework/pool.h"
#include "framework/popup_gear.h"
#include "framework/scroll_roller.h"
#include "game/monetization/buy_offer_popup.h"
#include "game/monetization/offer_item.h"
#include "game/monetization/sale_popup.h"
#include "game/monetization/shop_item.h"
#include "game/monetization/shop_popup.h"
#include "game/monetization/skin_item.h"

namespace Content::Shop {
namespace {

namespace Ui = Engine::Ui;
using Result = Framework::PopupGear::Result;

// In layout units. These sizes also shape the popups: the strip for removing adverts takes the
// shop row's size, and the single offer's list is the offer cell plus 40, so a change here shows
// there too.
constexpr Vector2 kShopRow{780, 190};
constexpr Vector2 kOfferCell{250, 310};
constexpr Vector2 kSkinCell{130, 130};

// Rarity 1 to 4: the cell's back and its rim.
const Color kRarityColors[] = {Color::FromBytes(92, 110, 150), Color::FromBytes(170, 190, 230),
                               Color::FromBytes(40, 120, 200), Color::FromBytes(120, 220, 255),
                               Color::FromBytes(130, 60, 200), Color::FromBytes(230, 150, 255),
                               Color::FromBytes(200, 120, 20), Color::FromBytes(255, 220, 90)};

// Resting, pressed and selected looks of a cell's halo, and the equipped cell's green.
void StyleCell(Framework::Button& button) {
    // The alpha sets how strongly the halo shows: 0.18 at rest is barely visible, 0.95 when
    // selected is almost solid.
    const Color halo(0.45f, 0.55f, 1, 0.18f), pressed(0.7f, 0.8f, 1, 0.5f), selected(1, 0.85f, 0.3f, 0.95f);
    const Color equiped(0.35f, 1, 0.6f, 0.55f);
    // A copy, because the button's own list is emptied and refilled in the loop. Each state goes
    // back with a twin for the equipped cell, so the list doubles. Call this once per button: a
    // second pass would make twins of the twins, such as "Pressed_Equiped_Equiped", and repaint
    // them as resting.
    std::vector<Framework::Button::State> base = button.states;
    button.states.clear();
    for (Framework::Button::State s : base) {
        // Any name other than "Selected" and "Pressed" gets the resting look.
        s.color = s.name == "Selected" ? selected : s.name == "Pressed" ? pressed : halo;
        if (s.name == "Selected") s.scale = {Framework::Button::Scale::Type::Absolute, 1.06f, 0.08f};
        button.states.push_back(s);
        // Copied after the colour and scale are set, so the equipped twin of "Selected" grows by
        // the same 1.06.
        Framework::Button::State e = s;
        e.name = s.name + "_Equiped";
        // The selected twin keeps its gold, so a selection still shows on an equipped cell. The
        // resting and pressed twins share one green, so an equipped cell does not change colour
        // under a press.
        if (s.name != "Selected") e.color = equiped;
        button.states.push_back(e);
    }
}

// The packs' pictures by place: the shop's first pack is its biggest, the sale shows the chest.
std::vector<std::shared_ptr<Engine::Sprite>> PackPictures() {
    std::vector<std::shared_ptr<Engine::Sprite>> pictures;
    // The order is the meaning: place 0 holds GemPack_3 and place 2 holds GemPack_4. The shop rows
    // and the sale both use this list, so reordering it changes both.
    for (int n : {3, 2, 4, 1}) pictures.push_back(Art::Get("Shop", "GemPack_" + std::to_string(n)));
    return pictures;
}

}  // namespace

// Builds the row on the object it is given and hands its pieces to the ShopItem. The gem and price
// texts start empty, and the pack picture is only the first one, with the full list beside it for
// the item to choose from.
void BuildShopItemRow(Engine::GameObject& root) {
    auto* rt = root.AddComponent<RectTransform>();
    rt->SetSizeDelta(kShopRow);
    Ui::AddImage(*rt, Panel(kShopRow, 40, kRowTop, kRowBottom, Color::FromBytes(120, 150, 255, 180)));
    AddBlink(*rt, kShopRow, 40);
    auto* button = root.AddComponent<Framework::Button>();
    auto* item = root.AddComponent<Velorin::ShopItem>();
    item->gemsIcon =
        AddPicture(*rt, "Pack", {-kShopRow.x / 2 + 110, 0}, {160, 160}, Art::Get("Shop", "GemPack_1"));
    item->sprites = PackPictures();
    item->gemsLabel = AddText(*rt, "Gems", {-20, 0}, {320, 100}, "", 64, kGold, true);
    Framework::Button* price = AddPill(*rt, "Price", {kShopRow.x / 2 - 140, 0}, {230, 100}, "", kBuy);
    // The pill is a button of its own but serves here only as a price tag. It must not catch the
    // pointer, or a tap on the price would miss the row's button, which is the one the item is
    // given.
    price->gameObject().GetComponent<Engine::Image>()->raycastTarget = false;
    item->priceLabel = CaptionOf(*price);
    item->button = button;
    PassPointers(*rt);
}

void BuildOfferItemRow(Engine::GameObject& root) {
    auto* rt = root.AddComponent<RectTransform>();
    rt->SetSizeDelta(kOfferCell);
    // The halo shows the button's state; the back and its rim the rarity.
    Ui::AddImage(*rt, Panel(kOfferCell, 44, Color::White(), Color::White(), Color::White()));
    auto* button = root.AddComponent<Framework::Button>();
    StyleCell(*button);
    auto* cell = root.AddComponent<Velorin::OfferItem>();
    // Three panels lie inside one another. The cell is 250 by 310, this one 234 by 294, so 8 units
    // of halo show on each side.
    Vector2 inner = kOfferCell - Vector2{16, 16};
    // Drawn in white, so that a rarity colour set as its tint comes out unchanged.
    RectTransform* edge = Ui::CreateRect("Rarity", rt, {0.5f, 0.5f}, {0, 0}, inner);
    cell->rarityGradientEdge =
        Ui::AddImage(*edge, Panel(inner, 40, Color::White(), Color::White(), Color::White()));
    // 224 by 284, which leaves a rim of 5 units. It is a child of the rim, so the two stay
    // together.
    RectTransform* back = Ui::CreateRect("Back", edge, {0.5f, 0.5f}, {0, 0}, inner - Vector2{10, 10});
    cell->rarityGradient =
        Ui::AddImage(*back, Panel(inner - Vector2{10, 10}, 36, Color(1, 1, 1, 0.55f),
                                  Color(0.25f, 0.25f, 0.35f, 0.95f), Color(1, 1, 1, 0.25f)));
    // No picture yet: it depends on the offer the cell will show.
    cell->iconImage = AddPicture(*rt, "Icon", {0, 30}, {190, 190}, nullptr);
    cell->priceLabel = AddText(*rt, "Price", {0, -112}, {230, 60}, "", 40, kText, true);
    // The item gets the mark's whole object, not its image, so it can be switched on and off. It
    // sits 40 in from the top right corner, at (85, 115).
    cell->equipedGo = &AddPicture(*rt, "Equiped", {kOfferCell.x / 2 - 40, kOfferCell.y / 2 - 40}, {64, 64},
                                  Art::Get("Shop", "Check"))
                           ->gameObject();
    cell->idLabel =
        AddText(*rt, "Id", {-kOfferCell.x / 2 + 34, kOfferCell.y / 2 - 30}, {60, 40}, "", 26, kDimText);
    // Passed on as four pairs, back first and rim second: rarity 3 has the entries 4 and 5.
    cell->rarityColors.assign(std::begin(kRarityColors), std::end(kRarityColors));
    cell->button = button;
    // The shop row has a layer from AddBlink; this cell has none, so its wave leaves the blink
    // out.
    cell->waveConfig.blink = false;
    PassPointers(*rt);
}

// A picture with a check mark and no button: a skin cell shows what is owned and takes no clicks
// itself. The icon is 0.8 of the cell, 104 by 104.
void BuildSkinItemRow(Engine::GameObject& root) {
    auto* rt = root.AddComponent<RectTransform>();
    rt->SetSizeDelta(kSkinCell);
    Ui::AddImage(*rt, Art::Get("UI", "Disc"), Color::FromBytes(40, 50, 110));
    auto* item = root.AddComponent<Velorin::SkinItem>();
    item->iconImage = AddPicture(*rt, "Icon", {0, 0}, kSkinCell * 0.8f, nullptr);
    item->equipedGo =
        &AddPicture(*rt, "Equiped", {42, -42}, {48, 48}, Art::Get("Shop", "Check"))->gameObject();
    item->waveConfig.blink = false;
    item->waveConfig.jellify = false;
    PassPointers(*rt);
}

void BuildShopPopup(Engine::GameObject& root) {
    const Vector2 size{900, 1000};
    Frame frame = BuildFrame(root, size);
    auto* popup = root.AddComponent<Velorin::ShopPopup>();
    const Engine::World& world = root.world();
    AddText(*frame.form, "Title", {0, size.y / 2 - 90}, {700, 110}, Text(world, "Shop/Title"), 76, kText,
            true);
    AddText(*frame.form, "Subtitle", {0, size.y / 2 - 180}, {780, 70}, Text(world, "Shop/Subtitle"), 38,
            kDimText);
    AddCloseButton(frame, size);
    // One pack shows whole; more scroll.
    List list = AddList(*frame.form, "Packs", {0, 100}, {820, 300}, "ShopItem", false);
    // The list starts empty and the popup gets all three of its parts. At 300 high against rows of
    // 190, no more than 110 units of a second row can show.
    popup->items = list.items;
    popup->scrollRect = list.scroll;
    popup->scrollRoller = list.roller;
    RectTransform* noAds = Ui::CreateRect("RemoveAds", frame.form, {0.5f, 0.5f}, {0, -170}, kShopRow);
    Ui::AddImage(*noAds, Panel(kShopRow, 40, Color::FromBytes(60, 40, 110), Color::FromBytes(30, 20, 64),
                               Color::FromBytes(200, 150, 255, 200)));
    AddPicture(*noAds, "Icon", {-kShopRow.x / 2 + 110, 0}, {140, 140}, Art::Get("Shop", "Advert"));
    AddText(*noAds, "Caption", {-50, 24}, {320, 70}, Text(world, "Shop/RemoveAds"), 48, kText, true);
    AddText(*noAds, "Note", {-50, -32}, {320, 50}, Text(world, "Shop/RemoveAdsNote"), 28, kDimText);
    // Unlike the price tag in a pack's row, this pill takes the click itself, because the strip
    // around it has no button.
    Framework::Button* removeAds = AddPill(*noAds, "Price", {kShopRow.x / 2 - 140, 0}, {230, 100}, "", kBuy);
    // The whole strip is handed over, so hiding this one object also hides its icon, texts and
    // price.
    popup->removeAdsGo = &noAds->gameObject();
    popup->removeAdsPrice = CaptionOf(*removeAds);
    CallOnClick(*removeAds, popup, &Velorin::ShopPopup::OnRemoveAdsClick);
    // Gems for an advert, offered beside the packs.
    Framework::Button* free = AddPill(*frame.form, "FreeGems", {0, -size.y / 2 + 110}, {520, 120},
                                      Text(world, "Shop/FreeGems"), kPay);
    CallOnClick(*free, popup, &Velorin::ShopPopup::OnFreeGemsClick);
}

void BuildSalePopup(Engine::GameObject& root) {
    const Vector2 size{900, 1200};
    Frame frame = BuildFrame(root, size);
    auto* popup = root.AddComponent<Velorin::SalePopup>();
    const Engine::World& world = root.world();
    AddText(*frame.form, "Title", {0, size.y / 2 - 100}, {760, 120}, Text(world, "Sale/Title"), 86, kGold,
            true);
    AddCloseButton(frame, size);

    // A bare holder for the badge and its label, so that the bubble list at the end can treat them
    // as one piece.
    RectTransform* discount = Ui::CreateRect("Discount", frame.form, {0.5f, 0.5f}, {0, 300}, {300, 300});
    AddPicture(*discount, "Badge", {0, 0}, {300, 300}, Art::Get("Shop", "SaleBadge"));
    popup->discountLabel =
        AddText(*discount, "Label", {0, 0}, {240, 120}, Text(world, "Sale/Discount"), 50, kText, true);

    RectTransform* pack = Ui::CreateRect("Pack", frame.form, {0.5f, 0.5f}, {0, -10}, {780, 300});
    Ui::AddImage(*pack, Panel({780, 300}, 48, Color::FromBytes(90, 50, 130), Color::FromBytes(40, 20, 70),
                              Color::FromBytes(255, 200, 90)));
    // The same component as in the shop's rows, but built in place and larger, since the sale has
    // a single pack and needs no list.
    auto* item = pack->gameObject().AddComponent<Velorin::ShopItem>();
    auto* buy = pack->gameObject().AddComponent<Framework::Button>();
    item->button = buy;
    item->gemsIcon = AddPicture(*pack, "Icon", {-250, 10}, {250, 250}, Art::Get("Shop", "GemPack_4"));
    item->sprites = PackPictures();
    item->gemsLabel = AddText(*pack, "Gems", {110, 60}, {460, 110}, "", 80, kGold, true);
    // Kept on one line: the strip is 50 high and the text 30, which leaves no room for a second.
    AddText(*pack, "Was", {110, -8}, {460, 50}, Text(world, "Sale/Was"), 30, kDimText)->enableWordWrapping =
        false;
    Framework::Button* price = AddPill(*pack, "Price", {110, -84}, {320, 104}, "", kBuy);
    // As in the shop's row, a tap on the price must reach the button of the whole pack.
    price->gameObject().GetComponent<Engine::Image>()->raycastTarget = false;
    item->priceLabel = CaptionOf(*price);
    popup->shopItem = item;
    PassPointers(*pack);

    RectTransform* timer = Ui::CreateRect("Timer", frame.form, {0.5f, 0.5f}, {0, -260}, {700, 110});
    Ui::AddImage(*timer, Panel({700, 110}, 55, Color::FromBytes(30, 34, 80), Color::FromBytes(20, 22, 56),
                               Color::FromBytes(255, 120, 90)));
    popup->timerLabel =
        AddText(*timer, "Label", {0, 0}, {660, 100}, "", 46, Color::FromBytes(255, 190, 160), true);
    AddText(*frame.form, "Note", {0, -size.y / 2 + 120}, {760, 120}, Text(world, "Sale/Note"), 34, kDimText);

    // Each entry points at a block together with its children, so the blocks must exist by now.
    // The title, the note and the close button are left out and take no part.
    popup->bubbles = {{"Discount", 0.15f, &discount->gameObject()},
                      {"Pack", 0.35f, &pack->gameObject()},
                      {"Timer", 0.3f, &timer->gameObject()}};
}

void BuildBuyOfferPopup(Engine::GameObject& root) {
    const Vector2 size{860, 1120};
    Frame frame = BuildFrame(root, size);
    auto* popup = root.AddComponent<Velorin::BuyOfferPopup>();
    const Engine::World& world = root.world();
    popup->nameLabel = AddText(*frame.form, "Name", {0, size.y / 2 - 90}, {720, 100}, "", 64, kText, true);
    AddCloseButton(frame, size);
    // The list is 290 by 350, 40 more than the cell each way. A selected cell grown by 1.06
    // measures 265 by 328.6 and still fits.
    List cell =
        AddList(*frame.form, "Offer", {0, 200}, {kOfferCell.x + 40, kOfferCell.y + 40}, "OfferItem", true);
    cell.scroll->horizontal = false;  // one cell: nothing to scroll
    popup->items = cell.items;
    // No click is attached here; the popup is given the button itself as well as its caption, both
    // of which depend on the offer.
    popup->actionButton = AddPill(*frame.form, "Action", {0, -60}, {560, 124}, "", kBuy);
    popup->actionLabel = CaptionOf(*popup->actionButton);
    AddText(*frame.form, "Owned", {0, -200}, {720, 60}, Text(world, "Offers/Owned"), 38, kDimText);
    // At 760 wide against cells of 130, five skins at most show whole; the scrolling stays on for
    // longer rows.
    List owned = AddList(*frame.form, "Skins", {0, -330}, {760, 170}, "SkinItem", true);
    popup->skinItems = owned.items;
}

}  // namespace Content::Shop
