// The look of the gem calendar: a grid of days, each with its number and its gems; the days already paid
// darker, the day paid now lit, and the message below once the gems have flown.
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
#include "framework/popup_gear.h"
#include "game/screens/calendar_item.h"
#include "game/screens/calendar_popup.h"

namespace Content {
namespace {

using namespace Boards;
namespace Ui = Engine::Ui;

constexpr Vector2 kForm{1000, 1440};
// Four cells across take 840 of the list's 940 units, which leaves 100 for the gaps and margins.
constexpr Vector2 kCell{210, 240};
// Three of the colours are alike, so a cell looks the same in those states; "Prev" is the darker
// face of the days already paid.
const RowLook kCellLook{Color::FromBytes(70, 92, 190),
                        Color::FromBytes(70, 92, 190),
                        Color::FromBytes(70, 92, 190),
                        Color::FromBytes(214, 64, 160),
                        {{"Prev", Color::FromBytes(44, 52, 96)}}};

void BuildCalendarItem(Engine::GameObject& root) {
    // The panel is drawn in white and greys, and its colour comes from kCellLook.
    RectTransform* rt = BuildRow(root, kCell, kCellLook,
                                 Panel(static_cast<int>(kCell.x), static_cast<int>(kCell.y), 36,
                                       Color::White(), Color(0.75f, 0.75f, 0.8f, 1), Color(1, 1, 1, 0.6f)));
    auto* cell = root.AddComponent<Velorin::CalendarItem>();
    Localized(AddText(*rt, "Caption", {0, 84}, {kCell.x, 40}, "", 26, kText), "Calendar/Day");
    cell->dayLabel = AddText(*rt, "Day", {0, 44}, {kCell.x, 56}, "1", 48, kText, true);
    AddPicture(*rt, "Gem", {0, -22}, {86, 86}, Art::Get("Icons", "Gem"));
    cell->awardLabel = AddText(*rt, "Award", {0, -88}, {kCell.x, 50}, "", 36, kGold, true);
    // A cell takes no pointers of its own, so a drag that begins on one can reach the list behind
    // it.
    PassPointers(*rt);
}

void BuildCalendarPopup(Engine::GameObject& root) {
    Frame frame = BuildFrame(root, kForm, false);
    auto* popup = root.AddComponent<Velorin::CalendarPopup>();
    // A way out that opens only once the day is paid and the message shows.
    RectTransform* behind = Ui::CreateStretched("BehindButton", frame.root);
    // The image is invisible but still needed: it gives the button an area that pointers can hit.
    Ui::AddImage(*behind, Art::Get("UI", "White"), Color::Clear());
    // Index 1 draws it over the root's first child and under the later ones. Left last, where it
    // is created, it would lie over the form and take its taps.
    behind->transform().SetSiblingIndex(1);
    popup->behindButton = behind->gameObject().AddComponent<Framework::Button>();
    // With each state clear, a press does not flash a tint across the screen.
    for (auto& state : popup->behindButton->states) state.color = Color::Clear();
    frame.gear->buttons.push_back({"BehindButton", popup->behindButton, Framework::PopupGear::Result::Close});
    RectTransform& form = *frame.form;
    Localized(AddText(form, "Title", {0, 650}, {700, 90}, "", 62, kText, true), "Calendar/Title");
    Localized(AddText(form, "Subtitle", {0, 570}, {860, 60}, "", 34, kDimText), "Calendar/Subtitle");
    List grid = AddList(form, "Days", {0, -20}, {940, 1040}, "CalendarItem", ListKind::Grid, 4, kCell);
    popup->items = grid.items;
    popup->scrollRect = grid.scroll;
    popup->scrollRoller = grid.roller;
    popup->messageButton =
        Localized(AddPill(form, "Message", {0, -620}, {920, 96}, "", kAccent), "Calendar/Message");
    // Starts hidden, and the popup reaches it through messageButton; unlike BehindButton it is not
    // added to the gear's buttons here.
    popup->messageButton->gameObject().SetActive(false);
}

}  // namespace

// The popup's list asks for its row as "CalendarItem", so the row's registered path must keep
// ending in that name.
void RegisterCalendarTemplates(Engine::World& world) {
    world.resources().Register("Prefabs/Rows/CalendarItem",
                               Engine::Template{"CalendarItem", true, BuildCalendarItem});
    world.resources().Register("Prefabs/Popups/Calendar",
                               Engine::Template{"Calendar", true, BuildCalendarPopup});
}

}  // namespace Content
