// The daily awards' podium, the gem calendar and what the in-game UI opens around them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "boards_fixture.h"
#include "engine/log.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "framework/button.h"
#include "framework/items.h"
#include "framework/popup_gear.h"
#include "game/data/balance_data.h"
#include "game/progress/player.h"
#include "game/screens/calendar_item.h"
#include "game/screens/calendar_popup.h"
#include "game/screens/daily_awards_popup.h"
#include "game/screens/daily_prompts.h"
#include "game/screens/pedestal_item.h"

namespace {

using Json = nlohmann::json;
using Result = Framework::PopupGear::Result;
using Stage = Framework::PopupGear::Stage;
using Velorin::CalendarPopup;
using Velorin::DailyAwardsPopup;

// Reads the active flag of the button's own object. The arrow, OK and message checks below rest on
// it.
bool Shown(const Framework::Button* button) {
    return button->gameObject().activeSelf();
}
// Fires the click event directly, with no pointer position or hit test, so what the screen has
// laid over the button plays no part.
void Click(Framework::Button* button) {
    button->Clicked.Invoke(button);
}

// Builds the server's answer to an awards request. The date is passed apart from the offset so
// that a test can make the two disagree. Without a pedestal the key is left out altogether instead
// of holding an empty list. The rows run from 900 points down to 700, which puts "you" second.
std::string Awards(const char* date, int offset, int maxOffset, bool pedestal) {
    Json answer = {{"date", date}, {"offset", offset}, {"maxOffset", maxOffset}};
    if (pedestal)
        answer["pedestal"] = {{{"pid", "a"}, {"s", 900}, {"t", 80}, {"sid", 21}},
                              {{"pid", "you"}, {"s", 800}, {"t", 90}, {"sid", 22}},
                              {{"pid", "c"}, {"s", 700}, {"t", 95}, {"sid", 23}}};
    return answer.dump();
}

class DailyAwardsTest : public ::testing::Test {
protected:
    // Init sends the request, which stays held until Answer is called, so a test can look at the
    // popup while it loads. The 1.2 seconds carry it through its slide to the Presented stage.
    DailyAwardsPopup* Open(int offset, bool forced) {
        auto* popup = boards.Open<DailyAwardsPopup>("DailyAwards");
        popup->Init(offset, forced);
        boards.Seconds(1.2);
        return popup;
    }
    // Answers the newest held request, so a request must have been sent first. The extra second
    // lets the popup take the answer in.
    void Answer(const std::string& json) {
        boards.held.AnswerOk(boards.held.held.size() - 1, json);
        boards.Seconds(1);
    }
    Json LastRequest() const { return Json::parse(boards.held.Last().data); }

