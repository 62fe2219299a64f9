// The profile's popups in the game as it starts: the nickname and its rules, the avatars, the languages,
// one's own and another player's profile, and what a restart keeps.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/startup_scene.h"
#include "engine/format.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "framework/button.h"
#include "framework/sprites.h"
#include "framework/pool.h"
#include "framework/popup_gear.h"
#include "game/data/player_data.h"
#include "game/data/player_profile.h"
#include "game/progress/player.h"
#include "game/screens/avatars_popup.h"
#include "game/screens/languages_popup.h"
#include "game/screens/nickname_popup.h"
#include "game/screens/nickname_text.h"
#include "game/screens/pause_popup.h"
#include "game/screens/player_popup.h"
#include "game/screens/player_view.h"
#include "game/screens/settings_popup.h"
#include "platform/localization.h"
#include "profile_game.h"

namespace {

using Testing::ProfileGame;

// Each test gets a fresh game, started in SetUp; if it does not come up, the fatal ASSERT there
// keeps the test body from running. The helpers look everything up again through game on each
// call, which matters after Restart: the world is then a new one, and a pointer or reference taken
// from the old one must not be used. Tests that restart therefore do so before taking such
// pointers, or once they are done with them.
class ProfilePopupsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(game.Start()); }

    Velorin::Data::PlayerData& Record() { return *game.Player()->GetData(); }
    // A popup that does not come up is recorded as a failure, but the test goes on, since EXPECT
    // is not fatal. Returning only once it is presented lets callers tap and type straight away.
    Velorin::NicknamePopup* ShowNickname(bool canClose) {
        Velorin::NicknamePopup* popup = Velorin::NicknamePopup::Show(*game.world, canClose);
        EXPECT_TRUE(game.WaitPresented("Nickname"));
        return popup;
    }
    // Nothing in the chain is checked for null, so the Nickname popup must already be in the pool
    // with its Form/Field path unchanged. A renamed part ends in a crash here, not in a failed
    // expectation.
    Engine::InputField& Field() {
        return *game.Popups()->transform().Find("Nickname/Form/Field")->gameObject().GetComponent<Engine::InputField>();
    }
    // Asks whether the button would react, not whether it is visible; the form may show an OK that
    // cannot be pressed.
    bool OkOffered() {
        return game.Popups()->transform().Find("Nickname/Form/Ok")->gameObject().GetComponent<Framework::Button>()->Interactable();
    }
    // Empties the field by hand and types the text into it.
    void Enter(const std::string& text) {
        // Typing goes to the field in focus, so the tap has to come first.
        game.Tap("Nickname/Form/Field");
        // Erase sends one backspace a frame, so the count follows the text's length in code
        // points, not bytes, plus two to spare: "Zed Nova" takes 8 + 2 = 10. A fixed count could
        // leave the end of a longer text in front of what is typed next.
        game.Erase(static_cast<int>(Engine::CodepointCount(Field().text())) + 2);
        game.Type(text);
    }
    // Another player's record in the database.
    void PutRival(const std::string& id, int64_t views) {
        Velorin::Data::PlayerData rival;
        rival.nickname = "Orbiter";
        rival.avatar = "5";
        rival.country = "FR";
        rival.profileViews = views;
        // Times in the record are in milliseconds while the test clock counts microseconds, hence
        // the division by 1000. Three days are 259200000 ms, so this gives 1772366400000 -
        // 259200000 = 1772107200000; lastOnline is one hour before now in the same way.
        rival.registered = ProfileGame::kNowMicros / 1000 - 3 * 86400 * 1000LL;
        rival.lastOnline = ProfileGame::kNowMicros / 1000 - 3600 * 1000LL;
        rival.totalScore = 4200;
        rival.totalTime = 600;
        // Writes the whole record under the player's id, the same place StoredViews reads from,
        // and then gives the database two frames before the test goes on.
        game.database->SetValue("players/" + id, Velorin::Data::ToJson(rival));
        game.Frames(2);
    }
    // Dump returns JSON text, so a count of 42 comes back as "42" and is compared with strings.
    // "pv" is the key that holds the record's profileViews.
    std::string StoredViews(const std::string& id) { return game.database->Dump("players/" + id + "/pv"); }

    // The running test's name is passed in so that tests keep their files apart, while a Restart
    // within one test finds the files it left. GoogleTest has set the current test by the time the
    // fixture is constructed, so the lookup works in a member initialiser.
    ProfileGame game{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

// One popup stays open through all cases, so OK has to follow the text both ways: it is taken away
// for a bad name and offered again for the next good one.
TEST_F(ProfilePopupsTest, OkIsOfferedOnlyForANicknameThatCanBeConfirmed) {
    ShowNickname(true);
    EXPECT_EQ(Field().text(), Record().nickname.value_or("")) << "the current nickname is filled in";
    // Offered before anything is typed, so the nickname a new player starts with must itself pass
    // the rules.
    EXPECT_TRUE(OkOffered());
    const struct {
        const char* typed;
        // The rules apply to the trimmed text: "  Unknown  " is refused just as "Unknown" is, and
        // "   Zed   " passes as "Zed". One character is too short and two are enough.
        bool offered;
    } cases[] = {
        {"", false},         {"a", false},        {"Unknown", false}, {"  Unknown  ", false},
        {"ab", true},        {"   Zed   ", true},  {"Zed Nova", true},
    };
    for (auto c : cases) {
        Enter(c.typed);
        EXPECT_EQ(OkOffered(), c.offered) << Engine::Quoted(c.typed);
    }
    // Five characters over the limit. The surplus is dropped as it is typed and not reported as an
    // error, so the field is left with a valid name and OK stays offered.
    Enter(std::string(25, 'x'));
    EXPECT_EQ(Field().text(), std::string(Velorin::NicknameText::kMaxLength, 'x')) << "the field holds 20 characters at most";
    EXPECT_TRUE(OkOffered());
}

// Follows one name from the field to the record and then to the disk. Spaces at both ends go and a
// run inside shrinks to one, so "  Zed   Nova " is stored as "Zed Nova".
TEST_F(ProfilePopupsTest, AConfirmedNicknameIsStoredTrimmedCompetesAndIsSaved) {
    ShowNickname(true);
    Enter("  Zed   Nova ");
    ASSERT_TRUE(game.Tap("Nickname/Form/Ok"));
    ASSERT_TRUE(game.WaitReturned("Nickname"));
    EXPECT_EQ(Record().nickname, "Zed Nova");
    EXPECT_TRUE(Record().compete);
    EXPECT_TRUE(game.Player()->profile->nicknameChangingDecided);
    // The record read after this belongs to a new Player built from the data folder, so the two
    // checks below pass only if the name and the decision were written to disk.
    ASSERT_TRUE(game.Restart());
    EXPECT_EQ(Record().nickname, "Zed Nova");
    EXPECT_TRUE(game.Player()->profile->nicknameChangingDecided);
}

// Deciding is separate from changing: leaving the popup by Cancel still marks the question as
// answered, although the name typed is thrown away.
TEST_F(ProfilePopupsTest, ClosingWithoutOkKeepsTheNicknameButDecides) {
    // The nickname is optional, and an absent one does not equal "". The comparisons with this
    // string below therefore also need the player to have a nickname from the start.
    const std::string before = Record().nickname.value_or("");
    ShowNickname(true);
    Enter("Someone Else");
    ASSERT_TRUE(game.Tap("Nickname/Form/Cancel"));
    ASSERT_TRUE(game.WaitReturned("Nickname"));
    EXPECT_EQ(Record().nickname, before);
    EXPECT_TRUE(game.Player()->profile->nicknameChangingDecided);
    // The back key closes with whatever answer was left; an earlier OK must not confirm this one.
    ShowNickname(true);
    // A valid name, so OK could have confirmed it. That makes the unchanged record proof that the
    // back key did not count as a confirmation.
    Enter("Nobody");
    game.script.Key(Engine::KeyCode::Escape, true);
    game.script.Key(Engine::KeyCode::Escape, false, 1);
    game.Frames(3);
    ASSERT_TRUE(game.WaitReturned("Nickname"));
    EXPECT_EQ(Record().nickname, before);
}

// Each case goes through the popup again, starting with the name the case before has stored. Both
// the field and the record are checked, because the cleaning shows while typing and what is stored
// must be exactly what the player saw.
TEST_F(ProfilePopupsTest, BadNicknamesAreCleanedBeforeTheyReachTheRecord) {
    const struct {
        std::string typed;
        // The expected text after cleaning. For tags only the angle brackets go and the letters
        // between them stay, so "<b>Zed</b><size=9>" becomes "bZed/bsize=9". Some literals are
        // split in two because a hex escape in C++ takes in every hex digit that follows: "\x1bd"
        // would be read as one escape.
        std::string stored;
    } cases[] = {
        {"Ze\x01\x1b" "d\x7f", "Zed"},                                 // control characters
        {"<b>Zed</b><size=9>", "bZed/bsize=9"},                        // no tag reaches a label
        {"\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d 7", "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d 7"},  // right-to-left letters stay
        {"\xe2\x80\xae" "evil\xe2\x80\x8b" "x", "evilx"},                // bidi override, zero width
        {"ab\xff\xfe" "cd", "abcd"},                                    // bytes that are not UTF-8
    };
    for (const auto& c : cases) {
        ShowNickname(true);
        Enter(c.typed);
        EXPECT_EQ(Field().text(), c.stored) << "as typed: " << c.typed;
        ASSERT_TRUE(game.Tap("Nickname/Form/Ok"));
        ASSERT_TRUE(game.WaitReturned("Nickname"));
        EXPECT_EQ(Record().nickname, c.stored);
    }
    // Ten thousand characters at once: the field keeps twenty.
    ShowNickname(true);
    Enter(std::string(10000, 'W'));
    // Counted in code points, the unit of the limit; a byte count would differ for names with
    // letters outside ASCII.
    EXPECT_EQ(Engine::CodepointCount(Field().text()), Velorin::NicknameText::kMaxLength);
}

// Covers the showing where the player has to settle on a name: Cancel is hidden and the area
// behind the form is dead. The same pooled popup is then shown with the way out again, so each
// showing has to set both layouts in full and not rely on how the prefab was built.
TEST_F(ProfilePopupsTest, WithoutTheCloseOptionOnlyOkLeavesAndItSitsInTheMiddle) {
    ShowNickname(false);
    // This reference is used again after the popup has been returned and shown once more. That
    // works because the pool hands out the same instance and no restart comes between.
    auto& form = *game.Popups()->transform().Find("Nickname/Form");
    EXPECT_FALSE(form.Find("Cancel")->gameObject().activeSelf());
    EXPECT_FALSE(game.Popups()->transform().Find("Nickname/Behind")->gameObject().GetComponent<Framework::Button>()->Interactable());
    // An anchored x of 0 is the middle. With Cancel beside it OK sits to the right, which is why
    // the second showing expects a value above 0.
    EXPECT_FLOAT_EQ(form.Find("Ok")->gameObject().GetComponent<Engine::RectTransform>()->anchoredPosition().x, 0);
    // The result of the tap is left unchecked on purpose; what counts is that the popup is still
    // shown afterwards.
    game.Tap("Nickname/Behind");
    EXPECT_TRUE(game.IsShown("Nickname")) << "a tap behind does not close it";
    // Got again with it: the buttons are back where they were.
    ASSERT_TRUE(game.Tap("Nickname/Form/Ok"));
    ASSERT_TRUE(game.WaitReturned("Nickname"));
    ShowNickname(true);
    EXPECT_TRUE(form.Find("Cancel")->gameObject().activeSelf());
    EXPECT_GT(form.Find("Ok")->gameObject().GetComponent<Engine::RectTransform>()->anchoredPosition().x, 0);
}

// The nickname popup leaves the screen while the avatars are open, so its unfinished text and its
// missing close option have to survive the detour. The test ends with a restart, as that makes
// avatars, list and cell invalid.
TEST_F(ProfilePopupsTest, TheAvatarsShowTheCurrentOneCentredAndTheNicknameComesBackAsItWas) {
    game.Player()->SetAvatar("9");
    ShowNickname(false);
    Enter("Half typed");
    ASSERT_TRUE(game.Tap("Nickname/Form/PlayerView/AvatarButton"));
    ASSERT_TRUE(game.WaitPresented("Avatars"));
    EXPECT_FALSE(game.IsShown("Nickname"));
    auto* avatars = game.Popups()->transform().Find("Avatars")->gameObject().GetComponent<Velorin::AvatarsPopup>();
    // The avatars popup carries the nickname popup's close option along, so that it can reopen it
    // in the same way.
    EXPECT_FALSE(avatars->IsCanCloseNickname());
    // The list may need some frames to build its cells, so up to ten are run. Running out is not a
    // failure in itself; the checks below then report it.
    for (int i = 0; i < 10 && !avatars->IsListReady(); ++i) game.Frames();
    // Avatar names count from 1 and cells from 0, so avatar "9" is cell 8, and tapping cell 6
    // further down picks "7".
    EXPECT_EQ(avatars->SelectedIndex(), 8);
    EXPECT_EQ(avatars->SelectedValue(), "9");
    // Centred: the chosen cell's middle is the list's middle.
    auto& list = *game.Popups()->transform().Find("Avatars/Form/List")->gameObject().GetComponent<Engine::RectTransform>();
    auto& cell = *game.Popups()->transform().Find("Avatars/Form/List/Content")->GetChild(8)->gameObject().GetComponent<Engine::RectTransform>();
    // Both middles are compared as screen points because the cell lies inside the scrolled content
    // and the list does not, so their local positions have no common origin. Two units of slack
    // are allowed.
    EXPECT_NEAR(Engine::ScreenPointOf(cell).y, Engine::ScreenPointOf(list).y, 2.0);

    ASSERT_TRUE(game.TapCell("Avatars/Form/List", 6));
    EXPECT_EQ(avatars->SelectedValue(), "7");
    ASSERT_TRUE(game.Tap("Avatars/Form/Ok"));
    // Read with no frames run in between: the choice reaches the record on the tap itself, before
    // the nickname popup is back.
    EXPECT_EQ(Record().avatar, "7");
    ASSERT_TRUE(game.WaitPresented("Nickname"));
    EXPECT_EQ(Field().text(), "Half typed") << "the text that was in the field";
    EXPECT_FALSE(game.Popups()->transform().Find("Nickname/Form/Cancel")->gameObject().activeSelf()) << "still without a way out";
    ASSERT_TRUE(game.Restart());
    EXPECT_EQ(Record().avatar, "7") << "saved as chosen";
}

TEST_F(ProfilePopupsTest, ClosingTheAvatarsWithoutOkChangesNothing) {
    game.Player()->SetAvatar("3");
    // Taken straight from the pool, not through the nickname popup, so there is no popup to go
    // back to.
    game.Popups()->Get("Avatars");
    ASSERT_TRUE(game.WaitPresented("Avatars"));
    // Cell 11 would be avatar "12". A tap in the list only marks a choice, and the record must
    // still say "3" after Back.
    ASSERT_TRUE(game.TapCell("Avatars/Form/List", 11));
    ASSERT_TRUE(game.Tap("Avatars/Form/Back"));
    ASSERT_TRUE(game.WaitReturned("Avatars"));
    EXPECT_EQ(Record().avatar, "3");
}

// Switching has to reach four kinds of popup: the open one, one open beneath it, ones not shown
// yet, and, after the restart, ones created before the saved language was read. Each is checked by
// its own title or caption.
TEST_F(ProfilePopupsTest, ALanguageSwitchesEveryTextAtOnceAndIsKeptAcrossARestart) {
    Velorin::SettingsPopup::Show(*game.world);
    ASSERT_TRUE(game.WaitPresented("Settings"));
    EXPECT_EQ(game.Text("Settings/Form/Title"), "Settings");
    Velorin::LanguagesPopup::Show(*game.world);
    ASSERT_TRUE(game.WaitPresented("Languages"));
    auto* languages = game.Popups()->transform().Find("Languages")->gameObject().GetComponent<Velorin::LanguagesPopup>();
    for (int i = 0; i < 10 && !languages->IsListReady(); ++i) game.Frames();
    EXPECT_EQ(languages->SelectedValue(), "en");
    auto& content = *game.Popups()->transform().Find("Languages/Form/List/Content");
    // The tap alone switches the language; unlike the avatars, this list needs no OK.
    ASSERT_TRUE(game.TapCell("Languages/Form/List", 1));
    EXPECT_EQ(game.localization->CurrentLanguageCode(), "de");
    EXPECT_EQ(game.Text("Languages/Form/Title"), "Sprache") << "the popup's own texts at once";
    EXPECT_EQ(game.Text("Settings/Form/Title"), "Einstellungen") << "and those of a popup under it";
    // Cell 0 still reads "English" while German is in force: the names in the list are not
    // translated with the other texts.
    EXPECT_EQ(content.GetChild(0)->Find("Name")->gameObject().GetComponent<Engine::Label>()->text, "English")
        << "each language by its own name";
    EXPECT_EQ(Record().language, "de");
    for (auto [family, german] : {std::pair{"Rating", "Ranglisten"}, {"NoServerConnection", "Keine Verbindung"},
                                  {"Nickname", "Dein Spitzname"}}) {
        // Each family is taken from the pool only after the switch, gets one frame to show its
        // texts and is handed back. The 30 frames after that give it half a second to leave before
        // the next one comes.
        game.Popups()->Get(family);
        game.Frames();
        EXPECT_EQ(game.Text(std::string(family) + "/Form/Title"), german) << "every popup: " << family;
        game.Popups()->Return(family);
        game.Frames(30);
    }

    ASSERT_TRUE(game.Restart());
    EXPECT_EQ(game.localization->CurrentLanguageCode(), "de");
    EXPECT_EQ(Record().language, "de");
    Velorin::PausePopup::Show(*game.world);
    ASSERT_TRUE(game.WaitPresented("Pause"));
    EXPECT_EQ(game.Text("Pause/Form/Resume/Caption"), "Weiter");
    // This popup has not been opened since the restart; its text is read from the hidden instance
    // in the pool.
    EXPECT_EQ(game.Text("Rating/Form/Title"), "Ranglisten") << "made before the saved language was applied";
}

// A language whose table cannot be parsed must leave the one in force alone: the texts stay
// English, the list's selection goes back to it and the player's record is untouched.
TEST_F(ProfilePopupsTest, AGermanTableThatIsNotJsonLeavesTheGameInEnglishAndTheProfileWhole) {
    game.Popups()->ReturnAll();
    // The hook runs on the new world's resources before the game is built, so the replaced table
    // is in place from the start. Its text breaks off inside a string, which no JSON parser
    // accepts.
    game.beforeStart = [](Engine::World& world) { world.resources().RegisterText("localization/de.json", "{\"Pause/Title\": \"Pau"); };
    ASSERT_TRUE(game.Restart());
    const std::string nickname = Record().nickname.value_or("");
    // Capturing starts after the restart, so the error looked for below has to come from opening
    // the list or picking German, not from the start-up.
    Engine::LogCapture log;
    Velorin::LanguagesPopup::Show(*game.world);
    ASSERT_TRUE(game.WaitPresented("Languages"));
    game.Frames(2);
    ASSERT_TRUE(game.TapCell("Languages/Form/List", 1));
    game.Frames(2);
    EXPECT_TRUE(log.ContainsError("[Localization] The table of \"de\" is not a JSON object: ")) << "says what is wrong";
    EXPECT_EQ(game.localization->CurrentLanguageCode(), "en");
    EXPECT_EQ(game.Text("Languages/Form/Title"), "Language");
    auto* languages = game.Popups()->transform().Find("Languages")->gameObject().GetComponent<Velorin::LanguagesPopup>();
    // Wait for the list again before reading its selection.
    for (int i = 0; i < 10 && !languages->IsListReady(); ++i) game.Frames();
    EXPECT_EQ(languages->SelectedValue(), "en") << "the cell goes back to the language in force";
    ASSERT_TRUE(game.Restart());
    EXPECT_EQ(Record().nickname, nickname) << "the profile is read as it was";
}

TEST_F(ProfilePopupsTest, ASavedLanguageTheListDoesNotOfferIsSaidAndTheGameStaysInEnglish) {
    game.Player()->SetLanguage("xx");
    // Puts the unknown code on disk, so that the restart meets it the way it would meet any saved
    // language.
    game.Player()->SaveCache();
    // Has to exist before Restart, because the message is logged while the game starts.
    Engine::LogCapture log;
    ASSERT_TRUE(game.Restart());
    EXPECT_TRUE(log.Contains("[ProfileSettings] The saved language \"xx\" is not offered: \"en\" is shown"));
    EXPECT_EQ(game.localization->CurrentLanguageCode(), "en");
}

TEST_F(ProfilePopupsTest, AnotherPlayersProfileCountsOneViewEachTimeAndOnesOwnNone) {
    // The test needs an account so that the game can tell its own id, "uid-me", from the rival's.
    // The empty callback means the answer is not looked at; four frames are run instead.
    game.auth->SignInAnonymously({});
    game.Frames(4);
    PutRival("rival", 41);
    // Two openings of the same pooled popup, so a view counted once per instance or once per
    // session would show up. From 41 the stored count goes to 42 and then to 43.
    for (int opening = 1; opening <= 2; ++opening) {
        Velorin::PlayerPopup::ShowFor(*game.world, "rival");
        ASSERT_TRUE(game.WaitPresented("Player"));
        game.Seconds(3);  // the balance's delay before it is filled in
        EXPECT_EQ(StoredViews("rival"), std::to_string(41 + opening));
        // The label already includes the view made by this opening, so it agrees with the count in
        // the database and not with the one before it.
        EXPECT_EQ(game.Text("Player/Form/Info/Bubbles/Views/Text"), "<sprite=\"Views\" index=0> " + std::to_string(41 + opening));
        EXPECT_EQ(game.Text("Player/Form/PlayerView/Nickname"), "Orbiter") << "no edit sign on another's name";
        EXPECT_FALSE(game.Popups()->transform().Find("Player/Form/PlayerView/FlagButton")->gameObject().GetComponent<Framework::Button>()->Interactable());
        ASSERT_TRUE(game.Tap("Player/Form/Back"));
        ASSERT_TRUE(game.WaitReturned("Player"));
    }
    // One's own, read from the database.
    game.database->SetValue("players/uid-me", Velorin::Data::ToJson(Record()));
    // The count is set after the whole record has been written, so it is 7 whatever the record
    // itself held.
    game.database->SetValue("players/uid-me/pv", "7");
    game.Frames(2);
    Velorin::PlayerPopup::ShowFor(*game.world, "uid-me");
    ASSERT_TRUE(game.WaitPresented("Player"));
    game.Seconds(3);
    // Still 7: looking at one's own profile is not a view.
    EXPECT_EQ(StoredViews("uid-me"), "7");
    EXPECT_EQ(game.Text("Player/Form/Info/Bubbles/Views/Text"), "<sprite=\"Views\" index=0> 7");
    EXPECT_NE(game.Text("Player/Form/PlayerView/Nickname").find("<sprite=\"Edit\""), std::string::npos);
}

TEST_F(ProfilePopupsTest, WithoutAnAccountOnesOwnProfileComesFromThisDeviceAndHidesWhatOnlyTheDatabaseKnows) {
    // No id is given and nobody has signed in during this test, so the profile can only be filled
    // from the local record.
    Velorin::PlayerPopup::ShowFor(*game.world, "");
    ASSERT_TRUE(game.WaitPresented("Player"));
    game.Seconds(1);
    auto& bubbles = *game.Popups()->transform().Find("Player/Form/Info/Bubbles");
    // The online status takes the place of the three bubbles that need the database. Record and
    // Total are hidden for another reason: there is no play to report yet.
    EXPECT_TRUE(bubbles.Find("OnlineStatus")->gameObject().activeSelf()) << "never online";
    for (const char* online : {"Registered", "LastOnline", "Views"}) EXPECT_FALSE(bubbles.Find(online)->gameObject().activeSelf()) << online;
    EXPECT_FALSE(bubbles.Find("Record")->gameObject().activeSelf()) << "no best result yet";
    EXPECT_FALSE(bubbles.Find("Total")->gameObject().activeSelf()) << "no second of play yet";
    EXPECT_TRUE(bubbles.Find("Skins")->gameObject().activeSelf());
    // "null" is how an absent path is dumped, so opening the profile has created no record and
    // counted no view.
    EXPECT_EQ(game.database->Dump("players"), "null") << "nothing read or counted online";
}

TEST_F(ProfilePopupsTest, ARecordThatCannotBeReadShowsTheMissingConnectionAndFillsNothing) {
    // Valid JSON of the wrong shape: an array where a record should be an object. The failure
    // therefore comes from reading the record, not from parsing the text.
    game.database->SetValue("players/broken", "[1, 2, 3]");
    Engine::LogCapture log;
    Velorin::PlayerPopup::ShowFor(*game.world, "broken");
    ASSERT_TRUE(game.WaitPresented("Player"));
    game.Seconds(3);
    EXPECT_TRUE(game.Popups()->transform().Find("Player/Form/NoConnection")->gameObject().activeSelf());
    EXPECT_FALSE(game.Popups()->transform().Find("Player/Form/Info")->gameObject().activeSelf());
    // The text ends at the colon, so the reason given after it can change without breaking the
    // test.
    EXPECT_TRUE(log.ContainsError("[PlayerPopup] The profile of \"broken\" could not be read: "));
}

TEST_F(ProfilePopupsTest, AProfileOpenedFromTheRatingsReopensThemWhenClosed) {
    // The ratings' popup stands in as a plain family of the pool here.
    Framework::Pool* pool = game.Popups();
    // The config has to be in the list before the family is produced and registered, since the
    // pool is asked for it by name on the next line.
    pool->objectsConfigs.push_back({"Rating", game.world->resources().Find("Prefabs/Popups/Update"), 1, false, "Self", false});
    pool->ProduceAndRegister("Rating", 1);
    PutRival("rival", 0);
    Velorin::PlayerPopup::ShowFor(*game.world, "rival", true, false);
    ASSERT_TRUE(game.WaitPresented("Player"));
    EXPECT_FALSE(pool->IsGot("Rating"));
    ASSERT_TRUE(game.Tap("Player/Form/Back"));
    // The ratings are taken from the pool as soon as Back is tapped, while the profile is still on
    // its way out; only the next line waits for that to end.
    EXPECT_TRUE(pool->IsGot("Rating"));
    ASSERT_TRUE(game.WaitReturned("Player"));
    pool->ReturnAll();
    game.Frames(60);
    // Opened without the extra arguments this time. The popup comes back from the pool, so the
    // wish to reopen the ratings must not be left over from the showing before.
    Velorin::PlayerPopup::ShowFor(*game.world, "rival");
    ASSERT_TRUE(game.WaitPresented("Player"));
    ASSERT_TRUE(game.Tap("Player/Form/Back"));
    EXPECT_FALSE(pool->IsGot("Rating")) << "not from the ratings this time";
}

// A tap on the flag within the delay is not lost: the request is held back and sent when the delay
// has run out. Each bad answer then has to leave "DE" in the record and show the message.
TEST_F(ProfilePopupsTest, TheCountryIsDetectedAgainOnlyAfterTheMinimumDelayAndABadAnswerChangesNothing) {
    Velorin::Player* player = game.Player();
    player->ipMinDelay = 5;
    Velorin::PlayerPopup::ShowFor(*game.world, "");
    ASSERT_TRUE(game.WaitPresented("Player"));
    Engine::LogCapture log;
    // The code is given in lower case and stored as "DE", so it is turned into upper case on the
    // way.
    game.web->answer = Platform::Answer<std::string>::Ok(R"({"country":"de"})");
    ASSERT_TRUE(game.Tap("Player/Form/PlayerView/FlagButton"));
    game.Frames(3);
    EXPECT_EQ(Record().country, "DE");
    EXPECT_TRUE(log.Contains("[PlayerPopup] Country request succeeded: DE"));
    EXPECT_EQ(game.Text("Player/Form/PlayerView/Country"), "DE");

    const struct {
        const char* what;
        Platform::Answer<std::string> answer;
    } bad[] = {{"a failed look-up", Platform::Answer<std::string>::Fault("offline")},
               {"a tag", Platform::Answer<std::string>::Ok(R"({"country":"<b>"})")},
               {"no JSON", Platform::Answer<std::string>::Ok("<html>")},
               {"a long text", Platform::Answer<std::string>::Ok(R"({"country":")" + std::string(5000, 'A') + "\"}")}};
    // Each pass begins shortly after the last request, so its tap falls inside the five seconds.
    // Three frames later nothing has been sent; 5.2 s more bring the time since the tap to 5.25 s,
    // and exactly one request has gone out.
    for (const auto& b : bad) {
        game.web->answer = b.answer;
        const int before = game.web->requests;
        ASSERT_TRUE(game.Tap("Player/Form/PlayerView/FlagButton"));
        game.Frames(3);
        EXPECT_EQ(game.web->requests, before) << "not before the minimum delay: " << b.what;
        EXPECT_TRUE(log.Contains("[PlayerPopup] Country request delay: "));
        game.Seconds(5.2);
        EXPECT_EQ(game.web->requests, before + 1) << b.what;
        EXPECT_EQ(Record().country, "DE") << b.what;
        EXPECT_TRUE(game.Popups()->transform().Find("Player/Form/CountryMessage")->gameObject().activeSelf()) << b.what;
        EXPECT_EQ(game.Text("Player/Form/CountryMessage"), "Your country could not be identified. Try again later.");
    }
}

