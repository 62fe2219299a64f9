// Reading scripts of a player's steps: what each line means, and what each mistake is called.
#include <gtest/gtest.h>

#include "app/script.h"
#include "tests/support/test_support.h"

namespace {

using App::ScriptStep;
using Kind = ScriptStep::Kind;
using Engine::KeyCode;

// One script line and the step it must become. The defaults are expectations too: a row that
// leaves out its tail, such as "tap PlayButton", still demands 0 seconds and no key.
struct Good {
    const char* line;
    Kind kind;
    const char* text = "";
    double seconds = 0;
    KeyCode key = KeyCode::None;
};

const Good kGood[] = {
    {"wait 1.5", Kind::Wait, "", 1.5},
    {"  wait 0   # let it settle", Kind::Wait, "", 0},
    {"\twait 2\t", Kind::Wait, "", 2},
    {"tap PlayButton", Kind::Tap, "PlayButton"},
    {"tap Play Button   # the big one", Kind::Tap, "Play Button"},
    {"tap-text Play#1", Kind::TapText, "Play#1"},
    {"tap-text \"Play #1\"  # quoted, so the # is text", Kind::TapText, "Play #1"},
    {"tap-text \"say \\\"hi\\\" \\\\ bye\"", Kind::TapText, "say \"hi\" \\ bye"},
    {"tap-text Say \"hi\"", Kind::TapText, "Say \"hi\""},
    {"tap-text Jouer à nouveau", Kind::TapText, "Jouer à nouveau"},
    {"open Rating", Kind::Open, "Rating"},
    {"type Zed Nova", Kind::Type, "Zed Nova"},
    {"type \"  two  spaces \"", Kind::Type, "  two  spaces "},
    {"screenshot shots/one.png", Kind::Screenshot, "shots/one.png"},
    {"expect-log \"[Curtain] Closed\"", Kind::ExpectLog, "[Curtain] Closed"},
    {"expect-log [Curtain] Closed", Kind::ExpectLog, "[Curtain] Closed"},
    {"press Space", Kind::Press, "", 0, KeyCode::Space},
    {"press space", Kind::Press, "", 0, KeyCode::Space},
    {"release Left", Kind::Release, "", 0, KeyCode::LeftArrow},
    {"press Right", Kind::Press, "", 0, KeyCode::RightArrow},
    {"press up", Kind::Press, "", 0, KeyCode::UpArrow},
    {"press Down", Kind::Press, "", 0, KeyCode::DownArrow},
    {"press A", Kind::Press, "", 0, KeyCode::A},
    {"press d", Kind::Press, "", 0, KeyCode::D},
    {"press W", Kind::Press, "", 0, KeyCode::W},
    {"press S", Kind::Press, "", 0, KeyCode::S},
    {"press M", Kind::Press, "", 0, KeyCode::M},
    {"press Escape", Kind::Press, "", 0, KeyCode::Escape},
    {"press Esc", Kind::Press, "", 0, KeyCode::Escape},
    {"press Enter", Kind::Press, "", 0, KeyCode::Return},
    {"press F11", Kind::Press, "", 0, KeyCode::F11},
    {"press f1", Kind::Press, "", 0, KeyCode::F1},
    {"press 7", Kind::Press, "", 0, KeyCode::Alpha7},
    {"press Alt", Kind::Press, "", 0, KeyCode::LeftAlt},
    {"press PageUp", Kind::Press, "", 0, KeyCode::PageUp},
    {"press Delete", Kind::Press, "", 0, KeyCode::Delete},
};

// Parses each row as a whole script, compares the fields, then sends the step through DescribeStep
// and ParseScript again to show that both agree on the syntax.
TEST(ScriptTest, EachLineIsOneStep) {
    for (const Good& g : kGood) {
        SCOPED_TRACE(g.line);
        std::string error;
        auto script = App::ParseScript(g.line, error);
        // Asserted rather than expected, because the lines below dereference the script and index
        // its first step.
        ASSERT_TRUE(script) << error;
        ASSERT_EQ(script->steps.size(), 1u);
        const ScriptStep& s = script->steps[0];
        EXPECT_EQ(s.kind, g.kind);
        // Lines count from 1, and every row is a single line.
        EXPECT_EQ(s.line, 1);
        EXPECT_EQ(s.text, g.text);
        EXPECT_DOUBLE_EQ(s.seconds, g.seconds);
        EXPECT_EQ(s.key, g.key);
        // Written back as a script would say it, it reads as the same step.
        auto again = App::ParseScript(App::DescribeStep(s), error);
        ASSERT_TRUE(again) << App::DescribeStep(s) << ": " << error;
        EXPECT_EQ(again->steps[0].kind, s.kind);
        // This holds only if DescribeStep quotes where it must: the text "Play #1" written bare
        // would come back as "Play", and "  two  spaces " would lose its outer spaces.
        EXPECT_EQ(again->steps[0].text, s.text);
        // The spelling may change on the way, as long as it names the same key: "press Esc" and
        // "press Escape" are one step.
        EXPECT_EQ(again->steps[0].key, s.key);
    }
}

// Covers the fields that the table above has no columns for: a drag's two points and a switch's
// state.
TEST(ScriptTest, DragsAndSwitchesCarryTheirValues) {
    std::string error;
    // The last drag sits on the limits, with coordinates of exactly 0 and 1 and a duration of 0.
    // Its check is the count of four steps, since a refused line would fail the whole script.
    auto script = App::ParseScript("drag 0.5 0.9 0.25 0.1 0.75\nautopilot on\nautopilot off\ndrag 0 0 1 1 0", error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->steps.size(), 4u);
    const ScriptStep& drag = script->steps[0];
    EXPECT_EQ(drag.kind, Kind::Drag);
    // Decimals such as 0.9 have no exact binary form, so the points are compared with a tolerance
    // of a few float steps.
    EXPECT_FLOAT_EQ(drag.from.x, 0.5f);
    EXPECT_FLOAT_EQ(drag.from.y, 0.9f);
    EXPECT_FLOAT_EQ(drag.to.x, 0.25f);
    EXPECT_FLOAT_EQ(drag.to.y, 0.1f);
    EXPECT_DOUBLE_EQ(drag.seconds, 0.75);
    EXPECT_TRUE(script->steps[1].on);
    EXPECT_FALSE(script->steps[2].on);
    // Numbers must be written back as short as they came: 0.9 held as a float is about 0.89999998,
    // and those digits must not show up in the text.
    EXPECT_EQ(App::DescribeStep(drag), "drag 0.5 0.9 0.25 0.1 0.75");
}

TEST(ScriptTest, LinesAreCountedOverCommentsBlanksAndWindowsLineEnds) {
    std::string error;
    // The script opens with a UTF-8 byte order mark, which must not hide the # behind it. Its
    // lines are: 1 comment, 2 blank, 3 wait, 4 spaces, 5 indented comment, 6 tap.
    auto script = App::ParseScript("\xEF\xBB\xBF# a player\r\n\r\nwait 1\r\n   \r\n  # later\r\ntap Play\r\n", error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->steps.size(), 2u);
    EXPECT_EQ(script->steps[0].line, 3);
    EXPECT_EQ(script->steps[1].line, 6);
    EXPECT_EQ(script->steps[1].text, "Play") << "no carriage return left on the name";
}

struct Bad {
    // A view rather than a C string, because one row holds a zero byte in its middle and has to
    // carry its own length.
    std::string_view text;
    const char* message;  // the whole error, or its start when it ends with "..."
};

// The rows also fix which complaint wins. "wait 1e6" is a valid number and fails on range, while
// nan and inf are refused as numbers. A comment is dropped before arguments are counted, so "wait
// # soon" lacks its seconds. \xC0\xAF is an overlong form that UTF-8 forbids. "\x01" is split from
// "Button" because B is a hex digit and would join the escape. Scripts without steps get a message
// with no line number.
const Bad kBad[] = {
    {"jump", "line 1: unknown step \"jump\" (the steps are: wait, tap, tap-text, press, release, type, drag, "
             "open, autopilot, screenshot, expect-log)"},
    {"Wait 1", "line 1: unknown step \"Wait\"..."},
    {"wait 1\n\n# fine\nbogus 2", "line 4: unknown step \"bogus\"..."},
    {"wait", "line 1: wait needs SECONDS (wait SECONDS)"},
    {"wait # soon", "line 1: wait needs SECONDS (wait SECONDS)"},
    {"wait 1 2", "line 1: extra argument \"2\" (wait SECONDS)"},
    {"wait 1s", "line 1: \"1s\" is not a number (wait SECONDS)"},
    {"wait 1,5", "line 1: \"1,5\" is not a number (wait SECONDS)"},
    {"wait nan", "line 1: \"nan\" is not a number (wait SECONDS)"},
    {"wait inf", "line 1: \"inf\" is not a number (wait SECONDS)"},
    {"wait -1", "line 1: the seconds must be from 0 to 86400 (wait SECONDS)"},
    {"wait 1e6", "line 1: the seconds must be from 0 to 86400 (wait SECONDS)"},
    {"tap", "line 1: tap needs a NAME (tap NAME)"},
    {"tap    # nothing", "line 1: tap needs a NAME (tap NAME)"},
    {"tap-text \"\"", "line 1: tap-text needs a TEXT (tap-text TEXT)"},
    {"tap-text \"Play", "line 1: the closing quote of the text is missing"},
    {"tap-text \"Play\" now", "line 1: extra argument \"now\" after the quoted text (tap-text TEXT)"},
    {"open", "line 1: open needs a POPUP (open POPUP)"},
    {"type", "line 1: type needs a TEXT (type TEXT)"},
    {"screenshot", "line 1: screenshot needs a FILE (screenshot FILE)"},
    {"expect-log", "line 1: expect-log needs a TEXT (expect-log TEXT)"},
    {"press", "line 1: press needs KEY (press KEY)"},
    {"press Foo", "line 1: unknown key \"Foo\" (keys: Space, Enter, Escape, ..."},
    {"press F13", "line 1: unknown key \"F13\"..."},
    {"press F0", "line 1: unknown key \"F0\"..."},
    {"release Space Left", "line 1: extra argument \"Left\" (release KEY)"},
    {"drag 0 0 1 1", "line 1: drag needs X1 Y1 X2 Y2 SECONDS (drag X1 Y1 X2 Y2 SECONDS)"},
    {"drag 0 0 1 1 1 1", "line 1: extra argument \"1\" (drag X1 Y1 X2 Y2 SECONDS)"},
    {"drag 0 0 1 1.5 1", "line 1: a point's X and Y are screen fractions from 0 to 1 (drag X1 Y1 X2 Y2 SECONDS)"},
    {"drag -0.1 0 1 1 1", "line 1: a point's X and Y are screen fractions from 0 to 1..."},
    {"drag 0 0 1 1 -2", "line 1: the seconds must be from 0 to 86400 (drag X1 Y1 X2 Y2 SECONDS)"},
    {"drag 0 0 x 1 1", "line 1: \"x\" is not a number (drag X1 Y1 X2 Y2 SECONDS)"},
    {"autopilot", "line 1: autopilot needs on|off (autopilot on|off)"},
    {"autopilot yes", "line 1: autopilot takes on or off, not \"yes\""},
    {"autopilot on off", "line 1: extra argument \"off\" (autopilot on|off)"},
    {"wait 1\n# fine\ntap \xFF\xFE", "line 3: the text is not UTF-8"},
    {"tap \xC0\xAF", "line 1: the text is not UTF-8"},
    {"tap Play\x01" "Button", "line 1: a control character (0x01) is not text"},
    {"wait 1\ntap Pl\ray", "line 2: a control character (0x0D) is not text"},
    {std::string_view("tap a\0b", 7), "line 1: a control character (0x00) is not text"},
    {"", "it has no steps"},
    {"# only a comment\n\n   \n", "it has no steps"},
};

TEST(ScriptTest, EachMistakeIsNamedWithItsLine) {
    for (const Bad& b : kBad) {
        SCOPED_TRACE(std::string(b.text));
        std::string error;
        auto script = App::ParseScript(b.text, error);
        EXPECT_FALSE(script);
        std::string_view message = b.message;
        // Without the dots, the rest is compared with an equally long start of the error. An error
        // shorter than that gives a shorter substr and fails the comparison.
        if (message.ends_with("...")) {
            message.remove_suffix(3);
            EXPECT_EQ(error.substr(0, message.size()), message) << error;
        } else {
            EXPECT_EQ(error, message);
        }
    }
}

// One error string serves all the calls, so each refusal has to replace the reason left by the one
// before. Reasons about the file as a whole carry no line number.
TEST(ScriptTest, FilesThatAreNoScriptsAreRefusedWithTheReason) {
    auto dir = Testing::TempDir("script_files");
    std::string error;
    EXPECT_FALSE(App::ReadScript(dir / "missing.txt", error));
    EXPECT_EQ(error, "there is no such file");
    EXPECT_FALSE(App::ReadScript(dir, error));
    EXPECT_EQ(error, "it is a folder");
    // One byte over the limit. The content is a single long comment, which would otherwise be
    // refused for having no steps, so the message shows that size is judged first.
    Testing::WriteAll(dir / "huge.txt", std::string(App::kMaxScriptBytes + 1, '#'));
    EXPECT_FALSE(App::ReadScript(dir / "huge.txt", error));
    // The limit is spelled out here, so changing kMaxScriptBytes means changing this text as well.
    EXPECT_EQ(error, "it is larger than 1048576 bytes");
    Testing::WriteAll(dir / "empty.txt", "");
    // An empty file can be read, and is refused in the same words as empty text given to
    // ParseScript.
    EXPECT_FALSE(App::ReadScript(dir / "empty.txt", error));
    EXPECT_EQ(error, "it has no steps");
    Testing::WriteAll(dir / "good.txt", "wait 1\ntap Play\n");
    auto good = App::ReadScript(dir / "good.txt", error);
    ASSERT_TRUE(good) << error;
    EXPECT_EQ(good->steps.size(), 2u);
}

// Parsing accepts any file name; CheckScriptFiles is the separate step that looks at the disk.
TEST(ScriptTest, ScreenshotsMustHaveAFolderToGoTo) {
    auto dir = Testing::TempDir("script_shots");
    std::string error;
    // Expects the parse to succeed, so that a false result in the checks below comes from
    // CheckScriptFiles. The && keeps a failed parse from being dereferenced.
    auto check = [&](const std::string& text) {
        auto script = App::ParseScript(text, error);
        EXPECT_TRUE(script) << error;
        return script && App::CheckScriptFiles(*script, error);
    };
    // The picture itself need not exist yet, just the folder it goes into.
    EXPECT_TRUE(check("screenshot " + (dir / "a.png").string()));
    // A bare file name has an empty parent path, which must count as the current folder and not as
    // a missing one.
    EXPECT_TRUE(check("screenshot relative.png")) << "into the current folder";
    EXPECT_FALSE(check("wait 1\nscreenshot " + dir.string()));
    EXPECT_EQ(error, "line 2: the screenshot \"" + dir.string() + "\" is a folder");
    // The folder "no" is not created by this test, so the path fails at the parent and not at the
    // file.
    EXPECT_FALSE(check("screenshot " + (dir / "no" / "a.png").string()));
    EXPECT_EQ(error, "line 1: the screenshot \"" + (dir / "no" / "a.png").string() +
                         "\" goes into a folder that does not exist");
}

}  // namespace