    Testing::BoardsWorld boards;
};

// Walks from the newest day to the oldest, answering each request by hand. An arrow shows when
// there is a day to go to on its side: with maxOffset 2, offset 0 has the left one, offset 1 has
// both and offset 2 has the right one.
TEST_F(DailyAwardsTest, YesterdayThenOlderDaysByDateUntilTheOldestWithAwards) {
    DailyAwardsPopup* popup = Open(0, false);
    EXPECT_EQ(boards.held.Last().name, "getDailyAwards");
    EXPECT_EQ(LastRequest(), (Json{{"offset", 0}, {"pid", "you"}}));
    EXPECT_EQ(popup->dateLabel->text, "Yesterday");
    EXPECT_FALSE(Shown(popup->leftButton));
    EXPECT_FALSE(Shown(popup->rightButton));
    Answer(Awards("2024-05-16", 0, 2, true));
    ASSERT_EQ(popup->items->Count(), 3);
    EXPECT_TRUE(Shown(popup->leftButton)) << "older days have awards";
    EXPECT_FALSE(Shown(popup->rightButton)) << "nothing is newer than yesterday";
    // Places follow the order of the answer's rows, so index 1 is the second place. Its "pid" is
    // the one sent in the request, which marks it as the player's own.
    auto* own = dynamic_cast<Velorin::PedestalItem*>(popup->items->GetAt(1));
    EXPECT_TRUE(own->you);
    EXPECT_TRUE(own->button->Selected);
    EXPECT_EQ(own->cupImage->sprite->name, "Cup_Silver");
    EXPECT_EQ(own->stand->sizeDelta().y, 310) << "the second place stands lower";

    // The label and the emptied list are checked before the answer arrives, so both must change in
    // the click itself.
    Click(popup->leftButton);
    EXPECT_EQ(LastRequest()["offset"], 1);
    EXPECT_EQ(popup->dateLabel->text, "15 May 2024") << "offset 1 is two days before today";
    EXPECT_EQ(popup->items->Count(), 0) << "emptied while the day loads";
    Answer(Awards("2024-05-15", 1, 2, true));
    EXPECT_TRUE(Shown(popup->leftButton));
    EXPECT_TRUE(Shown(popup->rightButton));

    Click(popup->leftButton);
    // Offset 2 counted back from 17 May 2024 would be 14 May. The answer's date is far from that
    // on purpose, so the label can match only if it was taken from the answer.
    Answer(Awards("2024-02-29", 2, 2, true));
    EXPECT_EQ(popup->dateLabel->text, "29 February 2024") << "an older day shows the answer's date";
    EXPECT_FALSE(Shown(popup->leftButton)) << "the oldest day with awards";
    EXPECT_TRUE(Shown(popup->rightButton));
    // The left button is hidden by now, so the handler is called directly to test its own limit:
    // offset 2 equals maxOffset and must stay.
    popup->OnLeftButtonClick();
    EXPECT_EQ(popup->offset, 2) << "never past the oldest";
}

// Two kinds of poor answer: one that is valid but has no pedestal, and one without its date. The
// first still updates maxOffset, yet the left arrow stays hidden although 0 is below 5.
TEST_F(DailyAwardsTest, AnAnswerWithoutAPedestalLeavesTheListEmptyAndTheArrowsAsTheyWere) {
    DailyAwardsPopup* popup = Open(0, false);
    Answer(Awards("2024-05-16", 0, 5, false));
    EXPECT_EQ(popup->items->Count(), 0);
    EXPECT_TRUE(popup->emptyGo->activeSelf());
    EXPECT_EQ(popup->maxOffset, 5);
    EXPECT_FALSE(Shown(popup->leftButton));
    EXPECT_FALSE(Shown(popup->rightButton));

    Engine::LogCapture log;
    // Init runs again on the open popup, which starts a new request for offset 1. The label then
    // holds the date worked out from the offset, and an answer that can't be read must not wipe
    // it.
    popup->Init(1, false);
    Answer(R"({"offset": 1, "maxOffset": 3})");
    EXPECT_TRUE(
        log.Contains("[DailyAwardsPopup] The awards answer is unusable: the awards \"date\" is missing"));
    EXPECT_EQ(popup->dateLabel->text, "15 May 2024") << "the expected date stays";
    EXPECT_TRUE(popup->emptyGo->activeSelf());
}

TEST_F(DailyAwardsTest, AForcedPopupAsksForOkAndIgnoresTapsBehindIt) {
    // Finds the gear's entry for the button behind the popup and returns the result a tap there
    // forces. None comes back both for an entry without a forced result and when no entry has that
    // name.
    auto behind = [](DailyAwardsPopup* popup) {
        for (auto& config : popup->Gear->buttons)
            if (config.name == "Behind") return config.forceResult;
        return Result::None;
    };
    DailyAwardsPopup* popup = Open(0, true);
    EXPECT_TRUE(Shown(popup->okButton));
    EXPECT_FALSE(popup->backGo->activeSelf());
    Click(popup->behindButton);
    EXPECT_EQ(popup->Gear->CurrentStage, Stage::Presented) << "a tap behind a forced popup does nothing";
    EXPECT_EQ(behind(popup), Result::None);
    Click(popup->okButton);
    EXPECT_EQ(popup->Gear->CurrentStage, Stage::Unpresenting);
    // The first popup has to finish closing before the same one is opened again below.
    boards.Seconds(1);

    // Opening unforced after a forced showing must bring back the way out: OK hidden, the back
    // object active and a tap behind closing the popup.
    popup = Open(0, false);
    EXPECT_FALSE(Shown(popup->okButton));
    EXPECT_TRUE(popup->backGo->activeSelf());
    Click(popup->behindButton);
    EXPECT_EQ(popup->Gear->CurrentStage, Stage::Unpresenting);
}

TEST_F(DailyAwardsTest, AWinnersPlaceOpensTheProfile) {
    DailyAwardsPopup* popup = Open(0, false);
    Answer(Awards("2024-05-16", 0, 0, true));
    // The capture starts after the answer, so the line it finds comes from the click.
    Engine::LogCapture log;
    auto* first = dynamic_cast<Velorin::PedestalItem*>(popup->items->GetAt(0));
    Click(first->button.Get());
    EXPECT_TRUE(log.Contains("[DailyAwardsPopup] Open profile of a"));
    EXPECT_EQ(popup->Gear->unpresent.to, Framework::PopupGear::Side::Down);
}

class CalendarTest : public ::testing::Test {
protected:
    // Unlike the awards fixture, this steps no time, so a test sees the calendar as Init leaves
    // it, before the slide.
    CalendarPopup* Open(int day) {
        auto* popup = boards.Open<CalendarPopup>("Calendar");
        popup->Init(day);
        return popup;
    }
    int64_t Gems() const { return boards.stage.player->GetData()->gems; }

