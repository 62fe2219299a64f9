/*
 * Drives the ratings popup against a backend that holds each call until the test answers it, so
 * the request, the state while waiting and the finished rows can be checked one by one. Opening a
 * tab sends the first request; an answer in JSON then fills the list, which is read back as short
 * strings or row by row. Held calls keep their index after they are answered, so a test can also
 * answer an old one late. Because time passes only when a test runs it, delays and timeouts are
 * exact.
 */
#include "game/online/rating_popup.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "boards_fixture.h"
#include "engine/log.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "framework/button.h"
#include "framework/button_group.h"
#include "framework/items.h"
#include "framework/popup_gear.h"
#include "framework/scroll_roller.h"
#include "game/online/cloud_filler.h"
#include "game/online/countries_popup.h"
#include "game/online/country_item.h"
#include "game/online/rating_item.h"
#include "game/screens/player_view.h"

namespace {

using Json = nlohmann::json;
using Velorin::RatingPopup;
using Stage = Framework::PopupGear::Stage;

// A portion of a board of totalSize leaders "p0", "p1", ... (by place), count of them from begin, with
// the links the backend puts around it.
std::string Portion(int begin, int count, int total, Json player = nullptr) {
    // Places count from 0 and the scores fall with them. Portion(50, 50, 120) gives 52 entries: a
    // null, the leaders p50 to p99 and a null again; Portion(100, 20, 120) has no null at its end
    // because 100 + 20 reaches the total.
    Json list = Json::array();
    if (begin > 0) list.push_back(nullptr);
    for (int i = begin; i < begin + count; ++i)
        list.push_back({{"pid", "p" + std::to_string(i)}, {"s", 10000 - i}, {"t", 60.5}, {"sid", 22}});
    if (begin + count < total) list.push_back(nullptr);
    // endIndex is the last place listed, not one past it: 49 for the first fifty. The portion's
    // number is the first place divided by 50, so callers should begin at a multiple of 50.
    Json answer = {{"beginIndex", begin},
                   {"endIndex", begin + count - 1},
                   {"totalSize", total},
                   {"portion", begin / 50},
                   {"list", list}};
    if (!player.is_null()) answer["player"] = player;
    return answer.dump();
}

// The fixture holds the world with its stage, database and held calls, so each test starts with no
// requests and an empty list. Popups are pooled: the pointer Open returns stays the same when the
// popup is closed and opened again.
class RatingPopupTest : public ::testing::Test {
protected:
    // Takes the popup, opens a tab and lets the slide end.
    RatingPopup* Open(int tab, bool rollMe = false) {
        RatingPopup* popup = boards.Open<RatingPopup>("Rating");
        // Choosing the page sends the request, before the slide is over. It is thus already 1.2 s
        // old when Open returns, which counts towards the popup's timeout.
        popup->SetPage(tab, rollMe);
        boards.Seconds(1.2);
        EXPECT_EQ(popup->Gear->CurrentStage, Stage::Presented);
        return popup;
    }
    Json Request(size_t index) const { return Json::parse(boards.held.held.at(index).data); }
    Json LastRequest() const { return Json::parse(boards.held.Last().data); }
    // The answer to the last call, and frames enough for the rows to wave in.
    void Answer(const std::string& json) {
        // There has to be at least one call: with none, size() - 1 wraps round to a huge index.
        boards.held.AnswerOk(boards.held.held.size() - 1, json);
        boards.Seconds(2);
    }
    // "12:p11" for a leader at place 12, "..." for a link.
    static std::vector<std::string> Rows(RatingPopup* popup) {
        std::vector<std::string> rows;
        for (int i = 0; i < popup->items->Count(); ++i) {
            // The row's index is its place from 0 and is shown plus one. Links are told apart by
            // isNull, since they have no leader to name.
            auto* row = dynamic_cast<Velorin::RatingItem*>(popup->items->GetAt(i));
            rows.push_back(row->isNull ? "..." : std::to_string(row->index + 1) + ":" + row->leader.playerId);
        }
        return rows;
    }
    // Here i is the position in the list, links included: under a link at the top the first leader
    // is row 1.
    static Velorin::RatingItem* Row(RatingPopup* popup, int i) {
        return dynamic_cast<Velorin::RatingItem*>(popup->items->GetAt(i));
    }
    // Raises the button's event directly, so it works for rows scrolled out of view and does not
    // ask whether the button is enabled. Where that matters, the tests use boards.Tap.
    static void Click(Framework::Button* button) { button->Clicked.Invoke(button); }

