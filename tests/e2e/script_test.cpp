// The built game played by a script, headless and in a window: what it taps, what it writes, how it ends.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/bitmap_io.h"
#include "run_program.h"
#include "scripted_play.h"

namespace {

namespace fs = std::filesystem;
using Testing::RunProgram;
using Testing::TempDir;

// The lines of a run that a script's step wrote ("[Script] ...").
std::vector<std::string> ScriptLines(const Testing::ProgramResult& r) {
    // The marker must stand at the very start of a line, so a log line that merely quotes it
    // further in is left out.
    std::vector<std::string> lines;
    for (const std::string& line : r.Lines())
        if (line.starts_with("[Script]")) lines.push_back(line);
    return lines;
}

// An absent line gives the count of lines. In EXPECT_LT(a, b) a missing a therefore cannot pass,
// as no index is larger than the count. The whole line has to match, not a part of it.
size_t IndexOf(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<size_t>(std::find(lines.begin(), lines.end(), line) - lines.begin());
}

// Green must lead red by more than 0.25 but blue only just, so (0.2, 0.8, 0.7) counts, while
// white, grey and yellow do not.
bool Greenish(Engine::Color c) { return c.g > c.r + 0.25f && c.g > c.b; }

using Testing::Played;

// Without args the game runs headless. A caller that passes {} gets an empty list instead of the
// default, and so a window, as the full-screen test does.
Played Play(const std::string& name, const std::string& script, std::vector<std::string> args = {"--headless"},
            const Testing::RunOptions& options = {}) {
    return Testing::PlayScript(TempDir(name), script, std::move(args), options);
}

TEST(ScriptTest, APlayerTapsPlayOnTheStartScreenByNameOrByItsLabel) {
    // Both ways of naming the button must reach the same point, so one expected log line serves
    // both rounds.
    for (const char* tap : {"tap PlayButton", "tap-text Play"}) {
        SCOPED_TRACE(tap);
        Played p = Play("script_play", std::string("# the start screen, then the game\n"
                                                   "wait 4\n"
                                                   "screenshot start.png\n") +
                                           tap + "\n"
                                                 "wait 3   # the curtain sweeps in and out\n"
                                                 "expect-log \"[Curtain] Closed\"\n");
        ASSERT_EQ(p.result.exitCode, 0) << p.result.output;
        auto lines = p.result.Lines();
        auto script = ScriptLines(p.result);
        // The tap has to come first in the log, since a curtain that closed before it would not
        // have been closed by the tap.
        EXPECT_LT(IndexOf(lines, "[Script] line 4: tapped at 270, 690"), IndexOf(lines, "[Curtain] Closed"))
            << p.result.output;
        EXPECT_EQ(script.back(), "[Script] \"" + (p.dir / "play.txt").string() + "\" done");
        EXPECT_EQ(lines.back(), script.back()) << "the game ends with the script";
        // The tap went where the button is drawn (the picture runs from its top row, as the script counts).
        auto start = Engine::LoadBitmapPng(p.dir / "start.png");
        ASSERT_TRUE(start);
        // Points 100 pixels to either side of the tap at (270, 690) lie on the button. The point
        // 150 above it, at (270, 540), must not be green, so a wholly green screen would fail.
        EXPECT_TRUE(Greenish(start->GetPixel(270 - 100, 690)));
        EXPECT_TRUE(Greenish(start->GetPixel(270 + 100, 690)));
        EXPECT_FALSE(Greenish(start->GetPixel(270, 690 - 150)));
    }
}

TEST(ScriptTest, PopupsOpenFromThePoolAndTheirButtonsAreTappedByTheirText) {
    // A run of thrust alone ends in a few seconds; the ratings open over its result.
    Played p = Play("script_popup",
                    "tap-text Play\n"
                    "wait 1\n"
                    "expect-log \"Core.State: Go\"\n"
                    "press Space\n"
                    "wait 6\n"
                    "expect-log \"Core.State: Defeat\"\n"
                    "release Space\n"
                    "open Rating\n"
                    "wait 1.5\n"
                    "expect-log OpenRatingPopup\n"
                    "tap-text Cups\n"
                    "wait 0.5\n"
                    "drag 0.5 0.6 0.5 0.4 0.3\n"
                    "screenshot cups.png\n");
    ASSERT_EQ(p.result.exitCode, 0) << p.result.output;
    // The picture is taken after the drag, so the pressed tab has to look pressed still once the
    // list has been dragged.
    auto shot = Engine::LoadBitmapPng(p.dir / "cups.png");
    ASSERT_TRUE(shot);
    // The cups' tab, pressed, stands out brighter than the world's tab beside it.
    auto brightness = [&](int x, int y) {
        // The sum of three channels runs from 0 to 3, which makes the margin of 0.1 below a small
        // but visible difference.
        Engine::Color c = shot->GetPixel(x, y);
        return c.r + c.g + c.b;
    };
    auto lines = p.result.Lines();
    // "tap-text Cups" is the eleventh line of the script above; a step added before it shifts this
    // number.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "[Script] line 11: tapped at 330, 206"), lines.end())
        << p.result.output;
    // Both samples are taken in row 180. The one at x = 300 is close to the tap at (330, 206), the
    // one at x = 60 is on the neighbouring tab.
    EXPECT_GT(brightness(300, 180), brightness(60, 180) + 0.1f);
}

TEST(ScriptTest, ANameThatMatchesNothingFailsAfterTheTimeOut) {
    Played p = Play("script_nothing", "wait 1\ntap Nowhere\nexpect-log never\n");
    // A step that fails during play ends the game with 1. A script refused before play gives 2, as
    // the test of bad files below expects.
    EXPECT_EQ(p.result.exitCode, 1) << p.result.output;
    EXPECT_NE(p.result.output.find("line 2: no active object or button named \"Nowhere\" after 30 s"), std::string::npos)
        << p.result.output;
    EXPECT_EQ(p.result.output.find("line 3"), std::string::npos) << "the script stopped there";
}

TEST(ScriptTest, TheFrameBudgetCanEndAScriptFirst) {
    Played p = Play("script_budget", "wait 100\nexpect-log never\n", {"--headless", "--frames", "30"});
    EXPECT_EQ(p.result.exitCode, 0) << p.result.output;
    EXPECT_EQ(p.result.output.find("line 2"), std::string::npos);
}

TEST(ScriptTest, AFileThatIsNoScriptStopsTheGameBeforeAnythingRuns) {
    fs::path dir = TempDir("script_bad");
    // One byte over the limit: 1048576 + 1. The text is a single long comment, yet the size is
    // what must be reported, not the lack of steps.
    Testing::WriteAll(dir / "huge.txt", std::string((1 << 20) + 1, '#'));
    // E9 is an accented e in Latin-1, but in UTF-8 it opens a three-byte sequence, which the line
    // break right after it cuts short.
    Testing::WriteAll(dir / "latin1.txt", "wait 1\ntap-text Caf\xE9\n");
    Testing::WriteAll(dir / "unknown.txt", "wait 1\n\njump 3\n");
    Testing::WriteAll(dir / "extra.txt", "wait 1 2\n");
    Testing::WriteAll(dir / "number.txt", "# soon\nwait soon\n");
    Testing::WriteAll(dir / "key.txt", "press Hyper\n");
    Testing::WriteAll(dir / "shot.txt", "wait 1\nscreenshot " + (dir / "none" / "x.png").string() + "\n");
    Testing::WriteAll(dir / "empty.txt", "");
    struct Case {
        fs::path file;
        std::string why;
    } cases[] = {
        {dir / "missing.txt", "there is no such file"},
        {dir, "it is a folder"},
        {dir / "huge.txt", "it is larger than 1048576 bytes"},
        {dir / "latin1.txt", "line 2: the text is not UTF-8"},
        {dir / "unknown.txt", "line 3: unknown step \"jump\" (the steps are: wait, tap, tap-text, press, release, type, "
                              "drag, open, autopilot, screenshot, expect-log)"},
        {dir / "extra.txt", "line 1: extra argument \"2\" (wait SECONDS)"},
        {dir / "number.txt", "line 2: \"soon\" is not a number (wait SECONDS)"},
        {dir / "key.txt", "line 1: unknown key \"Hyper\" (keys: Space, Enter, Escape, Tab, Backspace, Delete, Left, "
                          "Right, Up, Down, Shift, Ctrl, Alt, PageUp, PageDown, F1 to F12, A to Z, 0 to 9)"},
        {dir / "shot.txt", "line 2: the screenshot \"" + (dir / "none" / "x.png").string() +
                               "\" goes into a folder that does not exist"},
        {dir / "empty.txt", "it has no steps"},
    };
    for (const Case& c : cases) {
        // The cases share one data folder, so the single check after the loop speaks for all of
        // them.
        auto r = RunProgram(VELORIN_BINARY, {"--headless", "--data-dir", (dir / "data").string(), "--script", c.file.string()});
        EXPECT_EQ(r.exitCode, 2) << r.output;
        // The entire output is compared, so one log line from a game that had begun to start would
        // fail the case.
        EXPECT_EQ(r.output, "velorin: script \"" + c.file.string() + "\": " + c.why + "\n");
    }
    EXPECT_FALSE(fs::exists(dir / "data")) << "nothing ran, not even the player's folder was made";
    auto r = RunProgram(VELORIN_BINARY, {"--headless", "--script"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("velorin: --script needs a value"), std::string::npos) << r.output;
}

// A window on SDL's off-screen driver (a 1024 x 768 desktop), drawn by the software renderer.
Testing::RunOptions OffScreenWindow() {
    Testing::RunOptions o;
    o.environment = {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_RENDER_DRIVER", "software"}};
    return o;
}

TEST(ScriptTest, InAWindowFullScreenLaysTheStartScreenOutAgainAndTheTapStillFindsPlay) {
    Played p = Play("script_window",
                    "wait 0.5\n"
                    "press F11\n"
                    "release F11\n"
                    "wait 4\n"
                    "screenshot wide.png\n"
                    "tap PlayButton\n"
                    "wait 6   # real time: the run's first frames are drawn in software\n"
                    "expect-log \"[Curtain] Closed\"\n"
                    "press Alt\n"
                    "press Enter\n"
                    "release Enter\n"
                    "release Alt\n"
                    "wait 0.3\n"
                    "screenshot tall.png\n",
                    {}, OffScreenWindow());
    ASSERT_EQ(p.result.exitCode, 0) << p.result.output;
    auto lines = p.result.Lines();
    // F11 enters full screen and Alt with Enter leaves it, so the two display lines must appear in
    // this order.
    EXPECT_LT(IndexOf(lines, "[Display] Full screen, 1024 x 768"), IndexOf(lines, "[Display] Windowed, 540 x 960"))
        << p.result.output;
    auto wide = Engine::LoadBitmapPng(p.dir / "wide.png");
    auto tall = Engine::LoadBitmapPng(p.dir / "tall.png");
    ASSERT_TRUE(wide && tall);
    EXPECT_EQ(wide->width(), 1024);
    EXPECT_EQ(wide->height(), 768);
    // Leaving full screen brings back the portrait size of 540 x 960, although the desktop is only
    // 768 high.
    EXPECT_EQ(tall->width(), 540);
    EXPECT_EQ(tall->height(), 960);
    // Landscape puts the social badges in the upper half, the red one in the middle: its red fills the
    // centre column there and the picture is drawn to its right edge (deep space, not nothing).
    int red = 0;
    // Column 512 is the middle of the 1024 wide picture, and rows 0 to 383 are its upper half.
    for (int y = 0; y < 384; ++y) {
        Engine::Color c = wide->GetPixel(512, y);
        // Red has to lead green by more than 0.3 and blue by more than 0.2, so white lettering and
        // dark sky are not counted.
        red += c.r > c.g + 0.3f && c.r > c.b + 0.2f ? 1 : 0;
    }
    EXPECT_GT(red, 40) << "the red badge above the middle";
    Engine::Color edge = wide->GetPixel(1020, 400);
    // Some blue four pixels from the right edge shows that the backdrop reaches there, and a sum
    // under 1.2 of a possible 3 that it is still dark.
    EXPECT_GT(edge.b, 0.05f);
    EXPECT_LT(edge.r + edge.g + edge.b, 1.2f);
    // The tap, once Play was there (real time: the picture may show it still loading), went to its centre
    // in the new arrangement, and that closed the curtain.
    const std::string at = "[Script] line 6: tapped at 512, ";
    // Only the column is fixed in the prefix, since the button is centred. The row depends on the
    // arrangement, so it is parsed from the rest of the line and checked against a range.
    auto tapped = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(at); });
    ASSERT_NE(tapped, lines.end()) << p.result.output;
    int y = std::stoi(tapped->substr(at.size()));
    // The tap must lie between row 384, the middle, and row 576, where the bottom quarter begins.
    EXPECT_GT(y, 384);
    EXPECT_LT(y, 768 * 3 / 4);
}

TEST(ScriptTest, TheWindowCanStartFullScreen) {
    Played p = Play("script_fullscreen", "wait 0.2\nscreenshot full.png\n", {"--fullscreen"}, OffScreenWindow());
    ASSERT_EQ(p.result.exitCode, 0) << p.result.output;
    auto full = Engine::LoadBitmapPng(p.dir / "full.png");
    ASSERT_TRUE(full);
    // The size is that of the off-screen desktop, not the 540 x 960 of the window, which proves
    // that no key press was needed.
    EXPECT_EQ(full->width(), 1024);
    EXPECT_EQ(full->height(), 768);

    // The two options contradict each other, and the game refuses the pair with the code for wrong
    // arguments instead of ignoring one.
    auto r = RunProgram(VELORIN_BINARY, {"--headless", "--fullscreen"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("velorin: --fullscreen needs a window, and --headless has none"), std::string::npos) << r.output;
    r = RunProgram(VELORIN_BINARY, {"--help"});
    for (const char* option : {"--script FILE", "--fullscreen"}) EXPECT_NE(r.output.find(option), std::string::npos) << option;
}

}  // namespace