TEST_F(ProfilePopupsTest, OnesOwnProfileFollowsTheNicknameChangedThroughIt) {
    Velorin::PlayerPopup::ShowFor(*game.world, "");
    ASSERT_TRUE(game.WaitPresented("Player"));
    ASSERT_TRUE(game.Tap("Player/Form/PlayerView/NicknameButton"));
    ASSERT_TRUE(game.WaitPresented("Nickname"));
    EXPECT_TRUE(game.IsShown("Player")) << "the profile stays under it";
    Enter("Zed Nova");
    ASSERT_TRUE(game.Tap("Nickname/Form/Ok"));
    ASSERT_TRUE(game.WaitReturned("Nickname"));
    // Read with the profile open all along, so the view must follow the record by itself. The edit
    // sign is part of the label's text and has to be put back after the new name.
    EXPECT_EQ(game.Text("Player/Form/PlayerView/Nickname"), "Zed Nova <sprite=\"Edit\" index=0>");
}

// Runs on small tables of its own, so the expected texts do not depend on the game's translations.
TEST(LocalizeTimeSpanTest, UnitsAreTheLanguagesAndASpanUnderAMinuteReadsAsOne) {
    Engine::Resources resources;
    resources.RegisterText("localization/languages.json", R"([{"code":"en","name":"English"},{"code":"de","name":"German"}])");
    // There are no short unit names here, so they come from the long ones: "Minutes" gives "m".
    // The result is in lower case too, as "{0} AGO" ends up as "ago".
    resources.RegisterText("localization/en.json", R"({"TimeSpan_Days":"Days","TimeSpan_Hours":"Hours",
        "TimeSpan_Minutes":"Minutes","TimeSpan_Seconds":"Seconds","TimeSpan_Ago":"{0} AGO"})");
    // Only two entries: the short form of minutes replaces the derived one, and units missing here
    // fall back to English, which gives "1d 1h 1min 1s".
    resources.RegisterText("localization/de.json", R"({"TimeSpan_Ago":"vor {0}","TimeSpan_MinutesShort":"min"})");
    Platform::Localization l(resources);
    ASSERT_TRUE(l.Load());
    // Anything under a minute, negative or not a number reads as one minute, and units of zero are
    // left out, so 3600 is just "1h". 90061 is 86400 + 3600 + 60 + 1, one of each unit. The huge
    // value is capped: 11574074074 days, 1 h, 46 min and 40 s make 10^15 seconds.
    const struct {
        double seconds;
        bool ago;
        const char* english;
        const char* german;
    } cases[] = {
        {20, false, "1m", "1min"},
        {0, true, "1m ago", "vor 1min"},
        {-5, false, "1m", "1min"},
        {std::nan(""), false, "1m", "1min"},
        {80, false, "1m 20s", "1min 20s"},
        {3600, false, "1h", "1h"},
        {90061, true, "1d 1h 1m 1s ago", "vor 1d 1h 1min 1s"},
        {1e30, false, "11574074074d 1h 46m 40s", "11574074074d 1h 46min 40s"},
    };
    for (auto c : cases) EXPECT_EQ(Velorin::PlayerPopup::LocalizeTimeSpan(&l, c.seconds, c.ago), c.english) << c.seconds;
    ASSERT_TRUE(l.SetCurrentLanguage("de"));
    for (auto c : cases) EXPECT_EQ(Velorin::PlayerPopup::LocalizeTimeSpan(&l, c.seconds, c.ago), c.german) << c.seconds;
}

}  // namespace