    Testing::BoardsWorld boards;
};

// Walks through a board of 120 in three portions, down to the end and back. The up and down
// buttons follow what the answer says about the places around it, and both ways of paging, buttons
// and links, are used.
TEST_F(RatingPopupTest, PagingStopsAtTheTopAndTheBottomOfTheBoard) {
    RatingPopup* popup = Open(RatingPopup::GlobalTab);
    EXPECT_EQ(LastRequest(),
              (Json{{"pid", "you"}, {"country", "global"}, {"cloudFairIndex", 3}, {"portion", 0}}));
    Answer(Portion(0, 50, 120));
    std::vector<std::string> rows = Rows(popup);
    // Fifty leaders and the one link after them.
    ASSERT_EQ(rows.size(), 51u);
    EXPECT_EQ(rows.front(), "1:p0");
    EXPECT_EQ(rows[49], "50:p49");
    EXPECT_EQ(rows.back(), "...");
    EXPECT_FALSE(popup->upButton->Interactable()) << "a portion from place 0 has nothing above";
    EXPECT_TRUE(popup->downButton->Interactable());
    for (Framework::Button* b : {popup->upButton, popup->downButton, popup->topButton, popup->meButton})
        EXPECT_TRUE(b->gameObject().activeSelf()) << "shown once presented";

    boards.Tap(*popup->upButton);  // disabled: nothing happens
    EXPECT_EQ(boards.held.held.size(), 1u);
    boards.Tap(*popup->downButton);
    ASSERT_EQ(boards.held.held.size(), 2u);
    EXPECT_EQ(LastRequest()["portion"], 1);
    EXPECT_FALSE(popup->downButton->Interactable()) << "no paging while a portion is on its way";
    Answer(Portion(50, 50, 120));
    rows = Rows(popup);
    EXPECT_EQ(rows.front(), "...");
    EXPECT_EQ(rows[1], "51:p50");
    EXPECT_EQ(rows.back(), "...");
    EXPECT_TRUE(popup->upButton->Interactable());
    EXPECT_TRUE(popup->downButton->Interactable());

    // Row 0 is the link before and rows 1 to 50 are the leaders, so the link after is row 51.
    Click(Row(popup, 51)->button.Get());  // the link after: the next portion
    EXPECT_EQ(LastRequest()["portion"], 2);
    Answer(Portion(100, 20, 120));
    EXPECT_TRUE(popup->upButton->Interactable());
    EXPECT_FALSE(popup->downButton->Interactable()) << "the last leader is listed";
    EXPECT_EQ(Rows(popup).back(), "120:p119");

    Click(Row(popup, 0)->button.Get());  // the link before
    EXPECT_EQ(LastRequest()["portion"], 1);
    // The request for portion 1 has not been answered yet; going to the top still sends its own.
    Click(popup->topButton);
    EXPECT_EQ(LastRequest()["portion"], 0);
}

TEST_F(RatingPopupTest, LinksTakeNoPlaceAndPageTheWayTheyPoint) {
    RatingPopup* popup = Open(RatingPopup::GlobalTab);
    // Places come from beginIndex and the leaders alone: the link in row 0 is not counted, so A in
    // row 1 is at 10 and is shown as 11.
    Answer(R"({"beginIndex": 10, "endIndex": 11, "totalSize": 40,
               "list": [null, {"pid": "A", "s": 5, "t": 1}, {"pid": "B", "s": 4, "t": 1}, null]})");
    EXPECT_EQ(Rows(popup), (std::vector<std::string>{"...", "11:A", "12:B", "..."}));
    EXPECT_TRUE(Row(popup, 0)->ellipsisGo->activeSelf());
    EXPECT_FALSE(Row(popup, 0)->placeGo->activeSelf());
    EXPECT_FALSE(Row(popup, 1)->ellipsisGo->activeSelf());
    // Sets the global board's portion by hand. The link above asks for 3 - 1 = 2, and that becomes
    // the current portion at once, without an answer, so the link below asks for 2 + 1 = 3.
    popup->portions[0] = 3;
    popup->OnNullItemClick(0);
    EXPECT_EQ(LastRequest()["portion"], 2);
    popup->OnNullItemClick(3);
    EXPECT_EQ(LastRequest()["portion"], 3);
}