    // Constructed with false, so each test calls Build itself and can change the balance tree
    // before that.
    Testing::BoardsWorld boards{false};
};

// The last step of the table is 50 - 30 = 20, so the fifth day gives 50 + 20 = 70, then 90 and
// 110. Init takes a day counted from 1, while CountToGive takes an index from 0. The row count
// moves in threes: day 5 still fits in 7 rows, day 6 needs 10.
TEST_F(CalendarTest, AwardsGrowByTheLastStepBeyondTheTable) {
    boards.tree->calendar = {10, 20, 30, 50};
    boards.Build();
    CalendarPopup* popup = Open(1);
    EXPECT_EQ(popup->extra, 20);
    std::vector<int> awards;
    for (int day = 0; day < 7; ++day) awards.push_back(popup->CountToGive(day));
    EXPECT_EQ(awards, (std::vector<int>{10, 20, 30, 50, 70, 90, 110}));
    EXPECT_EQ(CalendarPopup::RowsFor(5), 7);
    EXPECT_EQ(CalendarPopup::RowsFor(6), 10);
    EXPECT_EQ(CalendarPopup::RowsFor(9), 13);
}

TEST_F(CalendarTest, ThePresentedCalendarListsItsDaysAndPaysThePaidOneOnce) {
    boards.Build();
    // The first pair is spelled out to give the list its element type; the second converts to it.
    // The balance is read anew each round because the gems of the first calendar stay with the
    // player.
    for (auto [day, rows] : {std::pair{5, 7}, {9, 13}}) {
        int64_t before = Gems();
        CalendarPopup* popup = Open(day);
        EXPECT_FALSE(Shown(popup->behindButton)) << "no way out behind until the day is paid";
        boards.Seconds(1.5);  // presented: the cells wave in
        ASSERT_EQ(popup->items->Count(), rows) << day;
        for (int i = 0; i < rows; ++i) {
            auto* cell = dynamic_cast<Velorin::CalendarItem*>(popup->items->GetAt(i));
            EXPECT_EQ(cell->dayLabel->text, std::to_string(i + 1));
            // For day 5, cells 0 to 3 are "Prev", cell 4 is selected and cells 5 and 6 are plain.
            EXPECT_EQ(cell->button->Alt(), i < day - 1 ? "Prev" : "") << i;
            EXPECT_EQ(cell->button->Selected, i == day - 1) << i;
        }
        int award = popup->CountToGive(day - 1);
        EXPECT_EQ(dynamic_cast<Velorin::CalendarItem*>(popup->items->GetAt(day - 1))->awardLabel->text,
                  std::to_string(award) + "<sprite=\"Gem\" index=0>");
        boards.Seconds(1);  // the award is paid, then the message shows
        EXPECT_EQ(Gems(), before + award);
        EXPECT_TRUE(Shown(popup->messageButton));
        EXPECT_TRUE(Shown(popup->behindButton));
        boards.Seconds(2.5);  // the message's time: the popup closes by itself
        EXPECT_FALSE(boards.stage.popups->IsGot("Calendar"));
        EXPECT_EQ(Gems(), before + award) << "paid once";
    }
}

// Closing must pay a day that the animation has not paid yet. The balance is read right after
// Close with no time stepped, so the payment has to happen inside the call; three more seconds
// show that nothing pays it again.
TEST_F(CalendarTest, ACalendarClosedBeforeItsFlightStillPaysTheDayOnce) {
    boards.Build();
    CalendarPopup* popup = Open(2);
    popup->Gear->Close(true);  // the back key during the slide
    EXPECT_EQ(Gems(), 15);
    boards.Seconds(3);
    EXPECT_EQ(Gems(), 15);
    EXPECT_TRUE(popup->Paid());
}

TEST_F(CalendarTest, ShowCalendarGrantsTheDayWhenTheCalendarCloses) {
    boards.Build();
    auto* prompts = boards.ui.world.CreateObject("CoreUI")->AddComponent<Velorin::DailyPrompts>();
    std::vector<std::string> messages;
    // This lambda and the completion below hold references to locals, so both must have run before
    // the test body ends.
    prompts->showMessage = [&](const std::string& term) { messages.push_back(term); };
    int completed = 0;
    prompts->ShowCalendar(4, [&] { ++completed; });
    boards.Seconds(0.9);
    EXPECT_FALSE(boards.stage.popups->IsGot("Calendar")) << "it waits a second";
    boards.Seconds(0.2);
    ASSERT_TRUE(boards.stage.popups->IsGot("Calendar"));
    // Long enough for the calendar to slide in, pay, show its message and close by itself, since
    // the grant and the completion come with the close.
    boards.Seconds(6);
    EXPECT_EQ(boards.stage.player->GetData()->grantCombo, 4);
    EXPECT_EQ(Gems(), 30);
    EXPECT_EQ(messages, (std::vector<std::string>{"Enjoy"}));
    EXPECT_EQ(completed, 1);
}

// Each call is one run start, its argument telling whether there is a network. The offline start
// in the middle must not use up the launch's one showing, so the next online start still opens the
// popup.
TEST_F(CalendarTest, TheDailyAwardsOpenByThemselvesOnceALaunchFromTheSecondRunStartOnline) {
    boards.Build();
    auto* prompts = boards.ui.world.CreateObject("CoreUI")->AddComponent<Velorin::DailyPrompts>();
    prompts->OnRunStart(true);
    EXPECT_FALSE(boards.stage.popups->IsGot("DailyAwards")) << "never at the first run start";
    prompts->OnRunStart(false);
    EXPECT_FALSE(boards.stage.popups->IsGot("DailyAwards")) << "not without a network";
    prompts->OnRunStart(true);
    ASSERT_TRUE(boards.stage.popups->IsGot("DailyAwards"));
    auto* awards =
        boards.stage.popups->transform().Find("DailyAwards")->gameObject().GetComponent<DailyAwardsPopup>();
    EXPECT_TRUE(awards->forced);
    EXPECT_EQ(awards->offset, 0);
    EXPECT_EQ(prompts->dailyAwardsShownCounter, -1);
    awards->Gear->Close(true);
    // The closed popup has to be gone first, or the last check could not tell it from a newly
    // opened one.
    boards.Seconds(1);
    prompts->OnRunStart(true);
    EXPECT_FALSE(boards.stage.popups->IsGot("DailyAwards")) << "once a launch";
}

TEST(DailyPromptsTest, TheCupsCheckOpensTheLatestUnseenWinOrYesterdayAfterADay) {
    // Days counted from 1970-01-01.
    const int64_t today = 19860;  // 2024-05-17
    // A null updated stands for a player without a cups record, and an empty offset means that no
    // popup opens.
    struct Case {
        const char* updated;
        const char* selfViewed;
        const char* viewed;
        std::optional<int32_t> offset;
    };
    // A win later than selfViewed and before today opens its own day, at today - updated - 1: for
    // 13 May that is 17 - 13 - 1 = 3. Otherwise yesterday opens, at offset 0, once the last look
    // is two days old.
    const Case cases[] = {
        {"2024-05-16", "2024-05-10", "2024-05-16", 0},  // won yesterday, not seen: yesterday's pedestal
        {"2024-05-13", "", "2024-05-16", 3},            // won four days ago
        {"2024-05-17", "2024-05-01", "2024-05-17", std::nullopt},  // a win dated today is not a past day
        {"2024-05-10", "2024-05-10", "2024-05-16", std::nullopt},  // seen, and looked a day ago
        {"2024-05-10", "2024-05-10", "2024-05-15", 0},             // seen, but two days since the last look
        {nullptr, nullptr, nullptr, 0},                            // nothing known: yesterday's
        {"garbage", "2024-05-10", "2024-05-16", std::nullopt},     // no date counts as the earliest
    };
    for (const Case& c : cases) {
        Velorin::Data::PlayerData record;
        if (c.updated)
            record.dailyCups = Velorin::Data::DailyCupsData{1, 0, 0, c.updated, c.selfViewed, c.viewed};
        EXPECT_EQ(Velorin::DailyPrompts::DailyAwardsOffset(record, today), c.offset)
            << (c.updated ? c.updated : "none") << " " << (c.selfViewed ? c.selfViewed : "");
    }
}

}  // namespace
