// The look of the daily awards: the day between its arrows and a podium of three stands, the winner of
// each place with the place's cup above it.
#include "content/art/art.h"
#include "content/board_looks.h"
#include "content/board_popups.h"
#include "engine/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_factory.h"
#include "engine/world.h"
#include "framework/button.h"
#include "framework/popup_gear.h"
#include "game/online/async_filler.h"
#include "game/online/cloud_filler.h"
#include "game/screens/daily_awards_popup.h"
#include "game/screens/pedestal_item.h"
#include "game/screens/player_view.h"

namespace Content {
namespace {

using namespace Boards;
namespace Ui = Engine::Ui;

constexpr Vector2 kForm{1000, 1440};
// Three cells side by side take 888 of the podium's 940 units, so widening a cell by more than 17
// would no longer fit.
constexpr Vector2 kCell{296, 860};
const RowLook kCellLook{Color(1, 1, 1, 0.04f),
                        Color(1, 1, 1, 0.04f),
                        Color(0.18f, 0.85f, 0.75f, 0.2f),
                        Color(0.2f, 0.9f, 0.8f, 0.26f),
                        {}};

// Builds one place of the podium as two blocks, the stand and what stands on it, both fixed to the
// bottom middle of the cell. The item keeps pointers to both, so they can be fitted to the place's
// height after the build.
void BuildPedestalItem(Engine::GameObject& root) {
    RectTransform* rt = BuildRow(root, kCell, kCellLook,
                                 Panel(static_cast<int>(kCell.x), static_cast<int>(kCell.y), 40,
                                       Color::White(), Color::White(), Color::White()));
    auto* item = root.AddComponent<Velorin::PedestalItem>();
    auto* filler = root.AddComponent<Velorin::AsyncFiller>();
    item->filler = filler;
    SetAwardLooks(*item);
    // The highest stand and the 480 units of OnStand make exactly the cell's 860. A taller first
    // stand needs a taller cell.
    item->standHeights = {380, 310, 260};

    // With its pivot on the bottom edge, the stand grows upward when its height changes and its
    // foot stays in place. The 360 is a starting height, matched by the starting offset of
    // OnStand.
    item->stand = Ui::CreateRect("Stand", rt, {0.5f, 0}, {0, 0}, {kCell.x - 16, 360}, {0.5f, 0});
    Ui::AddImage(*item->stand, Panel(280, 360, 28, Color::FromBytes(96, 120, 230),
                                     Color::FromBytes(40, 48, 120), Color(1, 1, 1, 0.45f)));
    // Fixed to the stand's upper edge, like Result below, so the texts keep their distance from
    // the top at any height. Result ends 225 below that edge, which still fits the lowest stand of
    // 260.
    RectTransform* standTop = Ui::CreateRect("Top", item->stand, {0.5f, 1}, {0, -70}, {kCell.x, 100});
    item->standPlaceLabel = Ui::AddLabel(*standTop, "1", 70, kGold);
    item->standPlaceLabel->bold = true;
    RectTransform* result = Ui::CreateRect("Result", item->stand, {0.5f, 1}, {0, -170}, {kCell.x, 110});
    item->scoreLabel = AddText(*result, "Score", {0, 22}, {kCell.x - 20, 50}, "", 38, kScore, true);
    item->timeLabel = AddText(*result, "Time", {0, -26}, {kCell.x - 20, 40}, "", 28, kDimText);
    item->skinImage = AddPicture(*standTop, "Skin", {90, 0}, {62, 62}, nullptr);

    item->onStand = Ui::CreateRect("OnStand", rt, {0.5f, 0}, {0, 360}, {kCell.x, 480}, {0.5f, 0});
    // Positions from the middle of what stands on the stand (480 high): the cup low, the player above.
    RectTransform* award = Ui::CreateRect("AwardHaze", item->onStand, {0.5f, 0.5f}, {0, -150}, {280, 190});
    item->awardHazeOuter = AddPicture(*award, "Outer", {0, 0}, {280, 190}, Art::Get("Board", "Haze"));
    item->awardHazeInner = AddPicture(*award, "Inner", {0, 0}, {150, 150}, Art::Get("UI", "Glow"));
    item->awardHazeGo = &award->gameObject();
    // Shares its centre with both hazes, which therefore glow around it. It reaches up to -75,
    // while the player's block starts at -50, so the two do not touch.
    item->cupImage = AddPicture(*item->onStand, "Cup", {0, -150}, {150, 150}, nullptr);

    RectTransform* viewRt = Ui::CreateRect("Player", item->onStand, {0.5f, 0.5f}, {0, 80}, {kCell.x, 260});
    auto* view = viewRt->gameObject().AddComponent<Velorin::PlayerView>();
    view->avatarImage = AddPicture(*viewRt, "Avatar", {0, 50}, {128, 128}, nullptr);
    AddPicture(*viewRt, "LevelBadge", {48, 4}, {50, 50}, Art::Get("UI", "Disc"),
               Color::FromBytes(30, 40, 90));
    // Same place and size as the LevelBadge disc, which is added first; move the two together.
    view->levelLabel = AddText(*viewRt, "Level", {48, 4}, {50, 50}, "1", 28, kGold, true);
    view->flagImage = AddPicture(*viewRt, "Flag", {0, -46}, {66, 44}, nullptr);
    view->nicknameLabel = AddText(*viewRt, "Nickname", {0, -98}, {kCell.x - 16, 50}, "", 36, kText, true);
    item->playerView = view;
    item->playerViewGo = &viewRt->gameObject();
    // The signs are centred at 80, like the player's block, so they appear where the player will
    // stand.
    AddConnectionSigns(*filler, *item->onStand, {0, 80}, 0.6f, false);
    PassPointers(*rt);
}

// One CloudFiller loads the whole day for the popup, while each pedestal has an AsyncFiller of its
// own. The large signs here and the small ones on a stand therefore report different loads.
void BuildDailyAwardsPopup(Engine::GameObject& root) {
    Frame frame = BuildFrame(root, kForm);
    auto* popup = root.AddComponent<Velorin::DailyAwardsPopup>();
    auto* filler = root.AddComponent<Velorin::CloudFiller>();
    filler->functionName = "getDailyAwards";
    popup->filler = filler;
    popup->behindButton = frame.behind;
    RectTransform& form = *frame.form;
    Localized(AddText(form, "Title", {0, 610}, {640, 90}, "", 62, kText, true), "DailyAwards/Title");
    popup->backGo = &AddCloseButton(frame, kForm)->gameObject();

    // The arrows end 55 units short of the date pill on either side: the left one spans -385 to
    // -295 and the pill starts at -240.
    popup->leftButton = AddRoundButton(form, "Older", {-340, 500}, 90, Art::Get("Board", "ArrowLeft"));
    popup->dateButton = AddPill(form, "Date", {0, 500}, {480, 100}, "", Color::FromBytes(120, 80, 200));
    // AddPill returns the button, not its label, so the label is looked up by name. This relies on
    // the pill having a child called Caption that carries a Label.
    popup->dateLabel =
        popup->dateButton->transform().Find("Caption")->gameObject().GetComponent<Engine::Label>();
    popup->rightButton = AddRoundButton(form, "Newer", {340, 500}, 90, Art::Get("Board", "ArrowRight"));

    // The list is 10 units higher than a cell and runs from 385 down to -485, between the date
    // row, which ends at 450, and the Ok pill, which starts at -540.
    List podium =
        AddList(form, "Podium", {0, -50}, {940, kCell.y + 10}, "PedestalItem", ListKind::Horizontal);
    popup->items = podium.items;
    podium.scroll->horizontal = false;  // three places fit: nothing to scroll
    popup->emptyGo =
        &Localized(AddText(form, "Empty", {0, -50}, {800, 120}, "", 40, kDimText), "DailyAwards/Empty")
             ->gameObject();
    // Hidden from the start, because it lies over the middle of the podium and would otherwise
    // show before a day has loaded.
    popup->emptyGo->SetActive(false);
    AddConnectionSigns(*filler, form, {0, -30}, 1, true);

    popup->okButton = Localized(AddPill(form, "Ok", {0, -600}, {340, 120}, "", kAccent), "Popups/Ok");
    // The gear takes the button's pointer, so this has to come after okButton is set. The entry
    // ties the button to the Agree result.
    frame.gear->buttons.push_back({"Ok", popup->okButton, Framework::PopupGear::Result::Agree});
}

}  // namespace

// The pedestal's path ends in the PedestalItem name used for the podium list, so the two have to
// be renamed together.
void RegisterDailyAwardsTemplates(Engine::World& world) {
    world.resources().Register("Prefabs/Rows/PedestalItem",
                               Engine::Template{"PedestalItem", true, BuildPedestalItem});
    world.resources().Register("Prefabs/Popups/DailyAwards",
                               Engine::Template{"DailyAwards", true, BuildDailyAwardsPopup});
}

}  // namespace Content
