// The look of the ratings: a tall form with the season selector, four tabs (the world, the country with
// its flag, the cups, today with its countdown), the board's rows and the paging buttons below.
#include <string>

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
#include "framework/button_group.h"
#include "framework/localize.h"
#include "framework/popup_gear.h"
#include "game/online/async_filler.h"
#include "game/online/cloud_filler.h"
#include "game/online/rating_item.h"
#include "game/online/rating_popup.h"
#include "game/screens/player_view.h"

namespace Content {
namespace {

using namespace Boards;
namespace Ui = Engine::Ui;

constexpr Vector2 kForm{1000, 1700};
constexpr Vector2 kRow{920, 104};

// The low alphas, from 0.045 to 0.36, let the form show through the row. The first two are the
// same white at different strengths, the last two are teal.
const RowLook kRowLook{Color(1, 1, 1, 0.09f),
                       Color(1, 1, 1, 0.045f),
                       Color(0.18f, 0.85f, 0.75f, 0.28f),
                       Color(0.2f, 0.9f, 0.8f, 0.36f),
                       {}};

}  // namespace

namespace {

// A row is built with the parts for every kind of entry at once: plain or award haze, place or
// ellipsis, result or cups. Several of them lie on the same spot, so RatingItem gets a pointer to
// each part's object and can switch parts on and off without rebuilding the row.
void BuildRatingItem(Engine::GameObject& root) {
    RectTransform* rt = BuildRow(root, kRow, kRowLook);
    auto* row = root.AddComponent<Velorin::RatingItem>();
    auto* filler = root.AddComponent<Velorin::AsyncFiller>();
    row->filler = filler;

    // The row reaches from -460 to 460, so this puts the place's centre 55 in from the left edge.
    // Both hazes and the number share it and stay concentric.
    const float placeX = -405;
    RectTransform* plain = Ui::CreateRect("PlainHaze", rt, {0.5f, 0.5f}, {placeX, 0}, {74, 74});
    Ui::AddImage(*plain, Art::Get("UI", "Disc"), Color(1, 1, 1, 0.06f))->raycastTarget = false;
    row->plainHazeGo = &plain->gameObject();
    RectTransform* award = Ui::CreateRect("AwardHaze", rt, {0.5f, 0.5f}, {placeX, 0}, {150, 100});
    row->awardHazeOuter = AddPicture(*award, "Outer", {0, 0}, {150, 100}, Art::Get("Board", "Haze"));
    row->awardHazeInner = AddPicture(*award, "Inner", {0, 0}, {78, 78}, Art::Get("UI", "Glow"));
    row->awardHazeGo = &award->gameObject();
    SetAwardLooks(*row);
    // Created after the two hazes so that the number is drawn over them.
    RectTransform* place = Ui::CreateRect("Place", rt, {0.5f, 0.5f}, {placeX, 0}, {90, 80});
    row->placeLabel = Ui::AddLabel(*place, "1", 40, kGold);
    row->placeLabel->bold = true;
    row->placeGo = &place->gameObject();
    row->ellipsisGo = &AddText(*rt, "Ellipsis", {0, 0}, {400, kRow.y},
                               "\xE2\x80\xA2  \xE2\x80\xA2  \xE2\x80\xA2", 44, kDimText)
                           ->gameObject();

    // This holder has the row's own size and centre, as do Result and Cups below, so offsets
    // inside it read as row coordinates: -315 is 145 from the row's left edge.
    RectTransform* viewRt = Ui::CreateRect("Player", rt, {0.5f, 0.5f}, {0, 0}, kRow);
    row->playerView = viewRt->gameObject().AddComponent<Velorin::PlayerView>();
    AddPlayerView(*row->playerView, *viewRt, {-315, 0}, 80, 270, 38);
    row->playerViewGo = &viewRt->gameObject();
    row->cupImage = AddPicture(*rt, "Cup", {128, 0}, {64, 64}, nullptr);

    // Result and Cups take the same right-hand part of the row (the skin is at 196, the first cup
    // at 190), so they are separate objects and would overlap if both were active.
    RectTransform* result = Ui::CreateRect("Result", rt, {0.5f, 0.5f}, {0, 0}, kRow);
    row->skinImage = AddPicture(*result, "Skin", {196, 0}, {62, 62}, nullptr);
    row->scoreLabel = AddText(*result, "Score", {335, 15}, {210, 50}, "", 38, kScore, true);
    // Score and time have the same centre and width, so right alignment makes both end at 335 +
    // 105 = 440, which is 20 inside the row's edge.
    row->scoreLabel->alignment = Engine::HorizontalAlignment::Right;
    row->timeLabel = AddText(*result, "Time", {335, -25}, {210, 36}, "", 27, kDimText);
    row->timeLabel->alignment = Engine::HorizontalAlignment::Right;
    row->resultGo = &result->gameObject();

    RectTransform* cups = Ui::CreateRect("Cups", rt, {0.5f, 0.5f}, {0, 0}, kRow);
    const char* cupNames[] = {"Cup_Gold", "Cup_Silver", "Cup_Bronze"};
    Engine::Label** labels[] = {&row->goldLabel, &row->silverLabel, &row->bronzeLabel};
    // These arrays hold the addresses of the row's fields, and the loop writes through them. Their
    // order must match cupNames, or a count lands beside the wrong cup. The count is a child of
    // its icon, so hiding the icon hides the number too.
    Engine::GameObject** icons[] = {&row->goldIcon, &row->silverIcon, &row->bronzeIcon};
    for (int i = 0; i < 3; ++i) {
        Engine::Image* icon =
            AddPicture(*cups, cupNames[i], {190.0f + i * 92, 0}, {50, 50}, Art::Get("Icons", cupNames[i]));
        RectTransform* iconRt = icon->rectTransform();
        *labels[i] = AddText(*iconRt, "Count", {46, 0}, {52, 50}, "0", 32, kText, true);
        (*labels[i])->alignment = Engine::HorizontalAlignment::Left;
        *icons[i] = &icon->gameObject();
    }
    row->cupsGo = &cups->gameObject();
    AddConnectionSigns(*filler, *rt, {-200, 0}, 0.45f, false);
    PassPointers(*rt);
}

// The index picks the entry in both arrays and the case in the switch, so the arrays must keep the
// order of RatingPopup's tab constants. A fifth tab would need new entries here and its own case,
// as default builds the daily tab.
void BuildTab(Velorin::RatingPopup& popup, RectTransform& tabs, int index, float x) {
    const char* names[] = {"Global", "Country", "Cups", "Daily"};
    const char* captions[] = {"Rating/World", "Rating/Country", "Rating/Cups", "Rating/Daily"};
    RectTransform* tab = Ui::CreateRect(names[index], &tabs, {0.5f, 0.5f}, {x, 0}, {220, 136});
    Ui::AddImage(*tab, Panel(220, 136, 36, Color::FromBytes(90, 110, 210), Color::FromBytes(40, 50, 120),
                             Color(1, 1, 1, 0.45f)));
    auto* button = tab->gameObject().AddComponent<Framework::Button>();
    // The chosen tab grows to 1.06 of its size, about 233 wide. With centres 240 apart it still
    // clears a neighbour of 220 by some 13.
    for (auto& state : button->states) {
        state.color = state.name == "Selected" ? Color::White() : Color(0.62f, 0.68f, 0.85f, 1);
        if (state.name == "Selected") state.scale = {Framework::Button::Scale::Type::Absolute, 1.06f, 0.08f};
    }
    Engine::Label* caption =
        Localized(AddText(*tab, "Caption", {0, -40}, {210, 44}, "", 30, kText, true), captions[index]);
    switch (index) {
        case Velorin::RatingPopup::GlobalTab:
            AddPicture(*tab, "Icon", {0, 18}, {72, 72}, Art::Get("Board", "Globe"));
            break;
        case Velorin::RatingPopup::CountryTab: {
            // No picture yet: the flag depends on the country, so the popup gets the image to fill
            // in later.
            popup.countryIcon = AddPicture(*tab, "Flag", {0, 20}, {84, 56}, nullptr);
            Engine::Image* hint =
                AddPicture(*tab, "FlagArrows", {74, 20}, {34, 34}, Art::Get("Board", "ArrowDown"), kGold);
            popup.flagArrowsGo = &hint->gameObject();
            break;
        }
        case Velorin::RatingPopup::CupsTab:
            AddPicture(*tab, "Icon", {0, 18}, {76, 76}, Art::Get("Icons", "Cup_Gold"));
            break;
        default: {
            // Moved 16 to the left to make room for the badge: the icon ends at 19 and the badge
            // begins at 20.
            AddPicture(*tab, "Icon", {-16, 20}, {70, 70}, Art::Get("Icons", "Time"));
            AddPicture(*tab, "DayBadge", {46, 34}, {52, 52}, Art::Get("UI", "Disc"),
                       Color::FromBytes(232, 80, 110));
            popup.dayLabel = AddText(*tab, "Day", {46, 34}, {52, 52}, "1", 28, kText, true);
            // The countdown takes the caption's place: its term must not write over it.
            caption->GetComponent<Framework::Localize>()->SetEnabled(false);
            // Switching Localize off does not take back a text it has already written, so the
            // caption is emptied as well.
            caption->text = "";
            popup.countdownLabel = AddText(*tab, "Countdown", {0, -40}, {210, 44}, "", 28, kText, true);
            break;
        }
    }
}

void BuildRatingPopup(Engine::GameObject& root) {
    Frame frame = BuildFrame(root, kForm);
    auto* popup = root.AddComponent<Velorin::RatingPopup>();
    auto* filler = root.AddComponent<Velorin::CloudFiller>();
    filler->functionName = "getRating";
    popup->filler = filler;
    RectTransform& form = *frame.form;

    Localized(AddText(form, "Title", {0, 770}, {600, 90}, "", 64, kText, true), "Rating/Title");
    AddCloseButton(frame, kForm);

    popup->leftButton = AddRoundButton(form, "SeasonLeft", {-250, 672}, 84, Art::Get("Board", "ArrowLeft"));
    popup->seasonButton = AddPill(form, "Season", {0, 672}, {360, 88}, "", Color::FromBytes(120, 80, 200));
    // The pill hands back its button, not its label, so the label is found by the child's name.
    // This relies on AddPill calling that child "Caption"; the result is used unchecked.
    popup->seasonLabel =
        popup->seasonButton->transform().Find("Caption")->gameObject().GetComponent<Engine::Label>();
    popup->rightButton = AddRoundButton(form, "SeasonRight", {250, 672}, 84, Art::Get("Board", "ArrowRight"));

    RectTransform* tabs = Ui::CreateRect("Tabs", &form, {0.5f, 0.5f}, {0, 548}, {960, 150});
    // The centres fall at -360, -120, 120 and 360. Start and step are worked out for four tabs, so
    // another kTabs would leave the strip off centre.
    for (int i = 0; i < Velorin::RatingPopup::kTabs; ++i) BuildTab(*popup, *tabs, i, -360.0f + 240 * i);
    popup->tabs = tabs->gameObject().AddComponent<Framework::ButtonGroup>();

    // The list spans -623 to 467, between the tabs, whose lower edge is at 480, and the paging
    // buttons, whose upper edge is at -668. Change its height and centre together.
    List list = AddList(form, "List", {0, -78}, {kRow.x + 20, 1090}, "RatingItem");
    popup->items = list.items;
    popup->scrollRect = list.scroll;
    popup->scrollRoller = list.roller;
    popup->emptyGo = &Localized(AddText(form, "Empty", {0, -60}, {800, 120}, "", 40, kDimText), "Rating/Empty")
                          ->gameObject();
    // Hidden from the start, so an empty board is not announced before there is an answer.
    popup->emptyGo->SetActive(false);
    AddConnectionSigns(*filler, form, {0, -40}, 1, true);

    const float barY = -720;
    popup->topButton = AddRoundButton(form, "Top", {-390, barY}, 104, Art::Get("Board", "Top"));
    popup->upButton = AddRoundButton(form, "Up", {-260, barY}, 104, Art::Get("Board", "ArrowUp"));
    popup->downButton = AddRoundButton(form, "Down", {-130, barY}, 104, Art::Get("Board", "ArrowDown"));
    popup->meButton =
        AddRoundButton(form, "Me", {0, barY}, 104, Art::Get("Board", "Me"), Color::FromBytes(30, 150, 140));
    // It reaches from 140 to 440, to the right of the four round buttons, which end at 52. It
    // starts hidden, and the popup holds the pointer to bring it out.
    popup->dailyAwardsButton = Localized(
        AddPill(form, "DailyAwards", {290, barY}, {300, 100}, "", Color::FromBytes(210, 140, 40), Art::Get("Icons", "Cup_Gold")),
        "Rating/Awards");
    popup->dailyAwardsButton->gameObject().SetActive(false);
}

}  // namespace

// The templates are found by these path strings, and the popup's list asks for its rows as
// "RatingItem", so a rename has to be made in both places.
void RegisterRatingTemplates(Engine::World& world) {
    world.resources().Register("Prefabs/Rows/RatingItem",
                               Engine::Template{"RatingItem", true, BuildRatingItem});
    world.resources().Register("Prefabs/Popups/Rating", Engine::Template{"Rating", true, BuildRatingPopup});
}

}  // namespace Content