namespace {

// A view on its own: the sets are the game's, the parts plain images and labels.
TEST(PlayerViewTest, EachRecordDrawsItsOwnSkinAvatarFlagAndACleanNickname) {
    Engine::World world;
    world.resources().SetAssetRoot(VELORIN_ASSETS_DIR);
    Platform::Localization localization(world.resources());
    ASSERT_TRUE(localization.Load());
    // The world is only lent this object. Locals are destroyed in reverse order, so localization
    // goes before world; that is why the service is cleared at the end of the test.
    world.SetService(&localization);
    Content::RegisterSceneTemplates(world);
    // Makes one of the game's sprite sets from its prefab and switches it on. The templates must
    // be registered by then, as the prefab is looked up by name and used without a null check.
    auto set = [&](const char* name) {
        Engine::GameObject* go = world.Instantiate(*world.resources().Find(std::string("Prefabs/System/") + name));
        go->SetActive(true);
        return go->GetComponent<Framework::Sprites>();
    };
    Framework::Sprites *avatars = set("Avatars"), *flags = set("Flags"), *offers = set("Offers");
    auto part = [&](const char* name) { return Engine::RectTransform::Create(world, name, nullptr); };
    auto* view = world.CreateObject("View")->AddComponent<Velorin::PlayerView>();
    view->avatarImage = Engine::Ui::AddImage(*part("Avatar"), nullptr);
    view->flagImage = Engine::Ui::AddImage(*part("Flag"), nullptr);
    view->skinImage = Engine::Ui::AddImage(*part("Skin"), nullptr);
    view->nicknameLabel = Engine::Ui::AddLabel(*part("Nickname"), "", 30);

    // Builds a record directly, past the nickname popup, so the view meets names that no field has
    // cleaned. Each char16_t in equiped is one item's number, not a letter.
    auto record = [](const char* avatar, const char* country, const char* nickname, std::u16string equiped) {
        auto r = std::make_shared<Velorin::Data::PlayerData>();
        r->avatar = avatar;
        r->country = country;
        r->nickname = nickname;
        r->equiped = equiped;
        return r;
    };
    // Of the equipped items 1 and 24 it is 24 that supplies the skin's picture. The brackets are
    // dropped from the name here as well, and the last argument, false, leaves out the edit sign
    // that true adds below.
    view->Init(avatars, flags, offers, record("7", "FR", "<b>Orbiter</b>", {1, 24}), 3, 1, false);
    EXPECT_EQ(view->avatarImage->sprite, avatars->Get("7"));
    EXPECT_EQ(view->flagImage->sprite, flags->Get("FR"));
    EXPECT_EQ(view->skinImage->sprite, offers->Get("24"));
    EXPECT_EQ(view->nicknameLabel->text, "bOrbiter/b");
    // The same view for the next record, as a pooled popup or row shows one after the other.
    view->Init(avatars, flags, offers, record("99", "ZZ", "Zed", {}), 1, 1, true);
    // Every part needs a fallback for a value its set does not have: avatar "1", flag "Unknown",
    // skin "21". Skipping the assignment instead would leave the first record's pictures in place.
    EXPECT_EQ(view->avatarImage->sprite, avatars->Get("1")) << "an avatar there is none of";
    EXPECT_EQ(view->flagImage->sprite, flags->Get("Unknown"));
    EXPECT_EQ(view->skinImage->sprite, offers->Get("21")) << "the default skin, not the last record's";
    EXPECT_EQ(view->nicknameLabel->text, "Zed <sprite=\"Edit\" index=0>");
    world.ClearService(&localization);
}

}  // namespace