// Leaves DE at portion 2 and FR at portion 1 and goes back to each. One remembered number for the
// whole tab would send DE to FR's portion.
TEST_F(RatingPopupTest, EachCountryRemembersTheLastPortionShown) {
    RatingPopup* popup = Open(RatingPopup::CountryTab);
    EXPECT_EQ(LastRequest()["country"], "DE");
    EXPECT_TRUE(popup->flagArrowsGo->activeSelf());
    Answer(Portion(0, 50, 400));
    Click(popup->downButton);
    Answer(Portion(50, 50, 400));
    Click(popup->downButton);
    EXPECT_EQ(LastRequest(),
              (Json{{"pid", "you"}, {"country", "DE"}, {"cloudFairIndex", 3}, {"portion", 2}}));
    Answer(Portion(100, 50, 400));

    // Tapping the country tab again opens the countries, largest first, the current one selected.
    auto choose = [&](const char* code) {
        Engine::LogCapture log;
        // The tab is already selected, and choosing it again is what opens the list of countries.
        popup->tabs->Select(RatingPopup::CountryTab);
        EXPECT_TRUE(log.Contains("[Analytics] OpenCountriesPopup"));
        auto* countries =
            dynamic_cast<Velorin::CountriesPopup*>(boards.stage.popups->transform()
                                                       .Find("Countries")
                                                       ->gameObject()
                                                       .GetComponent<Velorin::CountriesPopup>());
        EXPECT_EQ(boards.held.Last().name, "getCountries");
        EXPECT_EQ(LastRequest(), (Json{{"cloudFairIndex", 3}}));
        boards.Seconds(1.2);
        // The sizes come unsorted, 30, 50 and 40, so the order DE, IT, FR checked below is the
        // popup's own work.
        Answer(R"([{"name": "FR", "size": 30}, {"name": "DE", "size": 50}, {"name": "IT", "size": 40}])");
        std::vector<std::string> names;
        int selected = -1;
        Framework::Button* chosen = nullptr;
        for (int i = 0; i < countries->items->Count(); ++i) {
            auto* row = dynamic_cast<Velorin::CountryItem*>(countries->items->GetAt(i));
            names.push_back(row->info.name);
            if (row->button->Selected) selected = i;
            if (row->info.name == code) chosen = row->button.Get();
        }
        EXPECT_EQ(names, (std::vector<std::string>{"DE", "IT", "FR"}));
        // An ASSERT in a lambda leaves only the lambda, not the test; it keeps the next line from
        // using -1 as an index.
        ASSERT_GE(selected, 0);
        EXPECT_EQ(names[selected], popup->country) << "the board shown now is selected";
        ASSERT_TRUE(chosen);
        Click(chosen);
        EXPECT_TRUE(log.Contains(std::string("[Analytics] SelectCountry name=") + code));
        boards.Seconds(1);
    };
    choose("FR");
    EXPECT_EQ(popup->country, "FR");
    EXPECT_EQ(LastRequest()["country"], "FR");
    EXPECT_EQ(LastRequest()["portion"], 0) << "a country seen for the first time starts at the top";
    Answer(Portion(0, 50, 200));
    Click(popup->downButton);
    EXPECT_EQ(LastRequest()["portion"], 1);
    Answer(Portion(50, 50, 200));

    choose("DE");
    EXPECT_EQ(LastRequest()["country"], "DE");
    EXPECT_EQ(LastRequest()["portion"], 2) << "where DE was left";
    Answer(Portion(100, 50, 400));
    choose("FR");
    EXPECT_EQ(LastRequest()["portion"], 1);
}

