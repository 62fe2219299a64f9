// The board popups against the real backend core in this process: what the rows show is checked against
// a brute-force model of each board (ties included), while players move between two page requests.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <tuple>

#include "boards_fixture.h"
#include "framework/button.h"
#include "framework/button_group.h"
#include "framework/items.h"
#include "framework/popup_gear.h"
#include "game/online/countries_popup.h"
#include "game/online/country_item.h"
#include "game/online/rating_item.h"
#include "game/online/rating_popup.h"
#include "game/screens/daily_awards_popup.h"
#include "game/screens/pedestal_item.h"
#include "server/backend.h"
#include "tests/support/test_support.h"

namespace {

using Json = nlohmann::json;
using Velorin::RatingPopup;

// Small enough to give several pages, and no divisor of 40: forty entries make five portions of 7
// and a last one of 5.
constexpr int kPortion = 7;

struct Entry {
    std::string uid;
    int64_t score;
    double time;
};

// The order of every board: the higher score, then the shorter time, then the account id byte by byte.
bool Before(const Entry& a, const Entry& b) {
    // The scores are swapped between the two sides, so a higher score comes first, while time and
    // id stay ascending. With equal scores, a time of 50 goes before one of 60.
    return std::tie(b.score, a.time, a.uid) < std::tie(a.score, b.time, b.uid);
}

// Runs the popups on a real backend with a database in a temporary folder, and keeps a sorted list
// per board beside it. Push changes both, and ExpectPortion compares the rows on the screen with
// the list.
class BoardsBackendTest : public ::testing::Test {
protected:
    // The stage is held back with false because Build copies the functions pointer into the cloud;
    // the backend's functions have to be in place before that.
    BoardsBackendTest() : dir(Testing::TempDir("boards_backend")), boards(false) {
        clock.Set(Testing::BoardsWorld::kNowMillis);
        Server::BackendOptions options;
        options.databasePath = (dir / "backend.db").string();
        // The backend gets a pointer to the clock, so a later Set moves the day it works with. The
        // clock is declared before the backend and thus outlives it.
        options.clock = &clock;
        options.portionSize = kPortion;
        std::string error;
        backend = Server::Backend::Open(options, error);
        EXPECT_TRUE(backend) << error;
        functions = std::make_unique<Content::BackendFunctions>(*backend, boards.ui.world.mainThread(),
                                                                Testing::BoardsWorld::kOwnId);
        boards.functions = functions.get();
        boards.Build();
    }
    ~BoardsBackendTest() override { std::filesystem::remove_all(dir); }

    // A best result on a board (a worse one leaves the entry as it is, as on the server), in the model too.
    void Push(const Entry& e, const std::string& board = "global", const std::string& country = "DE") {
        // The board's name travels in the country field, also for "global" and "daily", while the
        // player's own country has a field of its own. The cloudFairIndex equals the one the
        // fixture puts in the balance.
        Json data = {{"player", {{"pid", e.uid}, {"s", e.score}, {"t", e.time}, {"sid", 21}}},
                     {"country", board},
                     {"cloudFairIndex", 3},
                     {"playerCountry", country}};
        Server::Reply reply = backend->Call(Server::Identity::Player(e.uid), "pushPlayer", data.dump());
        ASSERT_TRUE(reply.ok()) << reply.message;
        std::vector<Entry>& model = models[board];
        // An account has one entry per board, replaced only by a better result: u3 with 990 points
        // in 50 stays when 500 points in 10 arrive.
        auto it = std::find_if(model.begin(), model.end(), [&](const Entry& m) { return m.uid == e.uid; });
        if (it == model.end())
            model.push_back(e);
        else if (Before(e, *it))
            *it = e;
        // Sorted after each push, so that an index in the model is the place on the board.
        std::sort(model.begin(), model.end(), Before);
    }
    // Forty players: scores in threes and times in pairs, so ties are decided by time and then by id
    // ("u10" before "u2").
    void Seed(const std::string& board = "global") {
        // Numbers 9 to 11 show all three rules: each scores 970, u9 and u11 take 50 and u10 takes
        // 60, so the order is u11, u9, u10.
        for (int i = 0; i < 40; ++i)
            Push({"u" + std::to_string(i), 1000 - (i / 3) * 10, i % 2 ? 50.0 : 60.0}, board);
    }

