/*
 * Checks how the answers of the online ratings are read and how dates and times are turned into
 * text. A reader returns an empty value and fills report.error when the answer as a whole is
 * unusable; smaller damage is noted in report.skipped and the rest is kept. The tests hand in raw
 * JSON and look at both the value and the report, which a test resets where earlier notes would
 * spoil a count. Country codes, dates and durations are checked without any JSON.
 */
#include "game/online/rating_data.h"

#include <gtest/gtest.h>

#include "game/online/board_texts.h"
#include "game/online/utc_date.h"

namespace {

using namespace Velorin::Data;
using Kind = LeaderboardPortion::Entry::Kind;

// The indices count leaders and not list entries: 50 to 51 covers two leaders although the list
// has four entries. The nulls at both ends are links, so "a" is at index 50 and "b" at 51, which
// matches the index in the player's record.
TEST(RatingDataTest, APortionKeepsItsLinksAndTheOrderOfItsLeaders) {
    ReadReport report;
    auto portion = ReadLeaderboardPortion(
        R"({"beginIndex": 50, "endIndex": 51, "totalSize": 120, "portion": 1, "portionSize": 50,
            "list": [null, {"pid": "a", "s": 900, "t": 61.25, "sid": 23}, {"pid": "b", "s": 800}, null],
            "player": {"index": 51, "portion": 1, "leader": {"pid": "b", "s": 800, "t": 70}}})",
        report);
    ASSERT_TRUE(portion) << report.error;
    EXPECT_TRUE(report.skipped.empty());
    EXPECT_EQ(portion->beginIndex, 50);
    EXPECT_EQ(portion->endIndex, 51);
    EXPECT_EQ(portion->totalSize, 120);
    EXPECT_EQ(portion->portion, 1);
    ASSERT_EQ(portion->list.size(), 4u);
    EXPECT_EQ(portion->list[0].kind, Kind::Link);
    EXPECT_EQ(portion->list[1].kind, Kind::Leader);
    EXPECT_EQ(portion->list[1].leader.playerId, "a");
    EXPECT_EQ(portion->list[1].leader.score, 900);
    EXPECT_DOUBLE_EQ(portion->list[1].leader.time, 61.25);
    EXPECT_EQ(portion->list[1].leader.skinId, 23);
    EXPECT_EQ(portion->list[2].leader.time, 0) << "a missing time reads as none";
    EXPECT_EQ(portion->list[3].kind, Kind::Link);
    ASSERT_TRUE(portion->player);
    EXPECT_EQ(portion->player->index, 51);
    EXPECT_EQ(portion->player->leader.playerId, "b");

    // The same reader serves the board of cups. "portion" and "player" are optional and stay empty
    // when absent, and the fields of a leader depend on the board.
    auto cups = ReadLeaderboardPortion(R"({"beginIndex": 0, "endIndex": 0, "totalSize": 1,
                                           "list": [{"pid": "c", "g": 4, "s": 2, "b": 1}]})",
                                       report);
    ASSERT_TRUE(cups);
    EXPECT_EQ(cups->list[0].leader.gold, 4);
    EXPECT_EQ(cups->list[0].leader.score, 2) << "silver cups travel as \"s\"";
    EXPECT_EQ(cups->list[0].leader.bronze, 1);
    EXPECT_FALSE(cups->portion);
    EXPECT_FALSE(cups->player);
}