TEST_F(RatingPopupTest, OpeningWithRollMeLoadsThePlayersPortionAndCentresItsRow) {
    RatingPopup* popup = Open(RatingPopup::GlobalTab, true);
    // Leaving the key out is the way to ask for the player's own portion; portion 0 would mean the
    // top of the board.
    EXPECT_FALSE(LastRequest().contains("portion")) << "the server finds the portion that holds the player";
    // Built by hand because Portion names every leader by place, and this list needs "you" at
    // place 137.
    Json list = Json::array({nullptr});
    for (int i = 100; i < 150; ++i)
        list.push_back({{"pid", i == 137 ? "you" : "p" + std::to_string(i)}, {"s", 10000 - i}, {"t", 3}});
    list.push_back(nullptr);
    Json player = {{"index", 137}, {"portion", 2}, {"leader", {{"pid", "you"}, {"s", 9863}, {"t", 3}}}};
    boards.held.AnswerOk(
        0,
        Json{{"beginIndex", 100}, {"endIndex", 149}, {"totalSize", 900}, {"list", list}, {"player", player}}
            .dump());
    boards.Seconds(2.5);  // the rows wave in, then the list rolls
    // Row 0 is the link and place 100 is row 1, so place 137 is row 1 + 37 = 38.
    EXPECT_EQ(popup->OwnRow(), 38);
    auto* own = Row(popup, 38);
    EXPECT_TRUE(own->you);
    EXPECT_TRUE(own->button->Selected);
    EXPECT_EQ(own->button->Alt(), "You") << "odd rows (1, 3, ...) look \"Even\"";
    EXPECT_EQ(Row(popup, 37)->button->Alt(), "Even");
    EXPECT_EQ(popup->portions[0], 2);
    // The wish to roll is used up once the list has rolled, so later portions are not moved to the
    // player's row.
    EXPECT_FALSE(popup->rollMe);
    // Centred: the row's middle is the viewport's middle, as far as the list can scroll.
    Engine::RectTransform* content = popup->scrollRect->content.Get();
    Engine::RectTransform* viewport = popup->scrollRect->viewport.Get();
    // Rows hang below the top of the content, so their y is negative and is turned round here. The
    // content then has to be moved by that distance less half the viewport's height to bring the
    // row to the middle.
    float rowMiddle = -own->GetComponent<Engine::RectTransform>()->anchoredPosition().y;
    EXPECT_NEAR(content->anchoredPosition().y, rowMiddle - viewport->sizeDelta().y / 2, 4);

    Click(popup->downButton);
    EXPECT_EQ(LastRequest()["portion"], 3) << "paging goes on from the player's portion";
    Answer(Portion(150, 50, 900));
    // Portion 3 holds places 150 to 199, so the player at 137 is not in it.
    EXPECT_EQ(popup->OwnRow(), -1);
    Click(popup->meButton);
    EXPECT_FALSE(LastRequest().contains("portion"))
        << "the own row is not listed: the player's portion again";
    EXPECT_TRUE(popup->rollMe);
}

TEST_F(RatingPopupTest, SeasonArrowsStopAtTheFirstAndTheCurrentSeason) {
    RatingPopup* popup = Open(RatingPopup::CupsTab);
    EXPECT_EQ(popup->VisibleFairIndex(), 3);
    EXPECT_EQ(popup->seasonLabel->text, "Season 3");
    EXPECT_TRUE(popup->leftButton->gameObject().activeSelf());
    EXPECT_FALSE(popup->rightButton->gameObject().activeSelf()) << "the current season is the newest";
    // Two clicks lead from season 3 to 1 while no request has been answered: the season label does
    // not wait for the server.
    Click(popup->leftButton);
    Click(popup->leftButton);
    EXPECT_EQ(popup->seasonLabel->text, "Season 1");
    EXPECT_FALSE(popup->leftButton->gameObject().activeSelf()) << "season 1 is the first";
    EXPECT_TRUE(popup->rightButton->gameObject().activeSelf());
    EXPECT_EQ(LastRequest(),
              (Json{{"pid", "you"}, {"country", "cups"}, {"cloudFairIndex", 1}, {"portion", 0}}));
    // The button is hidden, so the handler is called directly: it has to stop at season 1 by
    // itself, not only by hiding the button.
    popup->OnLeftButtonClick();
    EXPECT_EQ(popup->VisibleFairIndex(), 1);
    Click(popup->rightButton);
    EXPECT_EQ(LastRequest()["cloudFairIndex"], 2);
}