    RatingPopup* Open(int tab, bool rollMe = false) {
        RatingPopup* popup = boards.Open<RatingPopup>("Rating");
        popup->SetPage(tab, rollMe);
        boards.Seconds(2);
        return popup;
    }
    void Settle() { boards.Seconds(1); }
    // What the rows show: (place, id) of each leader; links are counted apart.
    struct Shown {
        std::vector<std::pair<int, std::string>> leaders;
        bool before = false, after = false;
    };
    // A null row is a link to a neighbouring portion: in the first position it leads to the one
    // before, anywhere else to the one after.
    static Shown Rows(RatingPopup* popup) {
        Shown shown;
        for (int i = 0; i < popup->items->Count(); ++i) {
            auto* row = dynamic_cast<Velorin::RatingItem*>(popup->items->GetAt(i));
            if (!row->isNull)
                shown.leaders.push_back({row->index, row->leader.playerId});
            else if (i == 0)
                shown.before = true;
            else
                shown.after = true;
        }
        return shown;
    }
    // The model's window of a portion.
    std::vector<std::pair<int, std::string>> Window(const std::string& board, int portion) {
        const std::vector<Entry>& model = models[board];
        std::vector<std::pair<int, std::string>> window;
        // The last portion is cut at the end of the board: with 40 entries, portion 5 takes 35 to
        // 39 and not up to 41. A portion past the end gives an empty window.
        for (int i = portion * kPortion; i < std::min<int>(model.size(), (portion + 1) * kPortion); ++i)
            window.push_back({i, model[i].uid});
        return window;
    }
    void ExpectPortion(RatingPopup* popup, const std::string& board, int portion) {
        Shown shown = Rows(popup);
        EXPECT_EQ(shown.leaders, Window(board, portion)) << "portion " << portion;
        // Both 40 and 41 entries give 5 as the last portion, and the five of FR give 0. For an
        // empty board -1 / 7 truncates to 0, so neither link is expected.
        int last = (static_cast<int>(models[board].size()) - 1) / kPortion;
        EXPECT_EQ(shown.before, portion > 0);
        EXPECT_EQ(shown.after, portion < last);
        EXPECT_EQ(popup->upButton->Interactable(), portion > 0);
        EXPECT_EQ(popup->downButton->Interactable(), portion < last);
    }
    // Fires the button's handlers directly, with no touch on the screen; Tap goes through the
    // screen instead, which is what the check of a disabled button needs.
    static void Click(Framework::Button* button) { button->Clicked.Invoke(button); }

