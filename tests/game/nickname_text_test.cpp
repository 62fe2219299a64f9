/*
 * Runs tables of names through the NicknameText functions. IsAcceptable decides what may be
 * confirmed, Clean treats text that is still being typed, Normalize also trims both ends, and
 * ForDisplay cleans and shortens a name for drawing. Characters outside ASCII are written as UTF-8
 * bytes.
 */
#include "game/screens/nickname_text.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/rich_text.h"

namespace {

using namespace Velorin::NicknameText;

// The length must be 2 to 20 characters once blanks at the ends and dropped characters are gone: "
// a " counts as one. "Unknown" is refused in exactly this case.
TEST(NicknameTextTest, WhatCanBeConfirmed) {
    const struct {
        std::string text;
        bool acceptable;
    } cases[] = {
        {"", false},
        {" ", false},
        {"a", false},
        {" a ", false},
        {"Unknown", false},
        {"  Unknown ", false},
        {"unknown", true},
        {"ab", true},
        {"Zed Nova", true},
        {std::string(20, 'x'), true},
        {std::string(21, 'x'), false},
        {"\xe2\x80\xae\xe2\x80\x8b", false},  // nothing but format characters
        {"<>", false},
        {"\xd7\xa9\xd7\x9c", true},  // two Hebrew letters
        {std::string(10000, 'W'), false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsAcceptable(c.text), c.acceptable) << '"' << c.text.substr(0, 30) << '"';
}

TEST(NicknameTextTest, CleaningKeepsLettersOfEveryScriptAndDropsWhatChangesHowALabelDraws) {
    // Literals are split after an escape because \x swallows all hex digits that follow: "\x01b"
    // would be the single character 0x1b.
    const struct {
        std::string typed;
        std::string clean;
    } cases[] = {
        {"Zed  \t Nova", "Zed Nova"},
        {"Zed ", "Zed "},  // a blank typed last waits for the next word
        {"a\x01" "b\x1f" "c\x7f" "d\xc2\x85", "abcd"},
        {"<sprite=\"Gem\" index=0>", "sprite=\"Gem\" index=0"},
        {"\xe2\x80\xae" "abc\xe2\x81\xa6" "d", "abcd"},
        {"a\xe2\x80\xa8" "b", "ab"},
        {"\xef\xbb\xbf" "ab", "ab"},
        {"ab\xff" "c\xc0", "abc"},
        {"\xc0\xbc" "b", "b"},  // an overlong '<'
        {"\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85", "\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85"},
        {"\xe3\x83\x8d\xe3\x82\xb3", "\xe3\x83\x8d\xe3\x82\xb3"},
        {"Pilot\xf0\x9f\x9a\x80", "Pilot\xf0\x9f\x9a\x80"},
        {"a\xe3\x80\x80" "b", "a b"},
    };
    for (const auto& c : cases) EXPECT_EQ(Clean(c.typed), c.clean) << c.typed;
    EXPECT_EQ(Normalize("  Zed   Nova  "), "Zed Nova");
}

TEST(NicknameTextTest, WhatOtherRecordsHoldIsDrawnCleanAndShort) {
    // Without its brackets the tag is 9 characters long, which leaves room for 11 of the 40.
    EXPECT_EQ(ForDisplay("<color=red>" + std::string(40, 'y')), "color=red" + std::string(11, 'y'));
    EXPECT_EQ(ForDisplay(std::string(30, 'a') + " b"), std::string(20, 'a'));
    // 15 letters of one byte and 6 of two make 21 code points in 27 bytes; the cut counts code
    // points, so one letter goes.
    EXPECT_EQ(Engine::CodepointCount(ForDisplay(std::string(15, 'a') + "\xd7\xa9\xd7\xa9\xd7\xa9\xd7\xa9\xd7\xa9\xd7\xa9")), 20u);
    EXPECT_EQ(ForDisplay(""), "");
}

}  // namespace