TEST_F(RatingPopupTest, ACupsEntryWithoutTimeShowsItsCupsAndAResultItsResult) {
    RatingPopup* popup = Open(RatingPopup::CupsTab);
    // Whether "t" is present decides how an entry is read. Without it "s" is the number of silver
    // cups, here 0; with it "s" is the score, 4200.
    Answer(R"({"beginIndex": 0, "endIndex": 1, "totalSize": 2,
               "list": [{"pid": "a", "g": 3, "s": 0, "b": 1}, {"pid": "b", "s": 4200, "t": 75.5, "sid": 21}]})");
    auto* cups = Row(popup, 0);
    EXPECT_TRUE(cups->cupsGo->activeSelf());
    EXPECT_FALSE(cups->resultGo->activeSelf());
    EXPECT_EQ(cups->goldLabel->text, "3");
    EXPECT_TRUE(cups->goldIcon->activeSelf());
    EXPECT_FALSE(cups->silverIcon->activeSelf()) << "no silver cup, no silver icon";
    EXPECT_TRUE(cups->bronzeIcon->activeSelf());
    EXPECT_TRUE(cups->awardHazeGo->activeSelf()) << "the first three places wear their haze and cup";
    auto* result = Row(popup, 1);
    EXPECT_FALSE(result->cupsGo->activeSelf());
    EXPECT_TRUE(result->resultGo->activeSelf());
    EXPECT_EQ(result->scoreLabel->text, "<sprite=\"Plasma\" index=0>4200");
    // 75.5 s is one minute and 15.5 s, written with two decimals.
    EXPECT_EQ(result->timeLabel->text, "<sprite=\"Time\" index=0>1:15.50");
}

TEST_F(RatingPopupTest, RowsShowTheLeadersRecordsOnceTheyArrive) {
    // Only "a" has a record. The row of "b" is still listed with its result, but its player view
    // stays hidden.
    boards.database.SetValue("players/a", R"({"n": "Nova", "co": "FR", "a": "2", "ts": 450})");
    RatingPopup* popup = Open(RatingPopup::GlobalTab);
    Answer(
        R"({"beginIndex": 0, "endIndex": 1, "totalSize": 2, "list": [{"pid": "a", "s": 9, "t": 1}, {"pid": "b", "s": 8, "t": 1}]})");
    auto* a = Row(popup, 0);
    EXPECT_TRUE(a->playerViewGo->activeSelf());
    EXPECT_EQ(a->playerView->nicknameLabel->text, "Nova");
    // The steps are taken off one after the other: 450 - 100 - 150 leaves 200, which is less than
    // 220, so two levels are passed and the player is on the third.
    EXPECT_EQ(a->playerView->levelLabel->text, "3") << "450 of 100, 150, 220, ...";
    EXPECT_EQ(a->playerView->flagImage->sprite->name, "FR");
    EXPECT_FALSE(Row(popup, 1)->playerViewGo->activeSelf()) << "no record: no player view";
}

// The popup object outlives its closing, since the pool keeps it. A late answer therefore finds a
// live popup, and that alone must not be enough to let it fill the list.
TEST_F(RatingPopupTest, AnswersThatArriveAfterThePopupClosedTouchNothing) {
    RatingPopup* popup = Open(RatingPopup::GlobalTab);
    popup->Gear->Close(true);
    boards.Seconds(1);
    ASSERT_FALSE(boards.stage.popups->IsGot("Rating"));
    Engine::LogCapture log;
    boards.held.AnswerOk(0, Portion(0, 50, 60));
    boards.Seconds(1);
    EXPECT_EQ(popup->items->Count(), 0);
    EXPECT_FALSE(log.Contains("Succeeded"));

    // Open again: an answer to the old showing's request does not fill the new one.
    RatingPopup* again = Open(RatingPopup::CountryTab);
    // With the same object open once more, neither its address nor its being shown tells the two
    // requests apart; the popup has to know which showing an answer belongs to.
    ASSERT_EQ(again, popup) << "the same instance, back from the pool";
    ASSERT_EQ(boards.held.held.size(), 2u);
    boards.held.AnswerOk(0, Portion(0, 50, 60));
    boards.Seconds(1);
    EXPECT_EQ(again->items->Count(), 0);
    // Three leaders out of three, so there are no links and the list has exactly three rows.
    boards.held.AnswerOk(1, Portion(0, 3, 3));
    boards.Seconds(1);
    EXPECT_EQ(Rows(again), (std::vector<std::string>{"1:p0", "2:p1", "3:p2"}));
}