    std::filesystem::path dir;
    Server::ManualClock clock;
    std::unique_ptr<Server::Backend> backend;
    std::unique_ptr<Content::BackendFunctions> functions;
    Testing::BoardsWorld boards;
    std::map<std::string, std::vector<Entry>> models;
};

TEST_F(BoardsBackendTest, PagingDownAndUpShowsEveryPortionOfTheBoardInOrder) {
    Seed();
    RatingPopup* popup = Open(RatingPopup::GlobalTab);
    std::vector<std::string> seen;
    for (int portion = 0; portion < 6; ++portion) {
        ExpectPortion(popup, "global", portion);
        for (auto& [place, uid] : Rows(popup).leaders) seen.push_back(uid);
        if (portion < 5) {
            Click(popup->downButton);
            Settle();
        }
    }
    // The count alone would miss a leader shown twice in place of another; together with the set's
    // size it rules that out.
    EXPECT_EQ(seen.size(), 40u) << "every leader once, none twice";
    EXPECT_EQ(std::set<std::string>(seen.begin(), seen.end()).size(), 40u);
    boards.Tap(*popup->downButton);  // disabled at the end: a tap changes nothing
    EXPECT_EQ(popup->portions[0], 5);
    ExpectPortion(popup, "global", 5);
    for (int portion = 4; portion >= 0; --portion) {
        // The first row is a link only while there is a portion before, so this is checked before
        // its button is used.
        ASSERT_TRUE(Rows(popup).before);
        Click(dynamic_cast<Velorin::RatingItem*>(popup->items->GetAt(0))->button.Get());  // the link before
        Settle();
        ExpectPortion(popup, "global", portion);
    }
}

TEST_F(BoardsBackendTest, APlayerMovingBetweenTwoPageRequestsIsShownWhereTheBoardHasItNow) {
    Seed();
    RatingPopup* popup = Open(RatingPopup::GlobalTab);
    Click(popup->downButton);
    Settle();
    ExpectPortion(popup, "global", 1);
    // The jump moves those who were ahead of u35 one place down, so the leader who closed portion
    // 1 at place 13 must now open portion 2 at place 14.
    Push({"u35", 2000, 10});  // from place 36 to the top
    Push({"u3", 500, 10});    // a worse run: the entry stays
    Click(popup->downButton);
    Settle();
    ExpectPortion(popup, "global", 2);
    // With u35 on top and the three scores of 1000 behind, 995 points land at place 4, within the
    // portion asked for next.
    Push({"late", 995, 1});  // a new player pushes everyone below it one place down
    Click(popup->topButton);
    Settle();
    ExpectPortion(popup, "global", 0);
    EXPECT_EQ(Rows(popup).leaders.front(), (std::pair<int, std::string>{0, "u35"}));

    // A portion asked past the end of the board gets the last one, and paging goes on from there.
    popup->portions[0] = 99;
    popup->GetRatingAsync(RatingPopup::GlobalTab);
    Settle();
    // The popup has to take over the portion it was given: from 5 the up button leads to 4, while
    // from a kept 99 it would ask for 98.
    EXPECT_EQ(popup->portions[0], 5);
    ExpectPortion(popup, "global", 5);
    Click(popup->upButton);
    Settle();
    ExpectPortion(popup, "global", 4);
}

TEST_F(BoardsBackendTest, TheOwnEntryIsFoundInItsPortionOnEveryBoard) {
    Seed();
    // Eighteen seeded players score 950 or more and the next three 940, so the own entry is at
    // place 18 on both boards, in portion 18 / 7 = 2.
    Push({"you", 945, 55});
    Seed("DE");
    Push({"you", 945, 55}, "DE");
    for (int i = 0; i < 5; ++i) Push({"fr" + std::to_string(i), 900 + i, 30}, "FR", "FR");

    for (auto [tab, board] : {std::pair{RatingPopup::GlobalTab, "global"}, {RatingPopup::CountryTab, "DE"}}) {
        RatingPopup* popup = Open(tab, true);
        auto& model = models[board];
        int place = static_cast<int>(
            std::find_if(model.begin(), model.end(), [](auto& e) { return e.uid == "you"; }) - model.begin());
        EXPECT_EQ(popup->portions[tab], place / kPortion) << board;
        ExpectPortion(popup, board, place / kPortion);
        // A row's position is not its place, as the link before takes the first row; a negative
        // result would mean that the own entry is not among the rows.
        ASSERT_GE(popup->OwnRow(), 0) << board;
        auto* own = dynamic_cast<Velorin::RatingItem*>(popup->items->GetAt(popup->OwnRow()));
        EXPECT_EQ(own->index, place);
        EXPECT_TRUE(own->button->Selected);
        popup->Gear->Close(true);
        boards.Seconds(1);
    }

    // The countries: the season's country boards, largest first; choosing one shows its board.
    RatingPopup* popup = Open(RatingPopup::CountryTab);
    // The country tab is already open here; selecting it again brings up the list of countries.
    popup->tabs->Select(RatingPopup::CountryTab);
    boards.Seconds(3);
    auto* countries = boards.stage.popups->transform()
                          .Find("Countries")
                          ->gameObject()
                          .GetComponent<Velorin::CountriesPopup>();
    // Only DE and FR are listed, though the global board has entries too. DE counts its forty
    // seeded players and "you", which makes 41.
    ASSERT_EQ(countries->items->Count(), 2);
    auto* fr = dynamic_cast<Velorin::CountryItem*>(countries->items->GetAt(1));
    EXPECT_EQ(dynamic_cast<Velorin::CountryItem*>(countries->items->GetAt(0))->info.size, 41);
    EXPECT_EQ(fr->info.name, "FR");
    EXPECT_EQ(fr->info.size, 5);
    Click(fr->button.Get());
    boards.Seconds(1.5);
    ExpectPortion(popup, "FR", 0);
}

TEST_F(BoardsBackendTest, YesterdaysPedestalHoldsTheTopThreeOfYesterdaysBoard) {
    // The results are pushed with the server's clock 86,400,000 ms, one day, back; the clock then
    // returns before the popup asks for the awards.
    clock.Set(Testing::BoardsWorld::kNowMillis - 86'400'000);
    // The scores repeat after three, so d2 and d5 both have 200 and the times of 22 and 25 decide.
    // Behind "you" with 250 the pedestal holds d2, then d5.
    for (int i = 0; i < 6; ++i) Push({"d" + std::to_string(i), 100 + (i % 3) * 50, 20.0 + i}, "daily");
    Push({"you", 250, 5}, "daily");
    clock.Set(Testing::BoardsWorld::kNowMillis);
    auto* awards = boards.Open<Velorin::DailyAwardsPopup>("DailyAwards");
    awards->Init(0, false);
    boards.Seconds(2.5);
    ASSERT_EQ(awards->items->Count(), 3);
    const std::vector<Entry>& model = models["daily"];
    for (int place = 0; place < 3; ++place) {
        auto* item = dynamic_cast<Velorin::PedestalItem*>(awards->items->GetAt(place));
        EXPECT_EQ(item->leader.playerId, model[place].uid) << place;
        EXPECT_EQ(item->leader.score, model[place].score);
        EXPECT_EQ(item->index, place);
    }
    EXPECT_TRUE(dynamic_cast<Velorin::PedestalItem*>(awards->items->GetAt(0))->you);
    EXPECT_EQ(awards->maxOffset, 0);
    EXPECT_FALSE(awards->leftButton->gameObject().activeSelf());
}

}  // namespace