// Each row breaks one thing and names a part of the expected message, so the wording around it may
// change. Numbers are not converted: a text, a fraction and a negative value are all refused, and
// 4294967296 is 2^32, one more than 32 bits can hold.
TEST(RatingDataTest, AnswersThatAreNoPortionSayWhy) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "not JSON"},
        {"[1, 2]", "not an object"},
        {R"({"endIndex": 1, "totalSize": 2, "list": []})", "\"beginIndex\" is missing"},
        {R"({"beginIndex": "0", "endIndex": 1, "totalSize": 2, "list": []})",
         "\"beginIndex\" is not a whole number"},
        {R"({"beginIndex": 0.5, "endIndex": 1, "totalSize": 2, "list": []})",
         "\"beginIndex\" is not a whole number"},
        {R"({"beginIndex": -1, "endIndex": 1, "totalSize": 2, "list": []})",
         "\"beginIndex\" is not a whole number"},
        {R"({"beginIndex": 0, "endIndex": 1, "totalSize": 4294967296, "list": []})", "\"totalSize\""},
        {R"({"beginIndex": 0, "endIndex": 1, "totalSize": 2})", "\"list\" is missing"},
        {R"({"beginIndex": 0, "endIndex": 1, "totalSize": 2, "list": {}})", "\"list\" is not a list"},
        {R"({"beginIndex": 5, "endIndex": 2, "totalSize": 9, "list": []})", "ends before it begins"},
    };
    for (auto [json, why] : cases) {
        ReadReport report;
        EXPECT_FALSE(ReadLeaderboardPortion(json, report)) << json;
        EXPECT_NE(report.error.find(why), std::string::npos) << json << " -> " << report.error;
    }
}

// Entries are numbered from 0 in the report. Dropping the two broken ones would move "d" from
// index 3 to 1 and show a wrong place, so they remain as Broken. The third note is for the player
// record, whose index is a text.
TEST(RatingDataTest, ABrokenEntryIsLeftOutButKeepsItsPlace) {
    ReadReport report;
    auto portion = ReadLeaderboardPortion(
        R"({"beginIndex": 0, "endIndex": 3, "totalSize": 4,
            "list": [{"pid": "a", "s": 9}, {"s": 8}, {"pid": "c", "s": "7"}, {"pid": "d", "s": 6}],
            "player": {"index": "x"}})",
        report);
    ASSERT_TRUE(portion) << report.error;
    ASSERT_EQ(portion->list.size(), 4u);
    EXPECT_EQ(portion->list[0].kind, Kind::Leader);
    EXPECT_EQ(portion->list[1].kind, Kind::Broken);
    EXPECT_EQ(portion->list[2].kind, Kind::Broken);
    EXPECT_EQ(portion->list[3].leader.playerId, "d");
    EXPECT_FALSE(portion->player) << "a player record that does not read is left out";
    ASSERT_EQ(report.skipped.size(), 3u);
    EXPECT_NE(report.skipped[0].find("entry 1 \"pid\" is missing"), std::string::npos) << report.skipped[0];
    EXPECT_NE(report.skipped[1].find("entry 2 \"s\""), std::string::npos) << report.skipped[1];
}