TEST_F(RatingPopupTest, AServerThatNeverAnswersIsGivenUpAfterFiveSeconds) {
    RatingPopup* popup = Open(RatingPopup::DailyTab);
    EXPECT_TRUE(popup->filler->spinner->activeSelf());
    boards.Seconds(4.5);  // 5.7 s since the request
    EXPECT_TRUE(popup->filler->noConnection);
    EXPECT_FALSE(popup->filler->spinner->activeSelf());
    EXPECT_TRUE(popup->filler->noServerConnectionButton->gameObject().activeSelf());
    EXPECT_TRUE(popup->filler->refreshButton->gameObject().activeSelf());
    EXPECT_EQ(popup->items->Count(), 0);
    // Giving up is final for that request: its answer is ignored even though the popup is still
    // open on the same tab.
    boards.held.AnswerOk(0, Portion(0, 5, 5));
    boards.Seconds(1);
    EXPECT_EQ(popup->items->Count(), 0) << "too late";
    Click(popup->filler->refreshButton.Get());
    EXPECT_EQ(boards.held.held.size(), 2u);
    // The whole request is compared, so the refresh must keep the tab, season and portion.
    EXPECT_EQ(Request(1), Request(0)) << "the refresh asks again for the same";
}

TEST_F(RatingPopupTest, AnUnusableOrEmptyAnswerShowsAnEmptyBoard) {
    RatingPopup* popup = Open(RatingPopup::GlobalTab);
    Engine::LogCapture log;
    // The list is there but endIndex is not. The answer is refused as a whole with a message
    // naming the missing key, and the board is shown as empty.
    Answer(R"({"beginIndex": 0, "list": []})");
    EXPECT_TRUE(
        log.Contains("[RatingPopup] The rating answer is unusable: the portion \"endIndex\" is missing"));
    EXPECT_TRUE(popup->emptyGo->activeSelf());
    EXPECT_EQ(popup->items->Count(), 0);

    Click(popup->topButton);  // at the top already: the list only bounces
    // Asks again directly, as the button above sends nothing when the list is already at the top.
    popup->GetRatingAsync(RatingPopup::GlobalTab);
    // A proper answer for a board with nobody on it: the last place is 0 + 0 - 1 = -1. This must
    // be accepted, and with nothing above or below, both paging buttons are off.
    Answer(R"({"beginIndex": 0, "endIndex": -1, "totalSize": 0, "list": []})");
    EXPECT_TRUE(popup->emptyGo->activeSelf());
    EXPECT_FALSE(popup->upButton->Interactable());
    EXPECT_FALSE(popup->downButton->Interactable());
}

TEST_F(RatingPopupTest, ALeadersRowClosesThePopupDownwardsAndOpensTheProfile) {
    RatingPopup* popup = Open(RatingPopup::GlobalTab);
    Answer(Portion(0, 10, 10));
    Engine::LogCapture log;
    // Ten of ten leaders means no link at the top, so row 7 is p7.
    Click(Row(popup, 7)->button.Get());
    EXPECT_TRUE(log.Contains("[RatingPopup] Open profile of p7"));
    // Checked before a frame is run: the click itself starts the closing, and the side it leaves
    // by is set by then.
    EXPECT_EQ(popup->Gear->CurrentStage, Stage::Unpresenting);
    EXPECT_EQ(popup->Gear->unpresent.to, Framework::PopupGear::Side::Down);
}

}  // namespace
