// The look of the country boards: a list of flags, codes and numbers of players.
#include "content/art/art.h"
#include "content/board_looks.h"
#include "content/board_popups.h"
#include "engine/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "engine/world.h"
#include "framework/button.h"
#include "game/online/cloud_filler.h"
#include "game/online/countries_popup.h"
#include "game/online/country_item.h"

namespace Content {
namespace {

using namespace Boards;
namespace Ui = Engine::Ui;

constexpr Vector2 kForm{1000, 1440};  // as the other small board popups: one panel serves them all
// A row's columns are centred offsets within 860 units, so a row reaches from -430 to 430. The
// flag takes -398 to -302, the code -270 to -50, the number 160 to 360 and the icon 366 to 414;
// widening one column means moving its neighbours.
constexpr Vector2 kRow{860, 100};
const RowLook kRowLook{
    Color(1, 1, 1, 0.08f), Color(1, 1, 1, 0.08f), Color(1, 1, 1, 0.08f), Color(0.2f, 0.9f, 0.8f, 0.36f), {}};

void BuildCountryItem(Engine::GameObject& root) {
    RectTransform* rt = BuildRow(root, kRow, kRowLook);
    auto* row = root.AddComponent<Velorin::CountryItem>();
    // The flag starts without a sprite and both labels without text. They are reached later
    // through the CountryItem fields set here.
    row->flagImage = AddPicture(*rt, "Flag", {-350, 0}, {96, 64}, nullptr);
    row->nameLabel = AddText(*rt, "Code", {-160, 0}, {220, kRow.y}, "", 42, kText, true);
    row->nameLabel->alignment = Engine::HorizontalAlignment::Left;
    row->sizeLabel = AddText(*rt, "Players", {260, 0}, {200, kRow.y}, "", 38, kScore);
    row->sizeLabel->alignment = Engine::HorizontalAlignment::Right;
    AddPicture(*rt, "PlayersIcon", {390, 0}, {48, 48}, Art::Get("Board", "Me"), kScore);
    PassPointers(*rt);
}

// The popup and its list share one CloudFiller: the popup keeps the pointer, and the connection
// signs are attached to the same filler, so they belong to the request that fills this list.
void BuildCountriesPopup(Engine::GameObject& root) {
    Frame frame = BuildFrame(root, kForm);
    auto* popup = root.AddComponent<Velorin::CountriesPopup>();
    auto* filler = root.AddComponent<Velorin::CloudFiller>();
    filler->functionName = "getCountries";
    popup->filler = filler;
    RectTransform& form = *frame.form;
    Localized(AddText(form, "Title", {0, 630}, {600, 90}, "", 60, kText, true), "Countries/Title");
    AddCloseButton(frame, kForm);
    // The list is 20 units wider than a row. Centred at -60 and 1200 high, it runs from 540 down
    // to -660: 45 below the title's lower edge and 60 above the form's.
    List list = AddList(form, "List", {0, -60}, {kRow.x + 20, 1200}, "CountryItem");
    popup->items = list.items;
    popup->scrollRoller = list.roller;
    AddConnectionSigns(*filler, form, {0, -30}, 1, true);
}

}  // namespace

// The row is registered under a path ending in the same CountryItem name that the popup gives its
// list, so rename both together.
void RegisterCountriesTemplates(Engine::World& world) {
    world.resources().Register("Prefabs/Rows/CountryItem",
                               Engine::Template{"CountryItem", true, BuildCountryItem});
    world.resources().Register("Prefabs/Popups/Countries",
                               Engine::Template{"Countries", true, BuildCountriesPopup});
}

}  // namespace Content