TEST(RatingDataTest, CountriesAndAwardsReadStrictly) {
    ReadReport report;
    // Three of the five entries are refused: the lower-case code, the one without a size and the
    // bare number. The order of the other two is kept.
    auto countries = ReadCountries(R"([{"name": "DE", "size": 12}, {"name": "de", "size": 3}, {"name": "FR"},
                                        {"name": "International", "size": 1}, 7])",
                                   report);
    ASSERT_TRUE(countries);
    ASSERT_EQ(countries->size(), 2u);
    EXPECT_EQ((*countries)[0].name, "DE");
    EXPECT_EQ((*countries)[1].name, "International");
    EXPECT_EQ(report.skipped.size(), 3u);
    // An object in place of the list fails the whole answer instead of being skipped.
    EXPECT_FALSE(ReadCountries(R"({"name": "DE"})", report));

    // A fresh report, so that the notes on the countries do not mix with those on the awards.
    report = {};
    auto day = ReadDailyAwards(R"({"date": "2024-05-17", "offset": 2, "maxOffset": 9})", report);
    ASSERT_TRUE(day) << report.error;
    EXPECT_EQ(day->date, "2024-05-17");
    EXPECT_EQ(day->maxOffset, 9);
    EXPECT_FALSE(day->pedestal) << "a day without awards has no pedestal";
    auto won = ReadDailyAwards(R"({"date": "2024-05-17", "offset": 0, "maxOffset": 0,
                                   "pedestal": [{"pid": "a", "s": 30, "t": 2.5, "sid": 22}, {"pid": "b", "s": 20}]})",
                               report);
    ASSERT_TRUE(won);
    ASSERT_EQ(won->pedestal->size(), 2u);
    EXPECT_EQ((*won->pedestal)[1].playerId, "b");
    // A place that does not read would hand the next winner its cup: the pedestal goes.
    report = {};
    // Neither entry is complete, yet there is a single note, because the pedestal is dropped as a
    // whole. The date "x" passes: this reader takes it as text and does not parse it.
    auto broken = ReadDailyAwards(
        R"({"date": "x", "offset": 0, "maxOffset": 0, "pedestal": [{"s": 3}, {"pid": "b"}]})", report);
    ASSERT_TRUE(broken);
    EXPECT_FALSE(broken->pedestal);
    EXPECT_EQ(report.skipped.size(), 1u);
    EXPECT_FALSE(ReadDailyAwards(R"({"date": "2024-05-17", "offset": 0})", report));
    EXPECT_NE(report.error.find("\"maxOffset\" is missing"), std::string::npos) << report.error;

    auto leader =
        ReadLeaderData(R"({"pid": "p", "co": "NO", "n": "Nova", "s": 10, "t": 3.5, "pv": 2})", report);
    ASSERT_TRUE(leader);
    EXPECT_EQ(leader->nickname, "Nova");
    EXPECT_EQ(leader->profileViews, 2);
    // A number is not turned into a text, just as a text is not turned into a number above.
    EXPECT_FALSE(ReadLeaderData(R"({"pid": 5})", report));
}

TEST(RatingDataTest, CountryBoardsDatesAndTimesAsTheScreensShowThem) {
    // Accepted are two capital letters or the word "International"; other names, including that of
    // the global board, are not countries.
    for (auto [code, board] : {std::pair{"DE", true},
                               {"International", true},
                               {"de", false},
                               {"DEU", false},
                               {"", false},
                               {"global", false}})
        EXPECT_EQ(IsCountryBoard(code), board) << code;

    auto date = Velorin::ParseIsoDate("2024-02-29");
    ASSERT_TRUE(date);
    // Days are counted from 1 January 1970, which is day 0. 1 January 2024 is day 19723, and 31
    // days of January and 28 of February lead to 19782.
    EXPECT_EQ(Velorin::DayOfDate(*date), 19782);
    EXPECT_EQ(Velorin::DateOfDay(19782).day, 29);
    // One fault per text: no leap year, no such month, a month without its leading zero, another
    // format, and characters after the date.
    for (const char* bad : {"2023-02-29", "2024-13-01", "2024-5-17", "17.05.2024", "2024-05-17T00"})
        EXPECT_FALSE(Velorin::ParseIsoDate(bad)) << bad;
    // The division has to round down. Cutting toward zero would give day 0 for the last moment of
    // 1969.
    EXPECT_EQ(Velorin::UtcDayOf(-1), -1) << "moments before 1970 belong to the day before";

    // Hundredths are cut and not rounded: 65.379 gives .37, where rounding would give .38.
    EXPECT_EQ(Velorin::RunTimeText(65.379), "<sprite=\"Time\" index=0>1:05.37");
    // 3725 seconds are 62 minutes and 5 seconds; run times have no field for hours.
    EXPECT_EQ(Velorin::RunTimeText(3725), "<sprite=\"Time\" index=0>62:05.00")
        << "whole minutes, not the hour's";
    EXPECT_EQ(Velorin::RunTimeText(-3), "<sprite=\"Time\" index=0>0:00.00");
    // The countdown takes milliseconds and does show hours. The remaining 9999 ms are cut to 9
    // seconds, and a negative rest reads as zero.
    EXPECT_EQ(Velorin::CountdownText(7 * 3600000 + 4 * 60000 + 9999), "<sprite=\"Time\" index=0>7:04:09");
    EXPECT_EQ(Velorin::CountdownText(-5), "<sprite=\"Time\" index=0>0:00:00");
}

}  // namespace
